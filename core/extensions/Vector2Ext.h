#pragma once

#include "engine/math/Math.h"

namespace VLGameplay {

// Operations over 2D vectors. Angles in degrees; every result is a new value.
class Vector2Ext {
public:
    Vector2Ext() = delete;

    // Each coordinate moved toward zero to a multiple of its step (the
    // remainder keeps the dividend's sign). A second step of exactly -1 means
    // the first. A step of 0 (or not a number) leaves its coordinate as it is.
    static engine::Vector2 Snap(engine::Vector2 v, float snapX, float snapY = -1.0f);
    // The angle from a to b, negative when b lies clockwise of a; 0 when
    // either vector is (nearly) zero.
    static float AngleSigned(engine::Vector2 a, engine::Vector2 b);
    static constexpr engine::Vector2 LeftNormal(engine::Vector2 v) { return {-v.y, v.x}; }
    static constexpr engine::Vector2 RightNormal(engine::Vector2 v) { return {v.y, -v.x}; }
    // Counter-clockwise.
    static engine::Vector2 Rotate(engine::Vector2 v, float degree);
    // Kept for callers that name it: the vector itself, still 2D.
    static constexpr engine::Vector2 ToVector3(engine::Vector2 v) { return v; }
};

}  // namespace VLGameplay
