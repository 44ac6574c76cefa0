/*
 * Implements Vector4 length, clamped interpolation and the full 4x4 matrix product.
 */
#include "engine/math/Vector4.h"

#include <cmath>

namespace engine {

float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector4 Vector4::normalized() const {
    float m = magnitude();
    // Lengths up to 1e-5 give zero, as does a NaN length, because the comparison fails.
    return m > 1e-5f ? *this / m : zero();
}

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
}

// Treats v as a column: w = 1 adds the translation column, w = 0 ignores it. No divide by w
// follows.
Vector4 operator*(const Matrix4x4& m, Vector4 v) {
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z + m(0, 3) * v.w,
            m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z + m(1, 3) * v.w,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z + m(2, 3) * v.w,
            m(3, 0) * v.x + m(3, 1) * v.y + m(3, 2) * v.z + m(3, 3) * v.w};
}

}  // namespace engine
