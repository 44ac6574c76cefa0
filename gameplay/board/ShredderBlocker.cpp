/*
 * Turns two rim points into a straight list of cells with a world position for each, then walks
 * the robot up and down that list. Configure builds the path and starts the Patrol coroutine,
 * which calls Step and then waits. Step picks the next cell and records a start, a target and a
 * zeroed timer, and Update plays that move out over the following frames. LateUpdate redraws the
 * track once the robot has moved. A path that fails to build is left empty, which DrawTrack and
 * Step treat as nothing to do.
 */
#include "gameplay/board/ShredderBlocker.h"

#include <algorithm>
#include <string>

#include "core/debug/Debugger.h"
#include "engine/effects/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "gameplay/board/BoardConfig.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/BoardFeedback.h"
#include "gameplay/board/Shredder.h"
#include "presentation/audio/AudioSoundList.h"

using ZUDiru::Debugging::Debugger;

// Equal points pass the first test and give one cell. (-1,4) and (-1,2) give (-1,2), (-1,3),
// (-1,4), whichever is named first.
std::vector<engine::Vector2Int> ShredderBlocker::GetCoordinates(engine::Vector2Int point1, engine::Vector2Int point2) {
    std::vector<engine::Vector2Int> cells;
    if (point1.x == point2.x) {
        for (int32_t r = std::min(point1.y, point2.y); r <= std::max(point1.y, point2.y); ++r)
            cells.emplace_back(point1.x, r);
    } else if (point1.y == point2.y) {
        for (int32_t c = std::min(point1.x, point2.x); c <= std::max(point1.x, point2.x); ++c)
            cells.emplace_back(c, point1.y);
    } else {
        Debugger::Error("Points must be aligned either horizontally or vertically.");
    }
    return cells;
}

void ShredderBlocker::Configure(engine::Vector2Int point1, engine::Vector2Int point2) {
    BoardManager* board = BoardManager::Exist() ? BoardManager::Instance() : nullptr;
    // Without a board each lookup answers nullopt, so the other overload reports the first path
    // cell and leaves the path empty.
    ShredderPosition lookup = [board](engine::Vector2Int cell) -> std::optional<engine::Vector3> {
        Shredder* shredder = board ? board->GetShredderAtPos(cell.x, cell.y) : nullptr;
        if (!shredder) return std::nullopt;
        return shredder->transform()->position();
    };
    const BoardConfig& config = BoardConfig::Get();
    Configure(point1, point2, lookup, config.ShredderBlockerMoveDelay(), config.ShredderBlockerMoveDuration());
}

void ShredderBlocker::Configure(engine::Vector2Int point1, engine::Vector2Int point2,
                                const ShredderPosition& shredderPosition, float moveDelay, float moveDuration) {
    // The old patrol must stop before the path changes, or two coroutines would advance the same
    // index.
    if (m_patrol.IsValid()) StopCoroutine(m_patrol);
    m_patrol = {};
    m_patrolling = false;
    m_moveDelay = moveDelay;
    m_moveDuration = moveDuration;
    m_index = 0;
    m_isForward = true;
    m_currentCoordinates = point1;
    m_coordinates = GetCoordinates(point1, point2);
    m_path.clear();
    for (engine::Vector2Int cell : m_coordinates) {
        std::optional<engine::Vector3> at = shredderPosition ? shredderPosition(cell) : std::nullopt;
        if (!at) {
            Debugger::Error("Blocker path cell (" + std::to_string(cell.x) + "," + std::to_string(cell.y) +
                            ") has no shredder");
            // One missing shredder rejects the whole path, keeping cells and positions the same
            // length; Step uses one index for both.
            m_coordinates.clear();
            m_path.clear();
            return;
        }
        m_path.push_back(*at);
    }
    if (m_coordinates.empty()) return;
    // The patrol counts from the path's lower end, so the robot starts there
    // whichever way point the level names first.
    m_currentCoordinates = m_coordinates.front();
    transform()->SetPosition(m_path.front());
    DrawTrack();
    // A one-cell path has nowhere to go: the robot guards that cell.
    if (m_coordinates.size() < 2) return;
    m_patrolling = true;
    m_patrol = StartCoroutine(Patrol());
}

engine::Task ShredderBlocker::Patrol() {
    while (true) {
        Step();
        co_await engine::WaitForSeconds(m_moveDelay);
    }
}

// With three cells the index runs 0, 1, 2, 1, 0, 1: the direction flips on arrival at an end, so
// no end is visited twice in a row.
void ShredderBlocker::Step() {
    const int32_t last = static_cast<int32_t>(m_coordinates.size()) - 1;
    if (last < 1) return;
    BoardFeedback::Sound(&VLAudio::AudioSoundList::shredderBlocker, BoardFeedback::CHANNEL_ROBOT);
    if (m_isForward && m_index < last) {
        ++m_index;
        if (m_index == last) m_isForward = false;
    } else {
        --m_index;
        m_isForward = m_index == 0;
        if (m_index < 0) m_index = 0;
    }
    // The cell changes as the move begins, so Coordinates() already names the destination while
    // the robot is still travelling.
    m_currentCoordinates = m_coordinates[m_index];
    // Starting from the actual position avoids a jump if the previous move has not finished.
    m_moveFrom = transform()->position();
    m_moveTo = m_path[m_index];
    m_moveElapsed = 0.0f;
    m_moving = true;
}

void ShredderBlocker::Update() {
    if (!m_moving) return;
    m_moveElapsed += engine::Time::deltaTime();
    // A duration of zero or less lands on the target in one frame and avoids the division.
    float t = m_moveDuration > 0.0f ? std::min(1.0f, m_moveElapsed / m_moveDuration) : 1.0f;
    transform()->SetPosition(engine::Vector3::Lerp(m_moveFrom, m_moveTo, t));
    if (t >= 1.0f) m_moving = false;
}

void ShredderBlocker::LateUpdate() { DrawTrack(); }

void ShredderBlocker::DrawTrack() {
    engine::LineRenderer* line = m_lineRenderer.get();
    if (!line || m_path.empty()) return;
    // The track stays fixed along the rim while the robot (its parent) moves:
    // its points are taken as if the line stood at the robot's origin.
    engine::Transform* t = line->transform();
    const engine::Vector3 keep = t->localPosition();
    t->SetLocalPosition(engine::Vector3::zero());
    if (line->useWorldSpace) {
        line->SetPositions({m_path.front(), m_path.back()});
    } else {
        line->SetPositions({t->InverseTransformPoint(m_path.front()), t->InverseTransformPoint(m_path.back())});
    }
    // The offset goes back before the markers are placed; they are children of the line and would
    // be shifted by it otherwise.
    t->SetLocalPosition(keep);
    if (t->childCount() > 0) t->GetChild(0)->SetPosition(m_path.front());
    if (t->childCount() > 1) t->GetChild(1)->SetPosition(m_path.back());
}
