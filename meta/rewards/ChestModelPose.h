#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

// Poses the chest model from what its animator plays: the drop-in intro, the
// knocking lid, the opening (a squash, then the lid flung back over a golden
// glow) and the shrinking outro. The animator keeps the time and sends the
// events; this gives the states their look.
class ChestModelPose : public engine::Behaviour {
public:
    struct Parts {
        engine::Handle<engine::Transform> model;  // body and lid, scaled and moved as one
        engine::Handle<engine::Transform> lid;    // turns about its hinge (local x)
        engine::Handle<engine::Transform> glow;   // shown once the lid is up
    };

    ChestModelPose() = default;
    ChestModelPose(const ChestModelPose&) = default;

    void SetParts(Parts parts) { m_parts = parts; }
    void SetAnimator(engine::Handle<engine::Animator> animator) { m_animator = animator; }

    // The lid's opening angle in degrees (0 closed), for tests and effects.
    float LidAngle() const { return m_lidAngle; }

protected:
    void LateUpdate() override;

private:
    Parts m_parts;
    engine::Handle<engine::Animator> m_animator;
    float m_lidAngle = 0.0f;
    bool m_open = false;
};
