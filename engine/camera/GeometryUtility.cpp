/*
 * Turns a camera's combined projection and view matrix into six world-space planes, then tests
 * axis-aligned boxes against them. The planes can be computed once and reused for many boxes, as
 * long as the camera does not change in between.
 */
#include "engine/camera/GeometryUtility.h"

#include <cmath>

#include "engine/camera/Camera.h"

namespace engine {

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
    return CalculateFrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix());
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
    auto row = [&m](int r) { return std::array<float, 4>{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
    auto combine = [](const std::array<float, 4>& a, const std::array<float, 4>& b, float sign) {
        Vector3 n{a[0] + sign * b[0], a[1] + sign * b[1], a[2] + sign * b[2]};
        float d = a[3] + sign * b[3];
        float len = n.magnitude();
        Plane p;
        if (len > 0.0f) {
            p.normal = n / len;
            p.distance = d / len;
        }
        return p;
    };
    const auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is inside when -w <= x <= w, and likewise for y and z, so each plane is the w row
    // plus or minus another row. With an identity matrix the first is (1, 0, 0) with distance 1,
    // which means x >= -1.
    return {combine(r3, r0, 1.0f), combine(r3, r0, -1.0f), combine(r3, r1, 1.0f),
            combine(r3, r1, -1.0f), combine(r3, r2, 1.0f), combine(r3, r2, -1.0f)};
}

bool GeometryUtility::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
    for (const Plane& p : planes) {
        // The box corner furthest along the normal.
        float reach = std::fabs(p.normal.x) * bounds.extents.x + std::fabs(p.normal.y) * bounds.extents.y +
                      std::fabs(p.normal.z) * bounds.extents.z;
        // Rejects only a box wholly behind one plane: a centre at -2 with reach 3 stays, with
        // reach 1 it goes. A box near a frustum corner can pass while lying outside.
        if (p.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
