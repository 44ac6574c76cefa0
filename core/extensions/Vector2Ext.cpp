/*
 * Snaps 2D vectors to a grid, measures signed angles and rotates, with no shared state. Snapping
 * handles each coordinate alone; the angle takes its size from the dot product and its sign from
 * the cross product.
 */
#include "core/extensions/Vector2Ext.h"

#include <algorithm>
#include <cmath>

#include "core/extensions/ExtMath.h"

namespace VLGameplay {

namespace {
float SnapOne(float value, float step) {
    // fmod by 0 is NaN: such a step has no multiples to snap to.
    if (step == 0.0f || std::isnan(step)) return value;
    // The remainder shares value's sign: with a step of 2, 7.5 gives 6 and -7.5 gives -6.
    return value - std::fmod(value, step);
}
}  // namespace

engine::Vector2 Vector2Ext::Snap(engine::Vector2 v, float snapX, float snapY) {
    if (snapY == -1.0f) snapY = snapX;
    return {SnapOne(v.x, snapX), SnapOne(v.y, snapY)};
}

float Vector2Ext::AngleSigned(engine::Vector2 a, engine::Vector2 b) {
    const float denominator = static_cast<float>(std::sqrt(static_cast<double>(a.sqrMagnitude() * b.sqrMagnitude())));
    float angle = 0.0f;
    // The negated test lets a NaN length through, so bad input yields NaN instead of 0.
    if (!(denominator < ExtMath::kEpsilonNormalSqrt)) {
        // Rounding can push the quotient just past 1, where acos returns NaN.
        const float cosine = std::clamp(engine::Vector2::Dot(a, b) / denominator, -1.0f, 1.0f);
        angle = static_cast<float>(std::acos(static_cast<double>(cosine))) * ExtMath::kRad2Deg;
    }
    const float cross = a.x * b.y - a.y * b.x;
    return cross < 0.0f ? -angle : angle;
}

engine::Vector2 Vector2Ext::Rotate(engine::Vector2 v, float degree) {
    const float radians = degree * ExtMath::kDeg2Rad;
    const float s = static_cast<float>(std::sin(static_cast<double>(radians)));
    const float c = static_cast<float>(std::cos(static_cast<double>(radians)));
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace VLGameplay
