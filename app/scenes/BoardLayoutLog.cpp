/*
 * Logs where the remaining planks of a freshly generated level lie on the screen. Start subscribes
 * to the level event, and each event starts a coroutine that waits for the camera, then averages
 * the cells of each plank and projects that centre to pixels. OnDestroy takes the subscription
 * back.
 */
#include "app/scenes/BoardLayoutLog.h"

#include <cmath>
#include <string>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/events/GameCoreEvents.h"
#include "engine/camera/Camera.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/Brick.h"

namespace app {

using VLGameCore::Events::GameCoreEvents;

void BoardLayoutLog::Start() {
    if (m_subscribed) return;
    m_subscribed = true;
    // The handler captures this, so it is registered with this as its owner; OnDestroy can then
    // remove it before the object is gone.
    GameCoreEvents::LevelGeneratedEvent.Subscribe([this] { StartCoroutine(LogAtEndOfFrame()); }, this);
}

void BoardLayoutLog::OnDestroy() { GameCoreEvents::LevelGeneratedEvent.UnsubscribeOwner(this); }

engine::Task BoardLayoutLog::LogAtEndOfFrame() {
    // The board's camera settles on the free part of the screen within a frame
    // or two of the level's start (the screen's content may stand on a banner).
    co_await engine::WaitForFrames(3);
    co_await engine::WaitForEndOfFrame();
    engine::Handle<engine::Camera> camera = engine::Camera::main();
    if (!camera || !BoardManager::Exist()) co_return;
    BoardManager* board = BoardManager::Instance();
    for (const engine::Handle<Brick>& brick : board->RemainingBlocks()) {
        if (!brick || brick->Coordinates().empty()) continue;
        engine::Vector3 centre = engine::Vector3::zero();
        for (const engine::Vector2Int& cell : brick->Coordinates()) centre = centre + board->GetBrickPosition(cell.x, cell.y);
        // The mean of the cell centres: cells at x 0, 1 and 2 add up to 3, and a third of that is
        // 1. The check for empty coordinates above rules out a division by zero.
        centre = centre * (1.0f / static_cast<float>(brick->Coordinates().size()));
        const engine::Vector3 screen = camera->WorldToScreenPoint(centre);
        const engine::Vector2Int anchor = brick->Coordinates().front();
        const bool vertical = brick->SwipeDirection() == SwipeState::Vertical;
        // Three cells are logged as 1x3 for a vertical plank and as 3x1 otherwise.
        const int32_t size = static_cast<int32_t>(brick->Coordinates().size());
        ZUDiru::Debugging::Debugger::Log(
            "Plank at " + std::to_string(anchor.x) + "," + std::to_string(anchor.y) + " (" +
                std::to_string(vertical ? 1 : size) + "x" + std::to_string(vertical ? size : 1) + "): screen " +
                std::to_string(static_cast<int>(std::lround(screen.x))) + "," +
                std::to_string(static_cast<int>(std::lround(screen.y))),
            SharedSystems::GAME_CORE);
    }
}

}  // namespace app
