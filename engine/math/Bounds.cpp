/*
 * Answers containment, overlap, ray and distance queries on an axis-aligned box stored as centre
 * and half size. The queries work on the min and max corners derived from those, and expect
 * extents that are not negative; otherwise min passes max and Contains fails for every point.
 */
#include "engine/math/Bounds.h"

#include <cmath>
#include <limits>

namespace engine {

void Bounds::SetMinMax(Vector3 lo, Vector3 hi) {
    extents = (hi - lo) * 0.5f;
    center = lo + extents;
}

void Bounds::Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    // Two opposite corners are enough, since the box is aligned to the axes.
    Encapsulate(other.center - other.extents);
    Encapsulate(other.center + other.extents);
}

void Bounds::Expand(float amount) { Expand(Vector3(amount, amount, amount)); }
// A negative amount shrinks the box, and nothing stops the extents from going below zero.
void Bounds::Expand(Vector3 amount) { extents += amount * 0.5f; }

bool Bounds::Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

bool Bounds::IntersectRay(const Ray& ray) const {
    float d = 0.0f;
    return IntersectRay(ray, d);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    distance = 0.0f;
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float dir[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const Vector3 loV = min(), hiV = max();
    const float lo[3] = {loV.x, loV.y, loV.z};
    const float hi[3] = {hiV.x, hiV.y, hiV.z};
    float tNear = 0.0f;
    float tFar = std::numeric_limits<float>::infinity();
    // Slabs: the ray is inside the box between its last entry and first exit.
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this slab never crosses it, so only the origin's place counts;
        // dividing could yield NaN for an origin on a face.
        if (std::fabs(dir[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
            continue;
        }
        float inv = 1.0f / dir[axis];
        float t1 = (lo[axis] - o[axis]) * inv;
        float t2 = (hi[axis] - o[axis]) * inv;
        // A ray heading down the axis meets the hi face first.
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) tNear = t1;
        if (t2 < tFar) tFar = t2;
        if (tNear > tFar) return false;
    }
    // Measured in lengths of ray.direction. On one axis with a box from 2 to 4 and direction 1,
    // origin 0 gives 2; origin 3 gives entry -1, held at 0 by tNear's start.
    distance = tNear;
    return true;
}

Vector3 Bounds::ClosestPoint(Vector3 p) const { return Vector3::Max(min(), Vector3::Min(max(), p)); }

float Bounds::SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

}  // namespace engine
