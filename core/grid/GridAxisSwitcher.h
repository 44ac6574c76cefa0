#pragma once

#include "core/grid/AxisCombination.h"
#include "engine/math/Math.h"

namespace VLGrid {

// Mapping between grid-plane coordinates and 3D local positions.
class GridAxisSwitcher {
public:
    GridAxisSwitcher() = delete;

    // The grid-plane point (a, b) as a 3D point on the plane; origin for an unknown plane.
    static engine::Vector3 GetSwitchedAxisPos(AxisCombination axis, engine::Vector2 position);
    // The grid-plane point of a 3D point (off-plane coordinate dropped), z = 0.
    static engine::Vector3 GetSwitchedInputPos(AxisCombination axis, engine::Vector3 position);
    // Turns a collider lying in the XY plane into the grid's plane.
    static engine::Quaternion GetColliderRotation(AxisCombination axis);
};

}  // namespace VLGrid
