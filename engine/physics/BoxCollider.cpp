/*
 * Answers bounds, containment and ray queries for a box that may be turned and scaled. Containment
 * and rays are brought into local space, where the box is axis aligned around its centre, while
 * bounds go the other way and carry the corners into world space. Without a transform, local space
 * is taken as world space. The ray query relies on the containment test to turn away origins
 * inside the box.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <utility>

#include "engine/scene/Transform.h"

namespace engine {

namespace {

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

float Axis(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

}  // namespace

// Keeps the half extents non-negative; the face comparisons in the queries depend on that.
void BoxCollider::SetSize(Vector3 size) { m_size = Abs(size); }

Bounds BoxCollider::bounds() const {
    const Transform* t = transform();
    if (!t) return Bounds(m_center, m_size);
    Matrix4x4 m = t->localToWorldMatrix();
    Vector3 half = m_size * 0.5f;
    // Starts as a single point of the box, so that growing it takes in nothing outside the shape,
    // such as the world origin.
    Bounds b(m.MultiplyPoint3x4(m_center), Vector3::zero());
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the side on one axis: i = 5 (binary 101) gives +x, -y, +z.
        Vector3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        b.Encapsulate(m.MultiplyPoint3x4(m_center + corner));
    }
    return b;
}

bool BoxCollider::ContainsPoint(Vector3 worldPoint) const {
    const Transform* t = transform();
    Vector3 local = t ? t->worldToLocalMatrix().MultiplyPoint3x4(worldPoint) : worldPoint;
    Vector3 d = Abs(local - m_center);
    Vector3 half = m_size * 0.5f;
    constexpr float kSlack = 1e-5f;
    return d.x <= half.x + kSlack && d.y <= half.y + kSlack && d.z <= half.z + kSlack;
}

bool BoxCollider::IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const {
    if (ray.direction.sqrMagnitude() == 0.0f) return false;
    if (ContainsPoint(ray.origin)) return false;
    const Transform* t = transform();
    Matrix4x4 toLocal = t ? t->worldToLocalMatrix() : Matrix4x4::identity();
    // The ray's parameter stays the world distance: the local direction is
    // not normalised.
    Vector3 o = toLocal.MultiplyPoint3x4(ray.origin) - m_center;
    Vector3 d = toLocal.MultiplyVector(ray.direction);
    Vector3 half = m_size * 0.5f;
    float tMin = 0.0f;
    float tMax = maxDistance;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float oi = Axis(o, i), di = Axis(d, i), hi = Axis(half, i);
        // A ray parallel to these faces never crosses them, and dividing by di would blow up. It
        // misses if it runs outside them; otherwise this axis sets no limit.
        if (std::fabs(di) < 1e-12f) {
            if (oi < -hi || oi > hi) return false;
            continue;
        }
        // With hi = 1, oi = -3, di = 2, the faces are met at 1 and 2, entering through the
        // negative one. With oi = 3, di = -2, they come out as 2 and 1, so the swap makes the
        // positive face the entry.
        float t1 = (-hi - oi) / di;
        float t2 = (hi - oi) / di;
        float sign = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        // The latest entry over the axes is the real one. On a tie, at an edge or corner, the
        // earlier axis keeps the normal.
        if (t1 > tMin) {
            tMin = t1;
            enterAxis = i;
            enterSign = sign;
        }
        if (t2 < tMax) tMax = t2;
        if (tMin > tMax) return false;
    }
    if (enterAxis < 0) return false;
    distance = tMin;
    Vector3 localNormal{enterAxis == 0 ? enterSign : 0.0f, enterAxis == 1 ? enterSign : 0.0f,
                        enterAxis == 2 ? enterSign : 0.0f};
    normal = t ? t->TransformDirection(localNormal).normalized() : localNormal;
    return true;
}

}  // namespace engine
