/*
 * Finds the cheapest line of play that clears a board, by A* over boards packed into short byte
 * strings. SolveOptimal builds a Searcher, whose Run takes the most promising key from a heap,
 * decodes it, and lets Expand try the swipes of the planks that can move. ChildKey edits the
 * parent's key for each result, and Push keeps it only if it is cheaper than what is known.
 * StaticDeadEnd rejects hopeless boards before the search starts, and Replay plays a found
 * solution on a real board. Encode, Decode and ChildKey share one key layout and must change
 * together.
 */
#include "gameplay/board/rules/BoardSearch.h"

#include <algorithm>
#include <queue>
#include <string>
#include <unordered_map>

namespace BoardRules {

namespace {

using Robot = LegOptions::Robot;

// The budget a searched board plays with: never the limit.
constexpr int32_t kUnbounded = 1 << 20;

// What the robots can do at each rim slot: nothing, meet a timed swipe or
// not (both), or always stand there.
enum class Guard : uint8_t { None, Maybe, Always };

// One instance serves one Run: the best costs and the heap are not reset, so a second root would
// be dropped as already known.
class Searcher {
public:
    Searcher(const BoardState& start, SearchOptions options)
        : m_original(start), m_start(start), m_options(options) {
        m_start.moves = kUnbounded;
        // These flags have no place in a key, so they are cleared to make the start agree with the
        // boards Decode rebuilds.
        for (PlankState& p : m_start.planks) {
            p.moving = p.leaving = p.holdsCharge = false;
        }
        // The table has to be filled while m_start still has its robots, since both guard queries
        // depend on them.
        m_guard.assign(static_cast<size_t>(m_start.RimCount()), Guard::None);
        for (int32_t slot = 0; slot < m_start.RimCount(); ++slot) {
            const engine::Vector2Int cell = m_start.RimCell(slot);
            if (m_start.AlwaysGuarded(cell)) m_guard[static_cast<size_t>(slot)] = Guard::Always;
            else if (m_start.Guardable(cell)) m_guard[static_cast<size_t>(slot)] = Guard::Maybe;
        }
        // Robots are answered from the table above; the working boards carry none.
        m_start.robots.clear();
        m_ids.reserve(m_start.planks.size());
        int32_t maxId = 0;
        for (const PlankState& p : m_start.planks) {
            m_ids.push_back(p.id);
            maxId = std::max(maxId, p.id);
            if (p.id < 0) m_badIds = true;
        }
        // Ids index the tables below, so a negative one must stop here. The tables grow with the
        // largest id, not with the number of planks.
        if (m_badIds) return;
        m_slotOfId.assign(static_cast<size_t>(maxId) + 1, 0);
        m_lockByteOfId.assign(static_cast<size_t>(maxId) + 1, -1);
        std::vector<bool> seen(static_cast<size_t>(maxId) + 1, false);
        // Lock bytes follow the plank bytes in start order. With five planks of which two have
        // locks, a key is seven bytes long and the locks sit at 5 and 6.
        int32_t lockByte = static_cast<int32_t>(m_ids.size());
        for (size_t j = 0; j < m_ids.size(); ++j) {
            if (seen[static_cast<size_t>(m_ids[j])]) m_badIds = true;
            seen[static_cast<size_t>(m_ids[j])] = true;
            m_slotOfId[static_cast<size_t>(m_ids[j])] = j;
            if (m_start.planks[j].locks > 0) m_lockByteOfId[static_cast<size_t>(m_ids[j])] = lockByte++;
        }
    }

