#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// Base of the physics shapes. A collider takes part in ray casts and trigger
// checks while it is enabled on an active object; it always follows its
// transform (queries read the transform at the time they run). Templates'
// colliders never take part.
class Collider : public Behaviour {
public:
    // A trigger is reported to the behaviours of both objects when it starts
    // or stops overlapping another collider (checked each fixed step).
    bool isTrigger() const { return m_isTrigger; }
    void SetTrigger(bool value) { m_isTrigger = value; }

    // The world axis-aligned box around the shape.
    virtual Bounds bounds() const = 0;
    // Where the ray enters the shape, within maxDistance. False when it misses
    // or when its origin lies inside the shape.
    virtual bool IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const = 0;
    // Whether the world point lies inside the shape (faces included).
    virtual bool ContainsPoint(Vector3 worldPoint) const = 0;

protected:
    Collider() = default;
    Collider(const Collider& other) : Behaviour(other), m_isTrigger(other.m_isTrigger) {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool m_isTrigger = false;
};

}  // namespace engine
