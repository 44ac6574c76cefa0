#pragma once

#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace engine {

// An infinite plane: the points p with Dot(normal, p) + distance = 0. The
// normal is unit length (zero when built from a zero normal or a degenerate
// triangle; such a plane has no side and no ray meets it).
struct Plane {
    Vector3 normal;
    float distance = 0.0f;

    constexpr Plane() = default;
    Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    Plane(Vector3 inNormal, Vector3 inPoint)
        : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    // Through three points; the normal follows the left-hand rule of a, b, c.
    Plane(Vector3 a, Vector3 b, Vector3 c) : Plane(Vector3::Cross(b - a, c - a), a) {}

    void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint) { *this = Plane(inNormal, inPoint); }
    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    // True on the side the normal points to.
    bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(Vector3 a, Vector3 b) const { return GetSide(a) == GetSide(b); }
    Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }
    Plane flipped() const {
        Plane p;
        p.normal = -normal;
        p.distance = -distance;
        return p;
    }
    void Flip() { *this = flipped(); }
    void Translate(Vector3 translation) { distance += Vector3::Dot(normal, translation); }

    // Whether the ray meets the plane in front of its origin; enter is the
    // distance along the ray (negative when the plane lies behind, 0 when the
    // ray runs parallel to it).
    bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
