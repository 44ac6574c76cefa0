/*
 * Provides scalar helpers, vectors, quaternions and column-major 4x4 matrices, with no shared
 * state. Angles are degrees at the interface and radians inside. Degenerate input such as a zero
 * axis or a flat projection mostly falls back to zero or identity, and several functions detect a
 * missing direction by testing for the zero vector that normalized returns. Products apply their
 * right-hand factor first, for quaternions and matrices alike, and Euler, eulerAngles and TRS rely
 * on that order.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace engine {

namespace Mathf {
// NaN fails both comparisons and passes through unchanged.
float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for descending ranges too: from 20 to 10, the value 15 gives -5 / -10 = 0.5. Equal ends
// give 0 instead of a division by zero.
float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }
bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 at 1000, and the fixed term takes
    // over near zero, where a relative one would vanish.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
// floor wraps negative values upwards: t = -1 with length 3 gives -1 + 3 = 2. The clamp catches
// rounding just outside the range. length must not be zero.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target prevents overshoot and jitter around it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Zero counts as positive, so the result is never 0.
float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
float Round(float value) { return std::nearbyint(value); }
namespace {
// Converting a double outside the int32_t range is undefined behaviour, so the limits are tested
// first. They are exact in double, while float cannot hold 2147483647.
int32_t Saturate(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
}  // namespace
// nearbyint rounds halves to even in the default rounding mode, which nothing here changes.
int32_t RoundToInt(float value) { return Saturate(std::nearbyint(static_cast<double>(value))); }
// Rounds towards minus infinity, where a plain cast goes towards zero: -1.5 gives -2, and
// CeilToInt gives -1.
int32_t FloorToInt(float value) { return Saturate(std::floor(static_cast<double>(value))); }
int32_t CeilToInt(float value) { return Saturate(std::ceil(static_cast<double>(value))); }
}  // namespace Mathf

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vector2 Vector2::normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}
float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vector3 Vector3::normalized() const {
    float m = magnitude();
    // Too short a vector has no dependable direction and becomes exactly zero, which callers such
    // as AngleAxis and LookRotation test for.
    return m > 1e-5f ? *this / m : zero();
}
float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    // The zero test matters when maxDistanceDelta is negative: the first test then fails even at
    // the target, and d / dist would divide by zero.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}
float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the ratio slightly past 1, for which acos returns NaN.
    float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    float sqr = Dot(onNormal, onNormal);
    if (sqr < Mathf::Epsilon) return zero();
    // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) onto (2, 0, 0)
    // gives 6 / 4 = 1.5 and so (3, 0, 0).
    return onNormal * (Dot(vector, onNormal) / sqr);
}

// A zero planeNormal projects to zero, so the vector comes back unchanged.
Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) { return vector - Project(vector, planeNormal); }

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal = normal.normalized();
    if (normal.sqrMagnitude() == 0.0f) normal = forward();
    // Removes the part of the tangent along the normal, leaving what is square to it.
    Vector3 t = tangent - normal * Dot(normal, tangent);
    // The tangent was zero or parallel to the normal, so any perpendicular will do. A normal along
    // right defeats the first cross product, but cannot also lie along up.
    if (t.sqrMagnitude() < 1e-10f) {
        t = Cross(normal, right());
        if (t.sqrMagnitude() < 1e-10f) t = Cross(normal, up());
    }
    tangent = t.normalized();
}

// The product a * b turns by b first and then by a; swapping the operands generally gives another
// rotation.
Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
    // v' = v + 2w(u x v) + 2u x (u x v), u = (x, y, z)
    Vector3 u{q.x, q.y, q.z};
    // This short form holds for a unit q only, and q is not normalized here.
    Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

// For unit quaternions this accepts differences up to about 0.16 degrees. q and -q compare unequal
// although they turn vectors alike, because their dot product is -1.
bool operator==(Quaternion a, Quaternion b) { return Quaternion::Dot(a, b) > 0.999999f; }

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    // A quaternion stores half the angle: 90 degrees about y gives (0, 0.7071, 0, 0.7071).
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Turns about z first, then x, then y. eulerAngles takes rotations apart in the same order, so
    // the two must change together.
    return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::Inverse(Quaternion q) {
    float n = Dot(q, q);
    if (n <= 0.0f) return identity();
    // Dividing by the squared length inverts non-unit quaternions too: (0, 0, 0, 2) gives w = 2 /
    // 4 = 0.5.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float n = std::sqrt(Dot(q, q));
    if (n < 1e-12f) return identity();
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the absolute value picks the smaller angle, at most 180
    // degrees.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // acos is very steep near 1 and would turn rounding noise into a visible angle, so nearly
    // equal rotations report 0.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosTheta = Dot(a, b);
    if (cosTheta < 0.0f) {
        // Negating b leaves its rotation as it is but makes the path the shorter of the two arcs.
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // sinTheta approaches zero here and the weights would lose precision, while a straight blend
    // is practically the same over so small an arc.
    if (cosTheta > 0.9995f) return LerpUnclamped(a, b, t);
    float theta = std::acos(std::min(cosTheta, 1.0f));
    float sinTheta = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    // The straight blend cuts inside the unit sphere, so it is scaled back out. The turn therefore
    // does not run at an even speed, unlike SlerpUnclamped.
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

namespace {
// The rotation whose local axes are the orthonormal columns r, u, f.
Quaternion FromAxes(Vector3 r, Vector3 u, Vector3 f) {
    float m00 = r.x, m10 = r.y, m20 = r.z;
    float m01 = u.x, m11 = u.y, m21 = u.z;
    float m02 = f.x, m12 = f.y, m22 = f.z;
    // The trace equals 4w² - 1. Each branch below solves first for a component known to be large
    // enough, so that s, four times that component, is a sound divisor.
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        // Half a turn about y has a diagonal of -1, 1, -1 and arrives here: s = 4, giving (0, 1,
        // 0, 0).
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}
}  // namespace

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite: half a turn about any axis square to a.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle), and with 1 + cos(angle) it is proportional to the
    // half-angle quaternion, so no trigonometry is needed. Both parts vanish for opposite vectors,
    // which is why those were handled above.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(upwards, f);
    // With upwards zero or along f there is no right axis to derive, so upwards is ignored and the
    // shortest turn is used.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
    r = r.normalized();
    // Rebuilt from f and r because upwards need not be square to forward; the result is already of
    // unit length.
    Vector3 u = Vector3::Cross(f, r);
    return FromAxes(r, u, f);
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = Normalize(*this);
    // Rotation matrix terms; R = Ry * Rx * Rz.
    float r02 = 2.0f * (q.x * q.z + q.w * q.y);
    float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float r12 = 2.0f * (q.y * q.z - q.w * q.x);
    float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float r20 = 2.0f * (q.x * q.z - q.w * q.y);
    // r12 is -sin(x). Rounding could carry it past 1, which asin cannot take.
    float sx = Mathf::Clamp(-r12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // The four terms used here all carry a factor cos(x), so close to 90 degrees atan2 would be
    // fed little but noise.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Gimbal lock: put the whole turn about y.
        ey = std::atan2(-r20, r00);
        ez = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0.0f) d += 360.0f;
        // Adding 360 to a tiny negative such as -1e-6 rounds to exactly 360 in float, which this
        // brings back to 0. An ordinary -90 simply becomes 270.
        if (d >= 360.0f) d -= 360.0f;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // Column by column, the four rows side by side (the compiler makes one
    // vector of them); the sums run in the same order as row times column.
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        const float* bc = &b.m[col * 4];
        float out[4];
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            s += a.m[row] * bc[0];
            s += a.m[4 + row] * bc[1];
            s += a.m[8 + row] * bc[2];
            s += a.m[12 + row] * bc[3];
            out[row] = s;
        }
        for (int row = 0; row < 4; ++row) r.m[col * 4 + row] = out[row];
    }
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    // Only the last column is written, so this counts on a default Matrix4x4 being the identity,
    // as Rotate, Scale and Ortho do.
    Matrix4x4 r;
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    // The terms below hold for unit quaternions only; a zero one becomes the identity here.
    q = Quaternion::Normalize(q);
    Matrix4x4 r;
    r(0, 0) = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    r(0, 1) = 2.0f * (q.x * q.y - q.w * q.z);
    r(0, 2) = 2.0f * (q.x * q.z + q.w * q.y);
    r(1, 0) = 2.0f * (q.x * q.y + q.w * q.z);
    r(1, 1) = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    r(1, 2) = 2.0f * (q.y * q.z - q.w * q.x);
    r(2, 0) = 2.0f * (q.x * q.z - q.w * q.y);
    r(2, 1) = 2.0f * (q.y * q.z + q.w * q.x);
    r(2, 2) = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    return r;
}

// Translate(t) * Rotate(q) * Scale(s), built at once: the rotation's columns
// scaled, the translation in the last column.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    const float scale[3] = {s.x, s.y, s.z};
    // Columns are scaled, not rows, because scale acts along the local axes before the rotation.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) r(row, col) *= scale[col];
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    float tanHalf = std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    // These cases would divide by zero or spread NaN through the matrix, a field of view of 0
    // among them.
    if (!std::isfinite(tanHalf) || tanHalf == 0.0f || aspect == 0.0f || zNear == zFar || !std::isfinite(aspect))
        return identity();
    float cot = 1.0f / tanHalf;
    Matrix4x4 r;
    // Element (3, 3) is never assigned below and has to be 0, so that w comes out as -z.
    for (float& v : r.m) v = 0.0f;
    r(0, 0) = cot / aspect;
    r(1, 1) = cot;
    // Maps view depth -zNear to -1 and -zFar to 1 after the divide by w. With planes at 1 and 3
    // the terms are -2 and -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
    r(2, 2) = -(zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    if (left == right || bottom == top || zNear == zFar) return identity();
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    // Shifts the range to be centred on 0: left 0 and right 10 give scale 0.2 and offset -1, so 0
    // maps to -1 and 10 to 1.
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    return r;
}

namespace {
// Cofactor expansion of a column-major 4x4 matrix; inv receives the adjugate.
float Adjugate(const float* a, float* inv) {
    // The cofactors are stored already transposed, so the caller only has to divide by the
    // determinant.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The adjugate's first row times the matrix's first column is the determinant, so one pass
    // serves both inverse and determinant.
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}
}  // namespace

float Matrix4x4::determinant() const {
    float inv[16];
    return Adjugate(m, inv);
}

Matrix4x4 Matrix4x4::inverse() const {
    float inv[16];
    float det = Adjugate(m, inv);
    Matrix4x4 r;
    // A singular matrix (zero scale) inverts to zero, as the scene objects do.
    if (std::fabs(det) < 1e-30f) {
        for (float& v : r.m) v = 0.0f;
        return r;
    }
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * invDet;
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Matrix4x4& a = *this;
    float x = a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3);
    float y = a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3);
    float z = a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3);
    float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    // A point with w = 0 has no finite image, so it is returned undivided.
    if (w == 0.0f) return {x, y, z};
    return {x / w, y / w, z / w};
}

// Skips the last row and the divide, so it matches MultiplyPoint only when that row is (0, 0, 0,
// 1), as TRS builds it. Projections need MultiplyPoint.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out the translation column, since a direction has no position; scale still changes its
// length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

namespace {
// printf functions ignore surplus arguments, so one helper serves formats with two, three or four
// numbers. snprintf cuts off text that would outgrow the buffer.
std::string Format(const char* fmt, float a, float b, float c = 0.0f, float d = 0.0f) {
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
    return buf;
}
}  // namespace

std::string ToString(Vector2 v) { return Format("(%.2f, %.2f)", v.x, v.y); }
std::string ToString(Vector3 v) { return Format("(%.2f, %.2f, %.2f)", v.x, v.y, v.z); }
std::string ToString(Quaternion q) { return Format("(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w); }
std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << ToString(v); }
std::ostream& operator<<(std::ostream& os, Vector3 v) { return os << ToString(v); }
std::ostream& operator<<(std::ostream& os, Quaternion q) { return os << ToString(q); }

}  // namespace engine