    SearchResult Run() {
        SearchResult result;
        if (m_badIds) {
            result.reason = "plank ids must be unique and not negative";
            return result;
        }
        BoardState root = m_start;
        root.robots.clear();
        // The caller's board is checked, not the root, because an always guarded shredder can only
        // be recognised with the robots present.
        const std::string deadEnd = StaticDeadEnd(m_original);
        if (!deadEnd.empty()) {
            result.reason = deadEnd;
            return result;
        }
        root.BuildOccupancy();
        Push(Encode(root), -1, SearchStep{}, 0, Bound(root));
        while (!m_open.empty()) {
            const Entry top = m_open.top();
            m_open.pop();
            // A copy, because Expand appends to m_nodes and a reallocation would invalidate a
            // reference while its key is still in use.
            const Node node = m_nodes[static_cast<size_t>(top.node)];
            // Push does not remove older heap entries. If a board was queued at cost 5 and later
            // at 4, the entry with 5 is skipped here.
            if (m_best[node.key] < node.g) continue;  // reached more cheaply since
            Decode(node.key, m_state);
            const BoardState& state = m_state;
            // The goal is tested when a board is taken out, not when it is queued: a cleared board
            // in the heap may still be beaten by an entry with a lower f.
            if (state.planks.empty()) {
                result.solved = true;
                result.optimal = node.g;
                result.expanded = m_expanded;
                // Follows parents back to the root, whose parent is -1 and whose step is a
                // placeholder, so it is left out. The steps come out last first and are then
                // reversed.
                for (int32_t n = top.node; n >= 0 && m_nodes[static_cast<size_t>(n)].parent >= 0;
                     n = m_nodes[static_cast<size_t>(n)].parent)
                    result.solution.push_back(m_nodes[static_cast<size_t>(n)].step);
                std::reverse(result.solution.begin(), result.solution.end());
                return result;
            }
            if (++m_expanded > m_options.maxExpanded) {
                result.exhausted = true;
                result.expanded = m_expanded;
                result.reason = "gave up after " + std::to_string(m_options.maxExpanded) + " states";
                return result;
            }
            Expand(state, node.key, top.node, node.g);
        }
        result.expanded = m_expanded;
        result.reason = "no line of play clears the board";
        return result;
    }

private:
    struct Node {
        std::string key;
        int32_t parent;
        SearchStep step;
        int32_t g;
    };
    struct Entry {
        int32_t f;
        int32_t g;
        int32_t node;
        // priority_queue puts the largest element on top, so the worse entry has to compare as
        // smaller: f 7 is less than f 5, and 5 comes out first.
        bool operator<(const Entry& o) const {
            // Lowest f first; among equals the deepest, then the newest.
            if (f != o.f) return f > o.f;
            if (g != o.g) return g < o.g;
            return node < o.node;
        }
    };

    // Three planks with one frozen give 4. ChildKey lowers this figure step by step, so its
    // decrements must match the weights used here.
    static int32_t Bound(const BoardState& s) {
        int32_t h = 0;
        for (const PlankState& p : s.planks) h += p.Frozen() ? 2 : 1;
        return h;
    }

    Guard GuardAt(const BoardState& s, engine::Vector2Int rim) const {
        const int32_t slot = s.RimSlot(rim);
        return slot < 0 ? Guard::None : m_guard[static_cast<size_t>(slot)];
    }

    // Absent has to come before Present, because Expand reuses a move already resolved without a
    // robot for the first choice.
    static std::vector<Robot> Choices(Guard guard) {
        switch (guard) {
            case Guard::Always: return {Robot::Present};
            case Guard::Maybe: return {Robot::Absent, Robot::Present};
            case Guard::None: break;
        }
        return {Robot::Absent};
    }

    void Expand(const BoardState& state, const std::string& parentKey, int32_t parent, int32_t g) {
        const int32_t parentBound = Bound(state);
        int32_t keys = 0;
        for (const PlankState& p : state.planks)
            if (p.Key()) ++keys;
        for (int32_t i = 0; i < static_cast<int32_t>(state.planks.size()); ++i) {
            const PlankState& p = state.planks[static_cast<size_t>(i)];
            if (p.Locked() || p.Frozen()) continue;
            for (int32_t direction : {+1, -1}) {
                // Resolved without robots first, as a probe: it shows whether the swipe does
                // anything and whether it ends at a shredder, where robots matter.
                const Move plain = ResolveMove(state, i, p.axis, direction, Robot::Absent, Robot::Absent);
                const Leg& probe = plain.First();
                if (!probe.Accepted() || probe.outcome == Outcome::NothingAhead) continue;
                // A blocked swipe at a shredder is kept, since a robot standing there can make it
                // resolve differently.
                if (probe.outcome == Outcome::Blocked && !probe.atShredder) continue;
                const std::vector<Robot> ahead =
                    probe.atShredder ? Choices(GuardAt(state, probe.rim)) : std::vector<Robot>{Robot::Absent};
                for (Robot a : ahead) {
                    Move move = a == Robot::Absent ? plain : ResolveMove(state, i, p.axis, direction, a, Robot::Absent);
                    std::vector<Robot> back{Robot::Absent};
                    // Only a second leg that ends at a shredder can meet another robot, and which
                    // shredder that is depends on the choice made for the first leg.
                    if (move.legCount == 2 && move.legs[1].atShredder) back = Choices(GuardAt(state, move.legs[1].rim));
                    for (Robot b : back) {
                        if (b != Robot::Absent) move = ResolveMove(state, i, p.axis, direction, a, b);
                        int32_t h = parentBound;
                        std::string key = ChildKey(parentKey, state, move, keys, h);
                        if (key.empty()) continue;
                        SearchStep step{p.id, p.axis, direction, a, b};
                        // A free move that changes nothing gives the parent's key at the parent's
                        // cost, and Push discards it.
                        Push(std::move(key), parent, step, g + move.charge, h);
                    }
                }
            }
        }
    }

