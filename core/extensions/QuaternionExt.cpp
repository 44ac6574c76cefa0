/*
 * Compares orientations by the dot product of their quaternions.
 */
#include "core/extensions/QuaternionExt.h"

#include <cmath>

namespace VLGameplay {

bool QuaternionExt::SameOrientation(engine::Quaternion q1, engine::Quaternion q2) {
    const float dot = engine::Quaternion::Dot(q1, q2);
    // For unit quaternions this allows about 0.16 degrees between them.
    return std::fabs(static_cast<double>(dot)) > static_cast<double>(0.999999f);
}

}  // namespace VLGameplay
