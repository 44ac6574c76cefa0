#include "LevelMeasures.h"

#include <random>
#include <string>
#include <vector>

#include "gameplay/board/rules/MoveRules.h"

namespace LevelMeasures {

using namespace BoardRules;

int32_t ShredAndIceBound(const BoardState& board) {
    int32_t bound = 0;
    for (const PlankState& p : board.planks) bound += p.Frozen() ? 2 : 1;
    return bound;
}

namespace {

bool Shreds(const Move& move) {
    for (int32_t l = 0; l < move.legCount; ++l)
        if (move.legs[l].outcome == Outcome::Shred) return true;
    return false;
}

// One playout: the moves it spent to clear the board, or -1 when the budget
// ran out or nothing could change the board any more.
int32_t PlayRandomShredder(BoardState state, std::mt19937& random) {
    const int32_t budget = state.moves;
    std::vector<Move> shreds;
    std::vector<Move> others;
    // Every changing swipe costs a move but a bounce whose way back is
    // blocked: the cap only guards against such free swipes repeating (the
    // same on any budget, so that the spend below matches the wins).
    for (int32_t turn = 0; turn < 1000; ++turn) {
        if (state.planks.empty()) return budget - state.moves;
        if (state.moves <= 0) return -1;
        for (RobotState& robot : state.robots)
            if (!robot.path.empty()) robot.index = static_cast<int32_t>(random() % robot.path.size());
        shreds.clear();
        others.clear();
        for (int32_t i = 0; i < static_cast<int32_t>(state.planks.size()); ++i) {
            const SwipeState axis = state.planks[static_cast<size_t>(i)].axis;
            for (int32_t direction : {+1, -1}) {
                const Move move = ResolveMove(state, i, axis, direction);
                if (!move.First().Accepted() || !move.Changes()) continue;
                (Shreds(move) ? shreds : others).push_back(move);
            }
        }
        const std::vector<Move>& pick = shreds.empty() ? others : shreds;
        if (pick.empty()) return -1;
        ApplyMove(state, pick[random() % pick.size()]);
    }
    return state.planks.empty() ? budget - state.moves : -1;
}

std::mt19937 PlayoutRandom(uint32_t seed, int32_t n) { return std::mt19937(seed + 0x9E3779B9u * static_cast<uint32_t>(n + 1)); }

}  // namespace

int32_t RandomShredderWins(const BoardState& board, int32_t playouts, uint32_t seed) {
    int32_t wins = 0;
    for (int32_t n = 0; n < playouts; ++n) {
        std::mt19937 random = PlayoutRandom(seed, n);
        if (PlayRandomShredder(board, random) >= 0) ++wins;
    }
    return wins;
}

std::vector<int32_t> RandomShredderSpend(const BoardState& board, int32_t playouts, uint32_t seed, int32_t limit) {
    BoardState unbounded = board;
    unbounded.moves = limit;
    std::vector<int32_t> spent;
    for (int32_t n = 0; n < playouts; ++n) {
        std::mt19937 random = PlayoutRandom(seed, n);
        const int32_t used = PlayRandomShredder(unbounded, random);
        spent.push_back(used >= 0 ? used : limit + 1);
    }
    return spent;
}

BoardState AlwaysGuarded(const BoardState& board) {
    BoardState guarded = board;
    guarded.robots.clear();
    for (int32_t slot = 0; slot < board.RimCount(); ++slot) {
        const engine::Vector2Int cell = board.RimCell(slot);
        if (!board.Guardable(cell)) continue;
        RobotState still;
        still.path = {cell};
        guarded.robots.push_back(still);
    }
    return guarded;
}

BoardState WithoutRobots(const BoardState& board) {
    BoardState bare = board;
    bare.robots.clear();
    return bare;
}

RobotEffect RobotsEffect(const BoardState& board, int32_t budget, int64_t maxExpanded) {
    if (board.robots.empty()) return RobotEffect::None;
    SearchOptions options;
    options.maxExpanded = maxExpanded;
    // Out of reach within the budget: refuted, or solved above it. A search
    // that gave up proves nothing.
    auto outOfReach = [&](const BoardState& b) {
        if (!StaticDeadEnd(b).empty()) return true;
        const SearchResult r = SolveOptimal(b, options);
        return r.solved ? r.optimal > budget : !r.exhausted;
    };
    if (outOfReach(AlwaysGuarded(board))) return RobotEffect::GuardsShredder;
    if (outOfReach(WithoutRobots(board))) return RobotEffect::BounceNeeded;
    return RobotEffect::None;
}

}  // namespace LevelMeasures
