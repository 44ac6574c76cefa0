#pragma once

#include "core/utils/BaseBehaviour.h"
#include "engine/math/Math.h"

namespace VLLevels {

// Marks the root of one scene of a scenario. When its object becomes active
// (normally when its scene has loaded) and a scene handler exists, the root
// turns to the handler's next direction (when the handler uses orientation),
// moves its start point onto the handler's next position and registers, which
// hands its end point and exit direction on to the next root.
//
// The three offsets are authored in the root's local frame.
class SceneRoot : public ZUDiru::Utils::BaseBehaviour {
public:
    SceneRoot() = default;
    SceneRoot(const SceneRoot&) = default;

    // The offsets turned by the root's world rotation (not translated).
    engine::Vector3 EndPoint() const;
    engine::Vector3 StartPoint() const;
    engine::Vector3 EndPointForward() const;

    // Authoring: the root's world position plus the unturned offset; setting
    // one stores the given world point minus the root's position.
    engine::Vector3 EndPointEditor() const;
    void SetEndPointEditor(engine::Vector3 worldPoint);
    engine::Vector3 StartPointEditor() const;
    void SetStartPointEditor(engine::Vector3 worldPoint);
    engine::Vector3 EndPointForwardEditor() const { return m_endPointForward; }
    void SetEndPointForwardEditor(engine::Vector3 forward) { m_endPointForward = forward; }

    void SetEndPoint(engine::Vector3 offset) { m_endPosition = offset; }
    void SetStartPoint(engine::Vector3 offset) { m_startPosition = offset; }
    void SetEndPointForward(engine::Vector3 forward) { m_endPointForward = forward; }

    // The rotation whose forward is the given direction, with the world's up
    // kept up where it can be; a zero direction gives the default facing.
    static engine::Quaternion LookRotation(engine::Vector3 forward);

protected:
    void OnEnable() override;

private:
    engine::Vector3 m_endPosition;
    engine::Vector3 m_startPosition;
    engine::Vector3 m_endPointForward = engine::Vector3::forward();
};

}  // namespace VLLevels
