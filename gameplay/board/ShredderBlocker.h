#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Vector2Int.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"

namespace engine {
class LineRenderer;
}

// A blocker robot patrolling back and forth along a stretch of the rim, from
// shredder to shredder. A plank arriving at the shredder the robot stands in
// front of (or is stepping to) bounces back.
class ShredderBlocker : public engine::Behaviour {
public:
    // The physics layer of the robot's collider (mask 512).
    static constexpr int32_t LAYER = 9;  // BoardLayers::SHREDDER_BLOCKER

    // World position of the shredder at a rim position; none when there is no shredder.
    using ShredderPosition = std::function<std::optional<engine::Vector3>(engine::Vector2Int)>;

    // The path between two rim positions on one line, in increasing order of
    // the coordinate that varies; empty (with an error line) when the points
    // are not aligned.
    static std::vector<engine::Vector2Int> GetCoordinates(engine::Vector2Int point1, engine::Vector2Int point2);

    // Builds the path between the two way points over the board's shredders,
    // places the robot at the path's first cell and starts the patrol, with
    // the board's robot timings.
    void Configure(engine::Vector2Int point1, engine::Vector2Int point2);
    // The same over a given shredder lookup and timings.
    void Configure(engine::Vector2Int point1, engine::Vector2Int point2, const ShredderPosition& shredderPosition,
                   float moveDelay, float moveDuration);

    // The line renderer of the track; its first two children are the end markers.
    void SetLineRenderer(engine::Handle<engine::LineRenderer> lineRenderer) { m_lineRenderer = std::move(lineRenderer); }

    // The rim cell the robot stands in front of, or is stepping to.
    engine::Vector2Int Coordinates() const { return m_currentCoordinates; }
    const std::vector<engine::Vector2Int>& PathCoordinates() const { return m_coordinates; }
    const std::vector<engine::Vector3>& Path() const { return m_path; }
    int32_t Index() const { return m_index; }
    bool IsForward() const { return m_isForward; }
    bool IsPatrolling() const { return m_patrolling; }

protected:
    void Update() override;
    void LateUpdate() override;

private:
    engine::Task Patrol();
    void Step();
    void DrawTrack();

    engine::Handle<engine::LineRenderer> m_lineRenderer;
    std::vector<engine::Vector2Int> m_coordinates;
    std::vector<engine::Vector3> m_path;
    int32_t m_index = 0;
    bool m_isForward = true;
    bool m_patrolling = false;
    engine::Vector2Int m_currentCoordinates;
    float m_moveDelay = 1.0f;
    float m_moveDuration = 0.2f;
    engine::Coroutine m_patrol;
    // The step under way.
    engine::Vector3 m_moveFrom;
    engine::Vector3 m_moveTo;
    float m_moveElapsed = 0.0f;
    bool m_moving = false;
};
