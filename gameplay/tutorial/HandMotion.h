#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Look {
class ShapeGraphic;
}

// The tutorial hand's loop, on real time so a paused game still shows it:
// a tap presses down on the point and lifts again; a swipe drags from the
// point along its direction, fades and starts over. The hand graphic is a
// child whose local position this moves.
class HandMotion : public engine::Behaviour {
public:
    enum class Kind { Tap, Swipe };
    static constexpr float TAP_PERIOD = 1.1f;
    static constexpr float SWIPE_PERIOD = 1.5f;
    static constexpr float SWIPE_LENGTH = 260.0f;

    HandMotion() = default;
    HandMotion(const HandMotion&) = default;

    void Setup(Kind kind, engine::Handle<Look::ShapeGraphic> hand);
    // The swipe's direction in degrees, counter-clockwise from the right.
    void SetDirection(float degrees) { m_direction = degrees; }
    float Direction() const { return m_direction; }
    Kind GetKind() const { return m_kind; }
    // From the start of the loop.
    void Restart() { m_time = 0.0f; }

protected:
    void OnEnable() override { m_time = 0.0f; }
    void Update() override;

private:
    Kind m_kind = Kind::Tap;
    engine::Handle<Look::ShapeGraphic> m_hand;
    float m_direction = 0.0f;
    float m_time = 0.0f;
};
