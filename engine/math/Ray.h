#pragma once

#include "engine/math/Math.h"

namespace engine {

// A half-line: an origin and a unit direction (normalised on construction;
// a zero direction stays zero).
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    constexpr Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
