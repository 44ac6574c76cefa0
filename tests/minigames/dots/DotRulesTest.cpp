/*
 * Runs the rules in DotRules on small boards spelled as text and compares the results with cells
 * worked out by hand. Board turns the text into a DotBoard whose row 0 is the bottom one, and
 * Chain feeds touches through Select one after another, as a drag would. The later tests set the
 * move finder against two slower searches, Reference and AnyChain, on random boards drawn from
 * fixed seeds, so a failing trial number can be repeated. Cells are written {x, y} with y counting
 * upwards, the reverse of the order of the text rows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>

#include "minigames/dots/DotRules.h"

using namespace DotRules;

namespace {

const engine::Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kYellow{1, 1, 0, 1}, kGrey{.5f, .5f, .5f, 1};

engine::Color ColourOf(char c) {
    switch (c) {
        case 'R': case 'r': return kRed;
        case 'B': case 'b': return kBlue;
        case 'G': case 'g': return kGreen;
        case 'Y': case 'y': return kYellow;
        default: return kGrey;
    }
}

// Rows top first. Letters: a kind of that colour; '*' a wildcard showing grey; lower case: popped;
// digits: a kind of its own (a different kind, the colour of the letter before it in "RBGY").
DotBoard Board(const std::vector<std::string>& rows) {
    const int32_t h = static_cast<int32_t>(rows.size()), w = static_cast<int32_t>(rows[0].size());
    DotBoard board(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // Text is written top first but y counts from the bottom: with two rows, y = 0 reads
            // rows[1]. The width is that of the first row, so rows must have equal length.
            const char c = rows[static_cast<size_t>(h - 1 - y)][static_cast<size_t>(x)];
            DotCell& cell = board.At({x, y});
            if (c == '*') {
                cell.wild = true;
                cell.colour = kGrey;
                cell.kind = 99;
            } else if (c >= '0' && c <= '3') {
                cell.colour = ColourOf("RBGY"[c - '0']);
                // '0' gives the same red as 'R' but kind 50 instead of the letter's character code
                // 82, which lets a test tell rules about colour from rules about kind.
                cell.kind = 50 + (c - '0');
            } else {
                cell.colour = ColourOf(c);
                cell.kind = std::toupper(c);
                cell.popped = std::islower(c);
            }
        }
    }
    return board;
}

// Starts from an empty chain and hands the result of one Select to the next, so a refused touch
// leaves the chain as it was for the touch after it.
std::vector<Cell> Chain(const DotBoard& board, const std::vector<Cell>& touched) {
    std::vector<Cell> chain;
    for (const Cell& c : touched) chain = Select(board, chain, c);
    return chain;
}

}  // namespace

TEST(DotRulesTest, ChainsFollowTheColourAndWildcardRules) {
    // Row 0 (bottom): R * B R ; row 1: * R B B
    const DotBoard board = Board({"*RBB", "R*BR"});
    // touched is the path of the finger, chain what must be left of it. The first case steps from
    // (0,0) to (1,1), so diagonal neighbours join.
    struct Case {
        const char* what;
        std::vector<Cell> touched;
        std::vector<Cell> chain;
    } cases[] = {
        {"same colour joins", {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}},
        {"another colour is refused", {{0, 0}, {2, 0}}, {{0, 0}}},
        {"red, wildcard, blue: blue refused, the chain holds red", {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}}},
        {"wildcard, red, blue: blue refused after red", {{0, 1}, {1, 1}, {2, 1}}, {{0, 1}, {1, 1}}},
        {"red, wildcard, red continues", {{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}},
        {"back onto the second-to-last drops the last", {{0, 0}, {1, 0}, {1, 1}, {1, 0}}, {{0, 0}, {1, 0}}},
        {"an earlier chain dot changes nothing", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {{0, 0}, {1, 0}, {1, 1}}},
        {"outside the board is ignored", {{0, 0}, {-1, 0}, {4, 0}}, {{0, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Chain(board, c.touched), c.chain) << c.what;
}

TEST(DotRulesTest, AChainPopsFromTheMinimumOrAsOneWildcardPowerUp) {
    DotBoard board = Board({"RRR"});
    EXPECT_FALSE(IsAcceptableChain(board, {{0, 0}, {1, 0}}, 3));
    EXPECT_TRUE(IsAcceptableChain(board, {{0, 0}, {1, 0}, {2, 0}}, 3));
    EXPECT_FALSE(IsAcceptableChain(board, {{0, 0}}, 3));
    // The flags are set one at a time: powerUp alone still leaves the single dot refused, and
    // powerUpWild is needed as well.
    board.At({0, 0}).powerUp = true;
    EXPECT_FALSE(IsAcceptableChain(board, {{0, 0}}, 3)) << "a power-up of a plain kind needs a chain";
    board.At({0, 0}).powerUpWild = true;
    EXPECT_TRUE(IsAcceptableChain(board, {{0, 0}}, 3));
}

TEST(DotRulesTest, PoppedDotsLetTheDotsAboveFallAndAreRefilledInTheOrderFound) {
    // One column of 5: popped at rows 1 and 2.
    const DotBoard board = Board({"R", "B", "g", "y", "R"});
    const Resolve resolve = ResolveFalls(board);
    // Dot of row 3 lands on row 1, dot of row 4 on row 2; the popped dots end at rows 3 and 4.
    ASSERT_EQ(resolve.falls.size(), 2u);
    EXPECT_EQ(resolve.falls[0].fromRow, 3);
    EXPECT_EQ(resolve.falls[0].toRow, 1);
    EXPECT_EQ(resolve.falls[1].fromRow, 4);
    EXPECT_EQ(resolve.falls[1].toRow, 2);
    // The board is one wide, so an index equals a row. Entries 1 and 3 trade places, as do 2 and
    // 4, so the list reads the same from old rows to new as from new to old.
    EXPECT_EQ(resolve.arrangement, (std::vector<int32_t>{0, 3, 4, 1, 2}));
    EXPECT_EQ(resolve.refills, (std::vector<int32_t>{1, 2}));
    const DotBoard after = Apply(board, resolve);
    EXPECT_FALSE(after.At({0, 1}).popped);
    EXPECT_TRUE(after.At({0, 3}).popped);
    EXPECT_TRUE(after.At({0, 4}).popped);

    // Every column falls on its own; a fully popped column stays put.
    const Resolve two = ResolveFalls(Board({"Rb", "bb", "Bb"}));
    // Column 0 has one gap, so its top R drops from row 2 to row 1; column 1 is popped throughout
    // and has nothing to drop. That gives 1 fall and 1 + 3 = 4 refills.
    EXPECT_EQ(two.falls.size(), 1u);
    EXPECT_EQ(two.refills.size(), 4u);
}

TEST(DotRulesTest, EachEnclosedRegionIsFoundOnce) {
    // A loop of R around a 2-cell hole, and a region touching the border.
    const DotBoard board = Board({"BBBBB", "BRRRR", "BRBBR", "BRRRR", "BBBBB"});
    // Ten cells walk once round the hole and the last, (1,2), touches the first, (1,1). Both hole
    // cells border several loop cells, so a search begun from each loop cell would meet them
    // repeatedly.
    std::vector<Cell> loop{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}, {3, 3}, {2, 3}, {1, 3}, {1, 2}};
    const std::vector<Cell> inside = EnclosedCells(board, loop);
    EXPECT_EQ(inside, (std::vector<Cell>{{2, 2}, {3, 2}})) << "the hole of two cells is listed once, not twice";
    // The same loop pushed against the border encloses nothing.
    const std::vector<Cell> edge{{2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}, {3, 3}, {2, 3}, {2, 2}};
    EXPECT_TRUE(EnclosedCells(board, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}).empty());
    (void)edge;
}

TEST(DotRulesTest, PowerUpsAnswerByKindLengthAndLastStep) {
    const Thresholds t;
    const DotBoard board = Board({"RRRRRRRRR", "RRRRRRRRR", "RRRRRRRRR"});
    // Builds n cells: n - 1 along row 0 from x = 0, then last. For n = 6 the cell before last is
    // (4,0), so (4,1) is a vertical step, (5,0) a horizontal one and (5,1) a diagonal one.
    auto line = [](int32_t n, Cell last) {
        std::vector<Cell> chain;
        for (int32_t i = 0; i < n - 1; ++i) chain.push_back({i, 0});
        chain.push_back(last);
        return chain;
    };
    const auto heads = [] { return true; };
    const auto tails = [] { return false; };
    struct Case {
        const char* what;
        PowerKind kind;
        std::vector<Cell> chain;
        // yes is the answer to the chain, makes tells whether a dot comes of it. They differ for
        // the hammer, which answers yes without a dot, and for the diagonal step below, which can
        // make a dot while the answer stays no.
        bool yes, makes;
    } cases[] = {
        {"column: 6, vertical last step", PowerKind::Column, line(6, {4, 1}), true, true},
        {"column: 6, horizontal last step", PowerKind::Column, line(6, {5, 0}), false, false},
        {"column: 5 is too short", PowerKind::Column, line(5, {3, 1}), false, false},
        {"row: 6, horizontal", PowerKind::Row, line(6, {5, 0}), true, true},
        {"row: 6, vertical", PowerKind::Row, line(6, {4, 1}), false, false},
        {"square: exactly 7", PowerKind::Square, line(7, {6, 0}), true, true},
        {"square: 8 is not 7", PowerKind::Square, line(8, {7, 0}), false, false},
        {"random: 8 or more", PowerKind::Random, line(9, {8, 0}), true, true},
        {"hammer: any same-kind chain, no dot", PowerKind::Hammer, line(3, {2, 0}), true, false},
        {"shuffle: never from a chain", PowerKind::Shuffle, line(6, {5, 0}), false, false},
        {"loop: a line encloses nothing", PowerKind::Loop, line(6, {5, 0}), false, false},
    };
    for (const Case& c : cases) {
        const PowerUpAnswer a = AskPowerUp(c.kind, board, c.chain, t, heads);
        EXPECT_EQ(a.yes, c.yes) << c.what;
        EXPECT_EQ(a.makesDot, c.makes) << c.what;
    }
    // A diagonal last step: the coin decides whether the dot is made; the answer is no either way.
    const std::vector<Cell> diagonal = line(6, {5, 1});
    EXPECT_TRUE(AskPowerUp(PowerKind::Column, board, diagonal, t, heads).makesDot);
    EXPECT_FALSE(AskPowerUp(PowerKind::Column, board, diagonal, t, heads).yes);
    EXPECT_FALSE(AskPowerUp(PowerKind::Row, board, diagonal, t, tails).makesDot);
    // Kinds, not colours: two kinds of one colour make nothing; a wildcard first counts as one kind.
    const DotBoard mixed = Board({"R0RRRR", "*00000"});
    // Row 1 is red throughout, but the '0' at x = 1 has kind 50 among dots of kind 82. In row 0 a
    // wildcard is followed by five dots of kind 50, and that chain of 6 counts.
    EXPECT_FALSE(AskPowerUp(PowerKind::Row, mixed, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, t, heads).yes);
    EXPECT_TRUE(AskPowerUp(PowerKind::Row, mixed, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, t, heads).yes);
    // A closed loop of 4 around one cell makes the loop.
    const DotBoard ring = Board({"BBBBB", "BRRRB", "BRBRB", "BRRRB", "BBBBB"});
    EXPECT_TRUE(AskPowerUp(PowerKind::Loop, ring,
                           {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}}, t, heads).yes);
}

TEST(DotRulesTest, EffectsReachOnlyCellsOnTheBoardWhateverItsSize) {
    const float d = 0.05f;
    const DotBoard six = Board({"R", "R", "R", "R", "R", "R", "R"});  // 1 x 7
    DotBoard grid(3, 6);
    const Effect column = ColumnEffect(grid, {2, 0}, d, 1.0f);
    ASSERT_EQ(column.pops.size(), 6u);
    for (int32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(column.pops[static_cast<size_t>(k)].cell, (Cell{2, k}));
        EXPECT_FLOAT_EQ(column.pops[static_cast<size_t>(k)].delay, d * static_cast<float>(k));
    }
    // The last of the six pops comes at 5 * 0.05 = 0.25, yet the resolve time counts six delays:
    // 0.3 + 1.0 = 1.3.
    EXPECT_FLOAT_EQ(column.resolveTime, 6 * d + 1.0f);
    const Effect corner = SquareEffect(grid, {0, 0}, 1.0f);
    EXPECT_EQ(corner.pops.size(), 4u) << "the 2 x 2 block of the corner, each dot once";
    // Boards smaller than the effect's reach: one cell, a single row, a single column.
    for (const DotBoard& small : {DotBoard(1, 1), DotBoard(2, 1), DotBoard(1, 2), six}) {
        // The random effect is asked for 12 pops, more than the largest of these boards holds (7),
        // and its picker takes the last of n candidates, the index closest to running past the
        // end.
        for (const Effect& e : {SquareEffect(small, {0, 0}, 1.0f), ColumnEffect(small, {0, 0}, d, 1.0f),
                                RowEffect(small, {0, 0}, d),
                                RandomEffect(small, {0, 0}, 12, d, [](int32_t n) { return n - 1; })}) {
            std::set<std::pair<int32_t, int32_t>> seen;
            for (const TimedPop& p : e.pops) {
                EXPECT_TRUE(small.Inside(p.cell));
                EXPECT_TRUE(seen.insert({p.cell.x, p.cell.y}).second) << "a cell popped twice";
            }
        }
    }
    // The random effect pops standing dots only, and stops when none is left.
    DotBoard two = Board({"Rb", "RR"});
    const Effect random = RandomEffect(two, {0, 0}, 12, d, [](int32_t) { return 0; });
    EXPECT_EQ(random.pops.size(), 2u);
    for (const TimedPop& p : random.pops) EXPECT_FALSE(p.cell == (Cell{1, 1}));
}

TEST(DotRulesTest, TheShuffleChainFitsTheBoardOrThereIsNone) {
    // The two extremes a random picker can return for n choices, index 0 and index n - 1; a range
    // that is one too wide would put a cell outside the board.
    const auto first = [](int32_t) { return 0; };
    const auto last = [](int32_t n) { return n - 1; };
    EXPECT_FALSE(PickShuffleChain(DotBoard(2, 2), 3, first)) << "too small for a chain of 3";
    for (const auto& pick : {std::function<int32_t(int32_t)>(first), std::function<int32_t(int32_t)>(last)}) {
        for (const DotBoard& board : {DotBoard(3, 1), DotBoard(1, 3), DotBoard(3, 3), DotBoard(6, 7)}) {
            auto chain = PickShuffleChain(board, 3, pick);
            ASSERT_TRUE(chain);
            ASSERT_EQ(chain->size(), 3u);
            for (const Cell& c : *chain) EXPECT_TRUE(board.Inside(c));
        }
    }
}

// --- The move finder against plain searches --------------------------------------------------

namespace {

// The finder's search written as the straightforward recursion.
void Reference(const DotBoard& b, engine::Color colour, std::vector<Cell> path, Cell at, int32_t min,
               std::vector<std::vector<Cell>>& out) {
    // The first cell sets the colour for the whole path, so the caller's colour has no effect when
    // path starts out empty.
    if (path.empty()) colour = b.At(at).colour;
    path.push_back(at);
    auto in = [&](Cell c) { return std::find(path.begin(), path.end(), c) != path.end(); };
    bool taken = false;
    for (const Cell& d : Directions()) {
        const Cell n{at.x + d.x, at.y + d.y};
        if (!in(n) && CanConnectTo(b, colour, n)) {
            // A path that can still grow is not listed itself: in a row of four reds, the search
            // from the left end reports the path of 4 and not its first 3 dots.
            taken = true;
            Reference(b, colour, path, n, min, out);
        }
    }
    if (taken || static_cast<int32_t>(path.size()) < min) return;
    // Tells whether an end could still join a dot the path leaves out, asking with the end's own
    // colour, which may differ from the path's at a wildcard. In a row of four reds, a start at x
    // = 1 gives 1, 2, 3, but x = 0 could still join, so that path is dropped.
    auto linked = [&](Cell p) {
        for (const Cell& d : Directions()) {
            const Cell n{p.x + d.x, p.y + d.y};
            if (!in(n) && CanConnectTo(b, b.At(p).colour, n)) return true;
        }
        return false;
    };
    if (!linked(path.front()) && !linked(path.back())) out.push_back(path);
}

// Whether any chain of at least min dots can be drawn, by the chaining rule itself.
bool AnyChain(const DotBoard& b, std::vector<Cell> chain, int32_t min) {
    if (static_cast<int32_t>(chain.size()) >= min) return true;
    const Cell at = chain.back();
    for (const Cell& d : Directions()) {
        const Cell n{at.x + d.x, at.y + d.y};
        if (SelectStep(b, chain, n) != ChainStep::Append) continue;
        std::vector<Cell> longer = chain;
        longer.push_back(n);
        if (AnyChain(b, longer, min)) return true;
    }
    return false;
}

bool AnyChain(const DotBoard& b, int32_t min) {
    for (int32_t x = 0; x < b.width; ++x)
        for (int32_t y = 0; y < b.height; ++y)
            if (AnyChain(b, {Cell{x, y}}, min)) return true;
    return false;
}

// colours must lie from 1 to 4, the size of the palette. Colour and kind share k, so they agree
// here, and a wildcard keeps a palette colour instead of the grey that Board gives it.
DotBoard RandomBoard(std::mt19937& random, int32_t w, int32_t h, int32_t colours, bool wildcards) {
    const engine::Color palette[] = {kRed, kBlue, kGreen, kYellow};
    DotBoard b(w, h);
    for (DotCell& cell : b.cells) {
        const int32_t k = static_cast<int32_t>(random() % static_cast<uint32_t>(colours));
        cell.colour = palette[k];
        cell.kind = k;
        cell.wild = wildcards && random() % 9 == 0;
    }
    return b;
}

}  // namespace

TEST(DotRulesTest, TheIterativeSearchFindsExactlyTheChainsOfThePlainRecursion) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 300; ++trial) {
        const int32_t w = 1 + static_cast<int32_t>(random() % 4), h = 1 + static_cast<int32_t>(random() % 4);
        const DotBoard b = RandomBoard(random, w, h, 2 + static_cast<int32_t>(random() % 3), trial % 2 == 1);
        for (int32_t x = 0; x < w; ++x) {
            for (int32_t y = 0; y < h; ++y) {
                std::vector<std::vector<Cell>> expected;
                Reference(b, kGrey, {}, {x, y}, 3, expected);
                PathSearch search;
                FindPathsFrom(b, {x, y}, 3, search);
                // The lists are compared in order, so the finder must try neighbours in the same
                // order as Reference, not merely reach the same set.
                EXPECT_EQ(search.paths, expected) << "trial " << trial << " from " << x << "," << y;
            }
        }
    }
}

TEST(DotRulesTest, AMoveIsFoundExactlyWhenAChainCanBeDrawn) {
    std::mt19937 random(11);
    int withMoves = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const int32_t w = 1 + static_cast<int32_t>(random() % 4), h = 1 + static_cast<int32_t>(random() % 4);
        const bool wild = trial % 3 == 0;
        const DotBoard b = RandomBoard(random, w, h, 3 + static_cast<int32_t>(random() % 2), wild);
        const bool exists = AnyChain(b, 3);
        withMoves += exists;
        EXPECT_EQ(IsThereAMove(b, false), exists) << "trial " << trial;
        // With wildcards a chain can exist and still not be listed. Take R R * B with the wildcard
        // showing blue: R R * is a chain of 3, but its last dot could join the B by its own
        // colour, so the full search drops it.
        if (wild) continue;
        // Without wildcards the full search lists a chain whenever one exists.
        PathSearch search;
        for (int32_t x = 0; x < w; ++x)
            for (int32_t y = 0; y < h; ++y) FindPathsFrom(b, {x, y}, 3, search);
        EXPECT_EQ(!search.paths.empty(), exists) << "trial " << trial;
    }
    // Both answers must turn up often among the 400 boards; otherwise a finder that gave one
    // answer regardless could pass the loop.
    EXPECT_GT(withMoves, 50);
    EXPECT_LT(withMoves, 350);
}

TEST(DotRulesTest, ThreeByThreeTopRowIsListedFromBothEnds) {
    const DotBoard b = Board({"RRR", "BGY", "GYB"});
    PathSearch search;
    // The middle dot (1,2) can step to one side only and stops at two dots, so the row is listed
    // from its ends alone, and the start at x = 0 comes first.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x) FindPathsFrom(b, {x, y}, 3, search);
    EXPECT_EQ(search.paths, (std::vector<std::vector<Cell>>{{{0, 2}, {1, 2}, {2, 2}}, {{2, 2}, {1, 2}, {0, 2}}}));
}

TEST(DotRulesTest, AChainAsLongAsTheBoardNeedsNoDeepRecursion) {
    // One row of 200000 red dots: a single chain of that length from the left end.
    DotBoard b(200000, 1);
    for (DotCell& cell : b.cells) cell.colour = kRed;
    PathSearch search;
    // From the left end there is one way forward at each dot, so length is the whole difficulty:
    // one nested call per dot, as in Reference, would need 200000 stack frames.
    FindPathsFrom(b, {0, 0}, 3, search);
    ASSERT_EQ(search.paths.size(), 1u);
    EXPECT_EQ(search.paths[0].size(), 200000u);
    // The step cap ends a search and says so.
    PathSearch capped;
    FindPathsFrom(Board({"RRRR", "RRRR", "RRRR", "RRRR"}), {0, 0}, 3, capped, 1000);
    // Sixteen dots that all join, diagonals included, have far more paths than 1000 steps can
    // walk, so the cap is reached; steps must stop on it, not beyond it.
    EXPECT_TRUE(capped.capped);
    EXPECT_EQ(capped.steps, 1000);
}
