/*
 * Converts between a grid's own two axes and the scene plane it lies in, choosing the mapping by
 * plane. The two position functions undo each other for points on the plane: with XZ, (2, 3)
 * becomes (2, 0, 3), which maps back to (2, 3, 0).
 */
#include "core/grid/GridAxisSwitcher.h"

namespace VLGrid {

engine::Vector3 GridAxisSwitcher::GetSwitchedAxisPos(AxisCombination axis, engine::Vector2 p) {
    switch (axis) {
        case AxisCombination::XY: return {p.x, p.y, 0.0f};
        case AxisCombination::XZ: return {p.x, 0.0f, p.y};
        case AxisCombination::YZ: return {0.0f, p.x, p.y};
    }
    // Reached when the value is none of the named planes, which a cast from a number in the layout
    // asset can produce.
    return engine::Vector3::zero();
}

engine::Vector3 GridAxisSwitcher::GetSwitchedInputPos(AxisCombination axis, engine::Vector3 p) {
    switch (axis) {
        case AxisCombination::XY: return {p.x, p.y, 0.0f};
        case AxisCombination::XZ: return {p.x, p.z, 0.0f};
        case AxisCombination::YZ: return {p.y, p.z, 0.0f};
    }
    return engine::Vector3::zero();
}

// The constant comes to 90 degrees; XZ applies it about x, which brings the collider's y axis onto
// the z axis.
engine::Quaternion GridAxisSwitcher::GetColliderRotation(AxisCombination axis) {
    // A quarter turn (pi/2 radians); the engine's Euler conversion takes degrees.
    constexpr float quarterTurn = 1.5707964f * engine::Mathf::Rad2Deg;
    switch (axis) {
        case AxisCombination::XY: return engine::Quaternion::Euler(0.0f, 0.0f, 0.0f);
        case AxisCombination::XZ: return engine::Quaternion::Euler(quarterTurn, 0.0f, 0.0f);
        case AxisCombination::YZ: return engine::Quaternion::Euler(0.0f, quarterTurn, 0.0f);
    }
    return engine::Quaternion::identity();
}

}  // namespace VLGrid
