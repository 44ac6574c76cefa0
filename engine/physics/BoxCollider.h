#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box in its object's local space (centre and size), turned and scaled
// with the transform.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    Vector3 center() const { return m_center; }
    void SetCenter(Vector3 center) { m_center = center; }
    Vector3 size() const { return m_size; }
    // Negative components are taken as their magnitude.
    void SetSize(Vector3 size);

    Bounds bounds() const override;
    bool IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const override;
    bool ContainsPoint(Vector3 worldPoint) const override;

private:
    Vector3 m_center;
    Vector3 m_size = Vector3::one();
};

}  // namespace engine
