#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/scene/Handle.h"
#include "engine/scene/LayerMask.h"

namespace engine {

class Collider;
class Transform;

struct RaycastHit {
    Handle<Collider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;

    Transform* transform() const;
};

// Ray casts against the enabled colliders of active objects, and the trigger
// checks of the fixed step.
//
// A ray ignores every collider that contains its origin (a plank's ray starts
// inside its own box and so never hits it), and every collider whose object's
// layer is not in the mask. Distances are in world units along the ray.
class Physics {
public:
    // Every layer but "Ignore Raycast" (2).
    static constexpr int32_t kDefaultRaycastLayers = ~(int32_t(1) << 2);
    static constexpr int32_t kAllLayers = LayerMask::kEverything;

    // The nearest hit; none when nothing is hit (or the direction is zero).
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                                             int32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = true);
    static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                             int32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = true);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = true);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              int32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = true);
    // Colliders whose world boxes overlap the box given by centre and half extents (axis aligned).
    static std::vector<Handle<Collider>> OverlapBox(Vector3 center, Vector3 halfExtents,
                                                    int32_t layerMask = kAllLayers, bool hitTriggers = true);

    // The colliders taking part now, in the order they were enabled.
    static std::vector<Handle<Collider>> ActiveColliders();
};

}  // namespace engine