    // The key of the board after the move, written straight from the
    // parent's key: what ApplyMove would do to the board, byte by byte
    // (tests replay every solution through ApplyMove). Empty when the child
    // is a dead end (more closed locks than keys left). bound drops by the
    // planks shredded and the ice broken.
    std::string ChildKey(const std::string& parentKey, const BoardState& state, const Move& move, int32_t keys,
                         int32_t& bound) const {
        std::string key = parentKey;
        for (int32_t l = 0; l < move.legCount; ++l) {
            const Leg& leg = move.legs[l];
            if (!leg.Accepted()) continue;
            const PlankState& p = state.planks[static_cast<size_t>(leg.plank)];
            const size_t slot = m_slotOfId[static_cast<size_t>(p.id)];
            if (leg.breaksIce && leg.hitPlank >= 0) {
                const size_t hit = m_slotOfId[static_cast<size_t>(state.planks[static_cast<size_t>(leg.hitPlank)].id)];
                // Clears the frozen bit and keeps the place: a frozen plank at place 3 goes from
                // 0x44 to 0x04.
                key[hit] = static_cast<char>(key[hit] & ~0x40);
                --bound;
            }
            if (leg.outcome == Outcome::Shred) {
                key[slot] = 0;
                --bound;
                if (p.Key()) --keys;
                if (leg.releasesKey) {
                    const int32_t locked = state.LockedPlank();
                    // The lock is looked up on the parent board, so the plank being shredded may
                    // be the one found and is excluded.
                    if (locked >= 0 && locked != leg.plank) {
                        const int32_t byte = m_lockByteOfId[static_cast<size_t>(state.planks[static_cast<size_t>(locked)].id)];
                        key[static_cast<size_t>(byte)] = static_cast<char>(key[static_cast<size_t>(byte)] - 1);
                    }
                }
                continue;
            }
            const int32_t along = p.axis == SwipeState::Vertical ? leg.to.y : leg.to.x;
            // Six bits hold place + 1, so places 0 to 62 fit and 0 stays free to mean gone. The
            // frozen bit is carried over.
            key[slot] = static_cast<char>(((along + 1) & 0x3F) | (key[slot] & 0x40));
        }
        // Runs after both legs, when keys and locks are final. A remaining plank with 3 closed
        // locks and 2 keys left makes the child a dead end.
        for (size_t j = 0; j < m_ids.size(); ++j) {
            const int32_t byte = m_lockByteOfId[static_cast<size_t>(m_ids[j])];
            if (byte >= 0 && key[j] != 0 && static_cast<uint8_t>(key[static_cast<size_t>(byte)]) > keys) return {};
        }
        return key;
    }

    // Equal cost is rejected too, so a board is queued again only when strictly cheaper. The key
    // is copied into m_best before it is moved into the node.
    void Push(std::string key, int32_t parent, SearchStep step, int32_t g, int32_t h) {
        auto it = m_best.find(key);
        if (it != m_best.end() && it->second <= g) return;
        m_best[key] = g;
        m_nodes.push_back(Node{std::move(key), parent, step, g});
        m_open.push(Entry{g + h, g, static_cast<int32_t>(m_nodes.size()) - 1});
    }

    // One byte per plank of the start (0: gone; else its place along its axis
    // + 1, with 0x40 while frozen), then the closed locks of each start plank that had any.
    std::string Encode(const BoardState& s) const {
        std::string key(m_ids.size(), '\0');
        std::string locks;
        size_t j = 0;
        // A single forward pass, which works only while the planks keep their order from the start
        // board; removals are fine, reordering is not.
        for (const PlankState& p : s.planks) {
            while (j < m_ids.size() && m_ids[j] != p.id) ++j;
            if (j == m_ids.size()) break;
            const int32_t along = p.axis == SwipeState::Vertical ? p.anchor.y : p.anchor.x;
            key[j] = static_cast<char>(((along + 1) & 0x3F) | (p.Frozen() ? 0x40 : 0));
            ++j;
        }
        for (const PlankState& p : m_start.planks)
            if (p.locks > 0) {
                const int32_t k = s.IndexOfId(p.id);
                // A plank that is gone writes 0 locks, so boards that differ only in how it left
                // share one key.
                locks.push_back(static_cast<char>(k >= 0 ? s.planks[static_cast<size_t>(k)].locks : 0));
            }
        return key + locks;
    }

