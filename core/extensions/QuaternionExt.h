#pragma once

#include "engine/math/Math.h"

namespace VLGameplay {

// Orientation comparisons: q and -q are the same orientation.
class QuaternionExt {
public:
    QuaternionExt() = delete;

    static bool SameOrientation(engine::Quaternion q1, engine::Quaternion q2);
    static bool DifferentOrientation(engine::Quaternion q1, engine::Quaternion q2) { return !SameOrientation(q1, q2); }
};

}  // namespace VLGameplay
