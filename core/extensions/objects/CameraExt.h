#pragma once

#include <array>
#include <cstdint>

#include "engine/camera/Camera.h"
#include "engine/math/Bounds.h"
#include "engine/math/Math.h"
#include "engine/math/Plane.h"

namespace VLGameplay {

// Visibility tests of boxes against a camera's view.
class CameraExt {
public:
    CameraExt() = delete;

    // The last frustum computed, shared by every camera. It is recomputed
    // when the camera's position, view direction or field of view, or the
    // screen's size, differ from the ones it was made with; also when the
    // camera's up direction (a roll) or its projection (aspect, clip planes,
    // orthographic size) differ, which would otherwise leave stale planes.
    struct FrustumCache {
        std::array<engine::Plane, 6> camPlanes{};
        engine::Vector3 camPos;
        engine::Vector3 camForward;
        float fov = 0.0f;
        float screenW = 0.0f;
        float screenH = 0.0f;
        engine::Vector3 camUp;
        engine::Matrix4x4 projection;
        bool computed = false;
        int32_t computations = 0;
    };

    // Whether the box meets the camera's view frustum, through the cache. False without a camera.
    static bool BoundsInView(const engine::Camera* camera, const engine::Bounds& bounds);
    // With a fresh frustum: whether a small box (0.05 a side) about any of the
    // box's eight corners meets it.
    static bool BoundsPartiallyInView(const engine::Camera* camera, const engine::Bounds& bounds);

    static const FrustumCache& cache();
    // Back to the zeroed cache of a fresh process.
    static void ResetCacheForTests();
};

}  // namespace VLGameplay
