/*
 * Tests boxes against a camera's view frustum in two ways. The whole-box test reads the camera's
 * current state, compares it with the key held in one process-wide cache, and rebuilds the planes
 * only on a difference. The corner test neither reads nor updates that cache.
 */
#include "core/extensions/objects/CameraExt.h"

#include "engine/camera/GeometryUtility.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Transform.h"

namespace VLGameplay {

namespace {

CameraExt::FrustumCache& Cache() {
    static CameraExt::FrustumCache cache;
    return cache;
}

// Exact comparison, element by element: the smallest change in the projection counts as a
// difference, and a NaN element never matches, which forces a rebuild.
bool SameMatrix(const engine::Matrix4x4& a, const engine::Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

}  // namespace

const CameraExt::FrustumCache& CameraExt::cache() { return Cache(); }

// Assigns in place, so references handed out earlier by cache() stay valid and show the reset
// values.
void CameraExt::ResetCacheForTests() { Cache() = FrustumCache{}; }

bool CameraExt::BoundsInView(const engine::Camera* camera, const engine::Bounds& bounds) {
    if (!camera || !camera->transform()) return false;
    FrustumCache& c = Cache();
    const engine::Transform* t = camera->transform();
    const engine::Vector3 position = t->position();
    const engine::Vector3 forward = t->forward();
    const engine::Vector3 up = t->up();
    const float fov = camera->fieldOfView();
    const float screenW = static_cast<float>(engine::Screen::width());
    const float screenH = static_cast<float>(engine::Screen::height());
    const engine::Matrix4x4 projection = camera->projectionMatrix();
    // The computed flag covers the first call, when a zeroed key could match a real camera while
    // the planes are still unset.
    const bool stale = !c.computed || position != c.camPos || forward != c.camForward || up != c.camUp ||
                       screenW != c.screenW || screenH != c.screenH || fov != c.fov ||
                       !SameMatrix(projection, c.projection);
    if (stale) {
        // Key and planes are replaced together; a new input to the frustum needs a field here and
        // in the test above, or old planes would be reused.
        c.camPos = position;
        c.camForward = forward;
        c.camUp = up;
        c.fov = fov;
        c.screenW = screenW;
        c.screenH = screenH;
        c.projection = projection;
        c.camPlanes = engine::GeometryUtility::CalculateFrustumPlanes(*camera);
        c.computed = true;
        ++c.computations;
    }
    return engine::GeometryUtility::TestPlanesAABB(c.camPlanes, bounds);
}

// Samples the corners only: a large box that crosses the view with all eight corner boxes outside
// gives false.
bool CameraExt::BoundsPartiallyInView(const engine::Camera* camera, const engine::Bounds& bounds) {
    if (!camera) return false;
    const std::array<engine::Plane, 6> planes = engine::GeometryUtility::CalculateFrustumPlanes(*camera);
    static constexpr float kSigns[8][3] = {{-1, 1, -1}, {1, 1, -1}, {-1, -1, -1}, {1, -1, -1},
                                           {-1, 1, 1},  {1, 1, 1},  {-1, -1, 1},  {1, -1, 1}};
    const engine::Vector3 corner(0.05f, 0.05f, 0.05f);
    const engine::Vector3 e = bounds.extents;
    for (const auto& s : kSigns) {
        const engine::Vector3 at = bounds.center + engine::Vector3(s[0] * e.x, s[1] * e.y, s[2] * e.z);
        if (engine::GeometryUtility::TestPlanesAABB(planes, engine::Bounds(at, corner))) return true;
    }
    return false;
}

}  // namespace VLGameplay
