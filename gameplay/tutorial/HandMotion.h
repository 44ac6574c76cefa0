#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Look {
class ShapeGraphic;
}

// The tutorial hand's loop, on real time so a paused game still shows it:
// a tap presses down on the point and lifts again; a swipe rests on the
// point, drags a short way along its direction, fades and starts over. The hand graphic is a
// child whose local position this moves.
class HandMotion : public engine::Behaviour {
public:
    enum class Kind { Tap, Swipe };
    static constexpr float TAP_PERIOD = 1.1f;
    static constexpr float SWIPE_PERIOD = 1.6f;
    // The drag without a cell size given: under a board cell on the phone layout.
    static constexpr float SWIPE_LENGTH = 120.0f;
    // The drag as a share of the board cell, so the fingertip stays on or at the edge of its plank.
    static constexpr float SWIPE_CELL_SHARE = 0.6f;
    // The share of the loop the fingertip rests on the point before dragging.
    static constexpr float SWIPE_REST = 0.35f;

    HandMotion() = default;
    HandMotion(const HandMotion&) = default;

    void Setup(Kind kind, engine::Handle<Look::ShapeGraphic> hand);
    // The swipe's direction in degrees, counter-clockwise from the right.
    void SetDirection(float degrees) { m_direction = degrees; }
    float Direction() const { return m_direction; }
    // The board cell's size in the hand's units: the drag is a share of it.
    void SetCellSize(float size) { m_length = size > 0.0f ? size * SWIPE_CELL_SHARE : SWIPE_LENGTH; }
    float Length() const { return m_length; }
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
    float m_length = SWIPE_LENGTH;
    float m_time = 0.0f;
};
