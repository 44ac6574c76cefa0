// Times one headless frame of the largest shipped board while its planks
// slide and shred: the level is laid out by the board, seen by the fitted
// board camera, and played along the exact search's solution, one swipe
// every few frames (so several planks are in flight at once). Each frame is
// a whole engine step, drawing included; "frame_share" is the share of the
// 16.7 ms budget it uses (below 1 fits).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/events/GameCoreEvents.h"
#include "core/utils/objects/SerializableScriptableMapper.h"
#include "engine/render/FrameRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Templates.h"
#include "engine/time/Time.h"
#include "gameplay/board/BoardConfig.h"
#include "gameplay/board/BoardLook.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/Brick.h"
#include "gameplay/board/CameraMainController.h"
#include "gameplay/board/MovesManager.h"
#include "gameplay/board/rules/BoardSearch.h"
#include "gameplay/flow/GameplayEvents.h"
#include "gameplay/level/LevelRegistry.h"
#include "gameplay/level/LevelVariantData.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// At 60 frames a second this makes 15 swipes a second, one about every 67 ms.
constexpr int kFramesPerSwipe = 4;

std::shared_ptr<LevelVariantData> LargestLevel() {
    // An existing mapper is kept. One has to be in place before the loop below dereferences
    // Instance().
    if (!SerializableScriptableMapper::Instance())
        SerializableScriptableMapper::SetInstance(std::make_unique<SerializableScriptableMapper>());
    LevelRegistry::EnsureLoaded();
    std::shared_ptr<LevelVariantData> best;
    for (const auto& variant : SerializableScriptableMapper::Instance()->GetAllObjectsOfType<LevelVariantData>()) {
        const LevelModel& level = variant->GeneratedLevel();
        // Cells decide first and planks only break a tie: 8x10 (80 cells) beats 7x11 (77) however
        // many planks each has. On a full tie the earlier level stays. With no levels at all the
        // result is null, which the benchmark checks.
        if (!best || level.Width() * level.Height() > best->GeneratedLevel().Width() * best->GeneratedLevel().Height() ||
            (level.Width() * level.Height() == best->GeneratedLevel().Width() * best->GeneratedLevel().Height() &&
             level.BrickCount() > best->GeneratedLevel().BrickCount()))
            best = variant;
    }
    return best;
}

// The swipes of one optimal line of play, as the anchor cell to swipe and its sign.
struct PlannedSwipe {
    // The plank's anchor just before its own step, not at the start of the level.
    engine::Vector2Int anchor;
    SwipeState axis;
    int32_t direction;
};

// The search names planks by id, while the frame loop finds them by cell. The solution is
// therefore replayed step by step, and each anchor is read from the board as it stands before that
// step.
std::vector<PlannedSwipe> Plan(const LevelModel& level) {
    std::vector<PlannedSwipe> plan;
    // The same 999 moves that the moves provider gives the live game.
    BoardRules::BoardState board = BoardRules::BoardState::FromLevel(level, 999);
    const BoardRules::SearchResult result = BoardRules::SolveOptimal(board);
    for (const BoardRules::SearchStep& step : result.solution) {
        // If the plank is no longer on the board, the plan ends here and keeps the steps gathered
        // so far.
        const int32_t i = board.IndexOfId(step.plankId);
        if (i < 0) break;
        plan.push_back({board.planks[static_cast<size_t>(i)].anchor, step.swipe, step.direction});
        board = BoardRules::Replay(board, {step});
    }
    return plan;
}

// Runs before the timed loop and again, with the timer paused, at each restart. The six steps
// advance the engine by 0.1 s before the first swipe.
void StartLevel() {
    VLGameCore::Events::GameCoreEvents::SendGameStartedEvent();
    for (int i = 0; i < 6; ++i) engine::Engine::Step(kFrame);
}

void BM_HeadlessFrameLargestBoard(benchmark::State& state) {
    // The benchmark library may call this function several times while it looks for an iteration
    // count, so each call starts by clearing the state that outlives it.
    engine::Engine::Reset();
    ZUDiru::Debugging::Debugger::ResetForTests();
    VLGameCore::Events::GameCoreEvents::ResetForTests();
    GameplayEvents::ResetForTests();
    BoardManager::ResetForTests();
    MovesManager::ResetForTests();
    BoardConfig::SetInstance(std::make_unique<BoardConfig>());
    engine::Time::SetFixedDeltaTime(0.02f);
    BoardLook::Register();

    const std::shared_ptr<LevelVariantData> level = LargestLevel();
    if (!level) {
        state.SkipWithError("no shipped level found");
        return;
    }
    const std::vector<PlannedSwipe> plan = Plan(level->GeneratedLevel());
    // Both providers are set before the start event is sent. The lambda holds its own shared
    // pointer to the level.
    BoardManager::SetVariantProvider([level] { return level; });
    BoardManager::SetMovesAtStartProvider([] { return 999; });
    auto camera = CameraMainController::CreateBoardCamera();
    BoardManager* board = BoardManager::Instance();
    MovesManager::Instance();
    StartLevel();

    size_t next = 0;
    int64_t frame = 0;
    int64_t swipes = 0;
    for (auto _ : state) {
        // Swipes fall on frames 0, 4, 8 and so on, and the restart is checked only then, so the
        // last planned swipe still gets four timed frames before the level is laid out again.
        if (frame++ % kFramesPerSwipe == 0) {
            if (next >= plan.size() || board->RemainingBrickCount() == 0) {
                // Cleared (or off the plan): lay the level out again, untimed.
                state.PauseTiming();
                StartLevel();
                next = 0;
                state.ResumeTiming();
            }
            // Still needed after a restart, since an empty plan has no first entry.
            if (next < plan.size()) {
                const PlannedSwipe& s = plan[next++];
                // The plan assumes each move has finished, but live planks may still be sliding.
                // If no brick is found at the cell, the step is used up without being counted in
                // swipes.
                if (Brick* brick = board->GetBrickAtCoords(s.anchor.x, s.anchor.y)) {
                    brick->Swipe(s.axis, s.direction);
                    ++swipes;
                }
            }
        }
        engine::Engine::Step(kFrame);
    }
    state.SetLabel(level->ClientId() + " " + std::to_string(level->GeneratedLevel().Width()) + "x" +
                   std::to_string(level->GeneratedLevel().Height()) + ", " +
                   std::to_string(level->GeneratedLevel().BrickCount()) + " planks");
    state.counters["swipes"] = static_cast<double>(swipes);
    // Taken from the last frame drawn, not averaged over the run.
    state.counters["commands"] = static_cast<double>(engine::render::LastDisplayList().commands.size());
    // The inverted rate is time per frame divided by the frame length: at 5 ms a frame, 0.01667 /
    // 0.005 = 3.33, which inverts to 0.30.
    state.counters["frame_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrame,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    BoardManager::ResetForTests();
    MovesManager::ResetForTests();
    engine::Templates::Clear();
    BoardConfig::ResetForTests();
    GameplayEvents::ResetForTests();
    VLGameCore::Events::GameCoreEvents::ResetForTests();
    engine::Engine::Reset();
}
BENCHMARK(BM_HeadlessFrameLargestBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
