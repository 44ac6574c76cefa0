// Times what one swipe costs the rules on the largest shipped board: the
// board state built from the level, one leg resolved, a whole swipe resolved
// and applied. Each result also shows how many fit in one 60 Hz frame
// (16.7 ms): "per_frame" in the thousands means a swipe never costs a frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/utils/objects/SerializableScriptableMapper.h"
#include "gameplay/board/rules/BoardSearch.h"
#include "gameplay/board/rules/MoveRules.h"
#include "gameplay/level/LevelRegistry.h"
#include "gameplay/level/LevelVariantData.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// The shipped level with the most cells (then the most planks).
std::shared_ptr<LevelVariantData> LargestLevel() {
    static std::shared_ptr<LevelVariantData> largest = [] {
        if (!SerializableScriptableMapper::Instance())
            SerializableScriptableMapper::SetInstance(std::make_unique<SerializableScriptableMapper>());
        LevelRegistry::EnsureLoaded();
        std::shared_ptr<LevelVariantData> best;
        for (const auto& variant : SerializableScriptableMapper::Instance()->GetAllObjectsOfType<LevelVariantData>()) {
            const LevelModel& level = variant->GeneratedLevel();
            if (!best) {
                best = variant;
                continue;
            }
            const LevelModel& b = best->GeneratedLevel();
            const int cells = level.Width() * level.Height();
            const int bestCells = b.Width() * b.Height();
            if (cells > bestCells || (cells == bestCells && level.BrickCount() > b.BrickCount())) best = variant;
        }
        return best;
    }();
    return largest;
}

// Every swipe a player could make on the board: each plank, both ways.
struct Swipe {
    int32_t plank;
    SwipeState axis;
    int32_t direction;
};

std::vector<Swipe> AllSwipes(const BoardRules::BoardState& board) {
    std::vector<Swipe> swipes;
    for (int32_t i = 0; i < static_cast<int32_t>(board.planks.size()); ++i)
        for (int32_t d : {+1, -1}) swipes.push_back({i, board.planks[static_cast<size_t>(i)].axis, d});
    return swipes;
}

void ReportFrameShare(benchmark::State& state) {
    // A rate of iterations x frame length per second: how many fit in a frame.
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds, benchmark::Counter::kIsRate);
}

bool Prepare(benchmark::State& state, BoardRules::BoardState& board) {
    auto level = LargestLevel();
    if (!level) {
        state.SkipWithError("no shipped level found");
        return false;
    }
    board = BoardRules::BoardState::FromLevel(level->GeneratedLevel(), 99);
    state.SetLabel(level->ClientId() + " " + std::to_string(board.columns) + "x" + std::to_string(board.rows) + ", " +
                   std::to_string(board.planks.size()) + " planks");
    return true;
}

// What a live plank does on a swipe: the board's state from the level record, then one leg.
void BM_BoardStateFromLevel(benchmark::State& state) {
    BoardRules::BoardState board;
    if (!Prepare(state, board)) return;
    const LevelModel& level = LargestLevel()->GeneratedLevel();
    for (auto _ : state) {
        BoardRules::BoardState built = BoardRules::BoardState::FromLevel(level, 20);
        benchmark::DoNotOptimize(built.planks.data());
    }
    ReportFrameShare(state);
}
BENCHMARK(BM_BoardStateFromLevel);

void BM_ResolveOneLeg(benchmark::State& state) {
    BoardRules::BoardState board;
    if (!Prepare(state, board)) return;
    const std::vector<Swipe> swipes = AllSwipes(board);
    size_t n = 0;
    for (auto _ : state) {
        const Swipe& s = swipes[n++ % swipes.size()];
        BoardRules::Leg leg = BoardRules::ResolveLeg(board, s.plank, s.axis, s.direction);
        benchmark::DoNotOptimize(leg);
    }
    ReportFrameShare(state);
}
BENCHMARK(BM_ResolveOneLeg);

// A whole swipe on a copy of the board: both legs (a robot in front of every
// shredder, so each bounce resolves its way back) and the change applied.
void BM_ResolveAndApplySwipe(benchmark::State& state) {
    BoardRules::BoardState board;
    if (!Prepare(state, board)) return;
    const std::vector<Swipe> swipes = AllSwipes(board);
    BoardRules::BoardState scratch;
    size_t n = 0;
    for (auto _ : state) {
        const Swipe& s = swipes[n++ % swipes.size()];
        scratch = board;
        const BoardRules::Move move = BoardRules::ResolveMove(scratch, s.plank, s.axis, s.direction,
                                                              BoardRules::LegOptions::Robot::Present);
        BoardRules::ApplyMove(scratch, move);
        benchmark::DoNotOptimize(scratch.planks.data());
    }
    ReportFrameShare(state);
}
BENCHMARK(BM_ResolveAndApplySwipe);

// The exact search on the same board (an authoring and test cost, not a frame cost).
void BM_SolveLargestLevel(benchmark::State& state) {
    BoardRules::BoardState board;
    if (!Prepare(state, board)) return;
    int64_t expanded = 0;
    for (auto _ : state) {
        BoardRules::SearchResult result = BoardRules::SolveOptimal(board);
        expanded = result.expanded;
        benchmark::DoNotOptimize(result.optimal);
    }
    state.counters["states"] = static_cast<double>(expanded);
}
BENCHMARK(BM_SolveLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
