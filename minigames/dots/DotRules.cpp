/*
 * Answers the dots game's questions over a DotBoard value: which chain a drag builds, what falls
 * and refills, which power-up a chain earns, what an effect pops and which moves remain. Nothing
 * is kept between calls except the constant direction table, and randomness comes in through the
 * caller's callbacks. SelectStep decides each chain step, and both Select and IsThereAMove build
 * on it. ResolveFalls computes a permutation of the cells that Apply then carries out. PathSearch
 * carries the step count across several FindPathsFrom calls.
 */
#include "minigames/dots/DotRules.h"

#include <algorithm>
#include <deque>

namespace DotRules {

namespace {

// Row-major position: on a board 5 wide, column 2 of row 3 is 2 + 3 * 5 = 17. There is no bounds
// check, so a cell from outside has to pass Inside first.
size_t Index(const DotBoard& board, Cell c) { return static_cast<size_t>(c.x + c.y * board.width); }

bool Contains(const std::vector<Cell>& cells, Cell c) { return std::find(cells.begin(), cells.end(), c) != cells.end(); }

}  // namespace

DotBoard::DotBoard(int32_t w, int32_t h) : width(std::max(w, 0)), height(std::max(h, 0)) {
    // Uses the clamped members, not the parameters: a negative size gives an empty board on which
    // Inside is false for every cell.
    cells.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
}

bool SameColour(engine::Color a, engine::Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // Compares squared distances, which saves a root; the limit is a distance of about 0.00001.
    // One step of an 8-bit channel (1/255, squared about 0.000015) is already another colour, and
    // alpha counts like the rest.
    return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
}

const std::vector<Cell>& Directions() {
    // The order decides the order in which FindPathsFrom lists its paths, so reordering the
    // entries changes its output.
    static const std::vector<Cell> directions{{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    return directions;
}

// The colour test comes first, then membership in the chain. An empty chain accepts any dot on the
// board. The cells already in the chain must lie on the board, as they are read without a check.
ChainStep SelectStep(const DotBoard& board, const std::vector<Cell>& chain, Cell candidate) {
    if (!board.Inside(candidate)) return ChainStep::Ignore;
    const DotCell& dot = board.At(candidate);
    if (!chain.empty()) {
        const DotCell& last = board.At(chain.back());
        if (!SameColour(dot.colour, last.colour)) {
            // Red, wildcard, blue is ignored, while red, wildcard, red goes on to the tests below.
            // A wildcard candidate passes whatever the last colour is.
            if (last.wild && !dot.wild) {
                // A wildcard at the end: the candidate must match every real colour already taken.
                for (const Cell& c : chain) {
                    const DotCell& taken = board.At(c);
                    if (!taken.wild && !SameColour(taken.colour, dot.colour)) return ChainStep::Ignore;
                }
            } else if (!dot.wild) {
                return ChainStep::Ignore;
            }
        }
        if (candidate == chain.back()) return ChainStep::Ignore;
        // This test has to come before Contains, because the second-to-last cell is in the chain
        // too and would otherwise be ignored. With A, B, C taken, offering B steps back and
        // offering A does nothing.
        if (chain.size() >= 2 && candidate == chain[chain.size() - 2]) return ChainStep::StepBack;
        if (Contains(chain, candidate)) return ChainStep::Ignore;
    }
    return ChainStep::Append;
}

// Works on its own copy of the chain, so the caller's stays as it was. StepBack is answered only
// from two cells up, so pop_back leaves at least one.
std::vector<Cell> Select(const DotBoard& board, std::vector<Cell> chain, Cell candidate) {
    switch (SelectStep(board, chain, candidate)) {
        case ChainStep::Append: chain.push_back(candidate); break;
        case ChainStep::StepBack: chain.pop_back(); break;
        case ChainStep::Ignore: break;
    }
    return chain;
}

bool IsAcceptableChain(const DotBoard& board, const std::vector<Cell>& chain, int32_t minSelected) {
    if (static_cast<int32_t>(chain.size()) >= minSelected) return true;
    // The lone dot must be a wildcard by its own kind as well as carry a power-up; a power-up on a
    // coloured dot does not pop alone.
    return chain.size() == 1 && board.Inside(chain[0]) && board.At(chain[0]).powerUpWild;
}

// Starts from the identity arrangement and swaps indices, leaving the board itself untouched. In a
// column with rows 0 and 1 popped and 2 and 3 standing (width 1), the arrangement goes from
// 0,1,2,3 to 2,1,0,3 and then 2,3,0,1. The falls are 2 to 0 and 3 to 1, and the refills are 0 and
// 1.
Resolve ResolveFalls(const DotBoard& board) {
    Resolve resolve;
    const size_t n = board.cells.size();
    resolve.arrangement.resize(n);
    for (size_t i = 0; i < n; ++i) resolve.arrangement[i] = static_cast<int32_t>(i);
    std::vector<bool> found(n, false);
    auto poppedAt = [&](int32_t column, int32_t row) {
        // Looks through the arrangement, so it sees the column as the earlier swaps left it, not
        // as the board was.
        return board.cells[static_cast<size_t>(resolve.arrangement[Index(board, {column, row})])].popped;
    };
    for (int32_t a = 0; a < board.height; ++a) {
        for (int32_t i = 0; i < board.width; ++i) {
            const int32_t here = resolve.arrangement[Index(board, {i, a})];
            // Comes before the fall test below, because a popped dot in row 0 needs a refill even
            // though nothing falls from there.
            if (board.cells[static_cast<size_t>(here)].popped && !found[static_cast<size_t>(here)]) {
                found[static_cast<size_t>(here)] = true;
                resolve.refills.push_back(here);
            }
            // Testing row 0 first keeps the last test from reading row -1.
            if (a == 0 || poppedAt(i, a) || !poppedAt(i, a - 1)) continue;
            // Row a - 1 is known to be popped. The rows below are already settled, with standing
            // dots under popped ones, so walking down while popped finds the lowest free row.
            int32_t t = a - 1;
            while (t > 0 && poppedAt(i, t - 1)) --t;
            std::swap(resolve.arrangement[Index(board, {i, t})], resolve.arrangement[Index(board, {i, a})]);
            resolve.falls.push_back({i, a, t});
        }
    }
    return resolve;
}

// Reads from the old board while writing the copy; moving cells within one board would overwrite
// dots still to be placed. The popped flags travel with their dots, so they end up at the top of
// each column.
DotBoard Apply(const DotBoard& board, const Resolve& resolve) {
    DotBoard after = board;
    for (size_t i = 0; i < board.cells.size(); ++i)
        after.cells[i] = board.cells[static_cast<size_t>(resolve.arrangement[i])];
    return after;
}

// Compares kinds, not colours, and compares them with the first dot alone. After a wildcard first
// dot, a red and a blue one therefore still count as the same. An empty chain is refused.
bool IsListTheSameDot(const DotBoard& board, const std::vector<Cell>& chain) {
    if (chain.empty()) return false;
    const DotCell& first = board.At(chain[0]);
    for (size_t i = 1; i < chain.size(); ++i) {
        const DotCell& dot = board.At(chain[i]);
        if (!dot.wild && !first.wild && dot.kind != first.kind) return false;
    }
    return true;
}

// Floods the cells off the chain through their four sides, while chains also link diagonally, so a
// diamond is a closed wall. On a 5 by 5 board the chain (2,1), (3,2), (2,3), (1,2) encloses (2,2).
std::vector<Cell> EnclosedCells(const DotBoard& board, const std::vector<Cell>& chain) {
    std::vector<Cell> enclosed;
    // Holds chain cells and flooded cells alike: both stop the flood and neither can start a new
    // region.
    std::vector<bool> seen(board.cells.size(), false);
    for (const Cell& c : chain)
        if (board.Inside(c)) seen[Index(board, c)] = true;
    static const Cell sides[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int32_t x = 0; x < board.width; ++x) {
        for (int32_t y = 0; y < board.height; ++y) {
            if (seen[Index(board, {x, y})]) continue;
            // One flood per region: cells already reached belong to a region already judged.
            std::vector<Cell> region{{x, y}};
            // Cells are marked when queued, not when visited, so two neighbours cannot queue the
            // same cell twice.
            seen[Index(board, {x, y})] = true;
            bool touchesBorder = false;
            // The region doubles as the queue and grows during the loop. The index and the copied
            // cell stay valid when push_back reallocates, which an iterator or reference would
            // not.
            for (size_t k = 0; k < region.size(); ++k) {
                const Cell c = region[k];
                // The flood goes on after touching the border. Stopping early would leave the rest
                // of the region unseen, and a later start could judge that rest to be enclosed.
                if (c.x == 0 || c.y == 0 || c.x == board.width - 1 || c.y == board.height - 1) touchesBorder = true;
                for (const Cell& s : sides) {
                    const Cell next{c.x + s.x, c.y + s.y};
                    if (!board.Inside(next) || seen[Index(board, next)]) continue;
                    seen[Index(board, next)] = true;
                    region.push_back(next);
                }
            }
            if (!touchesBorder) enclosed.insert(enclosed.end(), region.begin(), region.end());
        }
    }
    return enclosed;
}

// Only the last two cells count: a bent chain that ends with a step up is Vertical.
LastStep LastStepOf(const std::vector<Cell>& chain) {
    if (chain.size() < 2) return LastStep::None;
    const Cell last = chain.back();
    const Cell prev = chain[chain.size() - 2];
    if (last.x == prev.x) return LastStep::Vertical;
    if (last.y == prev.y) return LastStep::Horizontal;
    return LastStep::Diagonal;
}

// Each kind first needs a chain of one kind, by IsListTheSameDot. Column, Row and Square want an
// exact length, Loop and Random a minimum. With the default thresholds, six dots can make a column
// or row, seven a square and eight or more a random.
PowerUpAnswer AskPowerUp(PowerKind kind, const DotBoard& board, const std::vector<Cell>& chain, const Thresholds& t,
                         const std::function<bool()>& coin) {
    const bool same = IsListTheSameDot(board, chain);
    const int32_t length = static_cast<int32_t>(chain.size());
    auto lined = [&](int32_t needed, LastStep along, LastStep across) -> PowerUpAnswer {
        // Returns before the coin is touched, so a chain of the wrong length or of mixed kinds
        // uses up no random draw.
        if (!same || length != needed) return {};
        const LastStep step = LastStepOf(chain);
        if (step == along) return {true, true};
        if (step == across || step == LastStep::None) return {};
        // A diagonal last step: a fair coin decides whether the dot is made; the others are still asked.
        return {false, coin && coin()};
    };
    switch (kind) {
        case PowerKind::Loop:
            // The flood over the board comes last, so it runs only for chains that already
            // qualify. A loop stops the asking but makes no dot.
            return {same && length >= t.encapsulateMin && !EnclosedCells(board, chain).empty(), false};
        case PowerKind::Column: return lined(t.killColumn, LastStep::Vertical, LastStep::Horizontal);
        case PowerKind::Row: return lined(t.killRow, LastStep::Horizontal, LastStep::Vertical);
        case PowerKind::Square: return {same && length == t.killSquare, same && length == t.killSquare};
        case PowerKind::Random: return {same && length >= t.killRandom, same && length >= t.killRandom};
        // Any chain of one kind gets a yes here, whatever its length, and no dot is made.
        case PowerKind::Hammer:
        case PowerKind::LayoutLoader: return {same, false};
        case PowerKind::Shuffle: return {};
    }
    return {};
}

// The pops spread from the centre, one delay per row of distance. With 8 rows and the centre in
// row 2, row 7 pops at 5d and row 0 at 2d; the resolve time is max(6d, 2d) plus the animation.
Effect ColumnEffect(const DotBoard& board, Cell at, float d, float animation) {
    Effect effect;
    if (!board.Inside(at)) return effect;
    for (int32_t y = at.y, k = 0; y < board.height; ++y, ++k) effect.pops.push_back({{at.x, y}, d * static_cast<float>(k)});
    // Starts one row below the centre with k = 1, because the loop above has already listed the
    // centre at delay 0.
    for (int32_t y = at.y - 1, k = 1; y >= 0; --y, ++k) effect.pops.push_back({{at.x, y}, d * static_cast<float>(k)});
    effect.resolveTime =
        std::max(static_cast<float>(board.height - at.y) * d, static_cast<float>(at.y) * d) + animation;
    return effect;
}

Effect RowEffect(const DotBoard& board, Cell at, float d) {
    Effect effect;
    if (!board.Inside(at)) return effect;
    for (int32_t x = at.x, k = 0; x < board.width; ++x, ++k) effect.pops.push_back({{x, at.y}, d * static_cast<float>(k)});
    for (int32_t x = at.x - 1, k = 1; x >= 0; --x, ++k) effect.pops.push_back({{x, at.y}, d * static_cast<float>(k)});
    // With 7 columns and the centre in column 3 this is max(4d, 3d) = 4d, one step after the last
    // pop at 3d.
    effect.resolveTime = std::max(static_cast<float>(board.width - at.x) * d, static_cast<float>(at.x) * d);
    return effect;
}

Effect SquareEffect(const DotBoard& board, Cell at, float animation) {
    Effect effect;
    if (!board.Inside(at)) return effect;
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            // Clamping folds cells beyond the edge back onto the board, which produces duplicates
            // that the check below drops. At corner (0,0) of a board at least 2 by 2, the nine
            // candidates leave four cells.
            const Cell c{std::clamp(at.x + dx, 0, board.width - 1), std::clamp(at.y + dy, 0, board.height - 1)};
            bool listed = false;
            for (const TimedPop& p : effect.pops) listed = listed || p.cell == c;
            if (!listed) effect.pops.push_back({c, 0.0f});
        }
    }
    effect.resolveTime = animation;
    return effect;
}

// Draws cells at random and falls back to a scan when the draws keep hitting taken ones. An empty
// pick function or a centre off the board gives an empty effect.
Effect RandomEffect(const DotBoard& board, Cell at, int32_t count, float d, const std::function<int32_t(int32_t)>& pick) {
    Effect effect;
    if (!board.Inside(at) || !pick) return effect;
    std::vector<bool> taken(board.cells.size(), false);
    // Counts the cells with taken still false. It must drop with each cell that is taken, since
    // the loop and the fallback scan both rely on it.
    size_t standing = 0;
    for (size_t i = 0; i < board.cells.size(); ++i) {
        taken[i] = board.cells[i].popped;
        if (!taken[i]) ++standing;
    }
    // The centre may already be popped and so not counted; the test keeps it from being subtracted
    // twice.
    if (!taken[Index(board, at)]) {
        taken[Index(board, at)] = true;
        --standing;
    }
    const int32_t tries = board.width * board.height;
    for (int32_t i = 1; i <= count && standing > 0; ++i) {
        std::optional<Cell> chosen;
        for (int32_t k = 0; k < tries && !chosen; ++k) {
            // The column is drawn before the row. Clamping keeps a pick result outside its range
            // on the board.
            const Cell c{std::clamp(pick(board.width), 0, board.width - 1), std::clamp(pick(board.height), 0, board.height - 1)};
            if (!taken[Index(board, c)]) chosen = c;
        }
        // Unlucky draws: the first standing dot, so the effect pops what it promises.
        for (size_t k = 0; !chosen && k < taken.size(); ++k)
            if (!taken[k]) chosen = Cell{static_cast<int32_t>(k) % board.width, static_cast<int32_t>(k) / board.width};
        // The value is present here: standing is above 0, so the scan finds a free cell if the
        // draws did not. The scan's remainder and quotient by the width reverse Index.
        taken[Index(board, *chosen)] = true;
        --standing;
        effect.pops.push_back({*chosen, d * static_cast<float>(i)});
    }
    // Uses the count asked for, even when fewer dots were standing and the pops ended sooner.
    effect.resolveTime = d * static_cast<float>(count);
    return effect;
}

std::optional<std::vector<Cell>> PickShuffleChain(const DotBoard& board, int32_t minSelected,
                                                  const std::function<int32_t(int32_t)>& pick) {
    if (!pick || minSelected <= 0) return std::nullopt;
    std::vector<Cell> directions;
    // A straight chain fits an axis only if that axis has minSelected cells; the diagonal needs
    // both.
    const bool wide = board.width >= minSelected, tall = board.height >= minSelected;
    if (wide) directions.push_back({1, 0});
    if (tall) directions.push_back({0, 1});
    if (wide && tall) directions.push_back({1, 1});
    if (directions.empty()) return std::nullopt;
    // Shortens the range only along an axis the chain moves on, so that the chain stays on the
    // board: 3 columns with minSelected 3 leave just column 0. Across the chain every row or
    // column may be drawn.
    auto startRange = [&](int32_t count, int32_t step) { return step ? std::max(count - minSelected, 1) : count; };
    std::vector<Cell> chain;
    // At most nine tries to avoid power-up dots. The last chain drawn is returned even if it holds
    // one, so a board full of power-ups still gets a chain.
    for (int32_t attempt = 0; attempt < 9; ++attempt) {
        const Cell dir = directions[static_cast<size_t>(std::clamp(pick(static_cast<int32_t>(directions.size())), 0,
                                                                   static_cast<int32_t>(directions.size()) - 1))];
        const Cell start{std::clamp(pick(startRange(board.width, dir.x)), 0, board.width - 1),
                         std::clamp(pick(startRange(board.height, dir.y)), 0, board.height - 1)};
        chain.clear();
        bool hasPowerUp = false;
        for (int32_t k = 0; k < minSelected; ++k) {
            const Cell c{start.x + dir.x * k, start.y + dir.y * k};
            chain.push_back(c);
            hasPowerUp = hasPowerUp || board.At(c).powerUp;
        }
        if (!hasPowerUp) break;
    }
    return chain;
}

// The test is one-sided: a wildcard at the target cell connects to any colour, but a wildcard the
// caller comes from counts only through the colour passed in.
bool CanConnectTo(const DotBoard& board, engine::Color colour, Cell c) {
    if (!board.Inside(c)) return false;
    const DotCell& dot = board.At(c);
    return dot.wild || SameColour(dot.colour, colour);
}

bool IsThereAMove(const DotBoard& board, bool countPowerUp) {
    if (countPowerUp)
        for (const DotCell& dot : board.cells)
            if (dot.powerUpWild) return true;
    // A quick first pass: a dot with two connecting neighbours is the middle of a chain of three.
    // The slower pass below runs only if this finds nothing.
    for (int32_t x = 0; x < board.width; ++x) {
        for (int32_t y = 0; y < board.height; ++y) {
            const engine::Color colour = board.At({x, y}).colour;
            int32_t links = 0;
            for (const Cell& d : Directions())
                if (CanConnectTo(board, colour, {x + d.x, y + d.y})) ++links;
            if (links >= 2) return true;
        }
    }
    // Wildcards join chains a same-colour count misses (red, wildcard, red): try every three-dot chain.
    for (int32_t x = 0; x < board.width; ++x) {
        for (int32_t y = 0; y < board.height; ++y) {
            for (const Cell& d1 : Directions()) {
                // Select returns its chain unchanged for a refused or off-board cell, so the size
                // alone tells whether the step was taken: 2 here, 3 for the second step.
                std::vector<Cell> two = Select(board, {Cell{x, y}}, {x + d1.x, y + d1.y});
                if (two.size() != 2) continue;
                for (const Cell& d2 : Directions())
                    if (Select(board, two, {two[1].x + d2.x, two[1].y + d2.y}).size() == 3) return true;
            }
        }
    }
    return false;
}

// Walks the paths with an explicit stack in which each frame belongs to the path cell at the same
// depth. Steps are compared with the start's colour throughout. Found paths are added to
// search.paths, so one PathSearch can gather the results of several starts under a single cap.
void FindPathsFrom(const DotBoard& board, Cell start, int32_t minSelected, PathSearch& search, int64_t maxSteps) {
    if (!board.Inside(start)) return;
    // The start cell uses a step as well, so a search that has reached its cap returns at once for
    // every further start.
    if (++search.steps >= maxSteps) {
        search.capped = true;
        return;
    }
    const engine::Color colour = board.At(start).colour;
    std::vector<bool> inPath(board.cells.size(), false);
    std::vector<Cell> path{start};
    inPath[Index(board, start)] = true;
    struct Frame {
        size_t direction = 0;
        bool extended = false;
    };
    std::vector<Frame> frames{Frame{}};
    // Tells whether a path end could still take a free neighbour, judged by that end's own colour
    // and not the start's.
    auto linked = [&](Cell point) {
        const engine::Color own = board.At(point).colour;
        for (const Cell& d : Directions()) {
            const Cell n{point.x + d.x, point.y + d.y};
            if (board.Inside(n) && !inPath[Index(board, n)] && CanConnectTo(board, own, n)) return true;
        }
        return false;
    };
    const std::vector<Cell>& directions = Directions();
    while (!frames.empty()) {
        Frame& frame = frames.back();
        const Cell here = path.back();
        bool descended = false;
        while (frame.direction < directions.size()) {
            // The direction moves on before the descent, so a frame resumes with the next
            // neighbour once the deeper path is done.
            const Cell d = directions[frame.direction++];
            const Cell next{here.x + d.x, here.y + d.y};
            if (!board.Inside(next) || inPath[Index(board, next)] || !CanConnectTo(board, colour, next)) continue;
            frame.extended = true;
            if (++search.steps >= maxSteps) {
                // Out of steps: what was found so far stands.
                search.capped = true;
                return;
            }
            path.push_back(next);
            inPath[Index(board, next)] = true;
            // May reallocate and leave the frame reference dangling, so the loop breaks off and
            // fetches it again.
            frames.push_back(Frame{});
            descended = true;
            break;
        }
        if (descended) continue;
        // Keeps a path only if neither end can grow. With four reds A, B, C, D in a row and a
        // minimum of 3, starting at B reaches B, C, D, but B still links to A, so it is dropped;
        // starting at A records all four.
        if (!frames.back().extended && static_cast<int32_t>(path.size()) >= minSelected && !linked(path.front()) &&
            !linked(path.back()))
            search.paths.push_back(path);
        // Frees the cell on the way back, so that other paths from the same start can pass through
        // it.
        inPath[Index(board, path.back())] = false;
        path.pop_back();
        frames.pop_back();
    }
}

}  // namespace DotRules