    // Refills a reused board. The coordinate across the plank's axis comes from the start, as only
    // the one along it is stored.
    void Decode(const std::string& key, BoardState& s) const {
        s.columns = m_start.columns;
        s.rows = m_start.rows;
        s.colorCount = m_start.colorCount;
        s.moves = m_start.moves;
        if (s.rim != m_start.rim) s.rim = m_start.rim;
        s.robots.clear();
        s.planks.clear();
        size_t lockByte = m_ids.size();
        for (size_t j = 0; j < m_ids.size(); ++j) {
            const PlankState& original = m_start.planks[j];
            const uint8_t byte = static_cast<uint8_t>(key[j]);
            const bool hadLocks = original.locks > 0;
            // The lock byte is consumed even for a plank that is gone; skipping it would give
            // later planks the wrong locks.
            const int32_t locks = hadLocks ? static_cast<uint8_t>(key[lockByte++]) : 0;
            if (byte == 0) continue;
            PlankState p = original;
            const int32_t along = (byte & 0x3F) - 1;
            if (p.axis == SwipeState::Vertical) p.anchor.y = along;
            else p.anchor.x = along;
            if ((byte & 0x40) == 0) p.flags &= ~FLAG_FROZEN;
            p.locks = locks;
            s.planks.push_back(p);
        }
        // Must come last, once the surviving planks are in place.
        s.BuildOccupancy();
    }

    // Held by reference, so the caller's board must outlive the searcher.
    const BoardState& m_original;  // as the caller gave it, robots included
    BoardState m_start;
    SearchOptions m_options;
    BoardState m_state;
    std::vector<Guard> m_guard;
    std::vector<int32_t> m_ids;
    std::vector<size_t> m_slotOfId;        // plank id -> its byte in a key
    std::vector<int32_t> m_lockByteOfId;   // plank id -> its lock byte, -1 without locks
    // Parents are indices, not pointers, so they stay valid as the vector grows.
    std::vector<Node> m_nodes;
    std::unordered_map<std::string, int32_t> m_best;
    std::priority_queue<Entry> m_open;
    int64_t m_expanded = 0;
    bool m_badIds = false;
};

}  // namespace

// An empty answer means only that these two tests found nothing; the board may still be
// unsolvable.
std::string StaticDeadEnd(const BoardState& state) {
    int32_t keys = 0;
    for (const PlankState& p : state.planks)
        if (p.Key()) ++keys;
    for (const PlankState& p : state.planks) {
        if (p.locks > keys)
            return "plank " + std::to_string(p.id) + " has " + std::to_string(p.locks) + " locks and only " +
                   std::to_string(keys) + " keys can open them";
        // Golden planks skip the colour test but have already passed the lock test above.
        if (p.Golden()) continue;
        // Planks never leave their line: one of its two shredders must take them.
        const engine::Vector2Int low = p.axis == SwipeState::Vertical ? engine::Vector2Int{p.anchor.x, -1}
                                                                      : engine::Vector2Int{-1, p.anchor.y};
        const engine::Vector2Int high = p.axis == SwipeState::Vertical ? engine::Vector2Int{p.anchor.x, state.rows}
                                                                       : engine::Vector2Int{state.columns, p.anchor.y};
        const bool takes = (state.Accepts(low, p) && !state.AlwaysGuarded(low)) ||
                           (state.Accepts(high, p) && !state.AlwaysGuarded(high));
        if (!takes)
            return "plank " + std::to_string(p.id) + " at (" + std::to_string(p.anchor.x) + ", " +
                   std::to_string(p.anchor.y) + ") has no shredder on its line that takes it";
    }
    return {};
}

SearchResult SolveOptimal(const BoardState& start, SearchOptions options) {
    Searcher searcher(start, options);
    return searcher.Run();
}

// Works on a copy and stops at the first step whose plank is no longer there, returning the board
// reached so far.
BoardState Replay(const BoardState& start, const std::vector<SearchStep>& steps) {
    BoardState s = start;
    for (const SearchStep& step : steps) {
        const int32_t i = s.IndexOfId(step.plankId);
        if (i < 0) break;
        ApplyMove(s, ResolveMove(s, i, step.swipe, step.direction, step.robotAhead, step.robotBack));
    }
    return s;
}

}  // namespace BoardRules
