#pragma once

#include "engine/math/Math.h"

namespace VLGameplay {

// Operations over 3D vectors. Angles in degrees; every result is a new value.
class Vector3Ext {
public:
    Vector3Ext() = delete;

    // The angle from a to b seen along normal, in (-180, 180]: reversing the
    // normal reverses the sign.
    static float AngleSigned(engine::Vector3 a, engine::Vector3 b, engine::Vector3 normal);
    // point turned by rotation about origin.
    static engine::Vector3 RotateAround(engine::Vector3 point, engine::Vector3 origin, engine::Quaternion rotation);
    static constexpr engine::Vector2 ToVector2(engine::Vector3 v) { return {v.x, v.y}; }
    // Squared distance below 0.000001.
    static constexpr bool Approximately(engine::Vector3 a, engine::Vector3 b) {
        return (a - b).sqrMagnitude() < 0.000001f;
    }
    static constexpr bool NotApproximately(engine::Vector3 a, engine::Vector3 b) { return !Approximately(a, b); }
};

}  // namespace VLGameplay
