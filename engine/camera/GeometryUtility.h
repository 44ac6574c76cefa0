#pragma once

#include <array>

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"
#include "engine/math/Plane.h"

namespace engine {

class Camera;

// Frustum planes and the box test against them.
class GeometryUtility {
public:
    // Left, right, bottom, top, near, far; normals point into the frustum.
    static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
    // From a world-to-clip matrix (projection x world-to-camera).
    static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& worldToProjection);
    // Whether the box lies at least partly on the inner side of every plane.
    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
};

}  // namespace engine
