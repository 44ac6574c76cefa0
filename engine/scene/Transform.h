#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/math/Math.h"

namespace engine {

// Position, rotation and scale of a GameObject relative to its parent, and
// the ordered list of its children. Every GameObject has exactly one.
class Transform final : public Component {
public:
    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 p) { m_localPosition = p; }
    Quaternion localRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion q) { m_localRotation = Quaternion::Normalize(q); }
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s) { m_localScale = s; }
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    Quaternion rotation() const;
    void SetRotation(Quaternion worldRotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // World scale, ignoring skew from rotated non-uniform parents.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    Matrix4x4 localToWorldMatrix() const;
    // TRS of the local position, rotation and scale (kept from the last call
    // while they stay the same).
    Matrix4x4 localMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    void Translate(Vector3 delta) { SetPosition(position() + delta); }

    Transform* parent() const { return m_parent; }
    Transform* root() const;
    // The new parent may be null (root). Refused with an error line when it
    // would make a cycle, or involves an object being destroyed or a template.
    // worldPositionStays keeps the world position, rotation and scale.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    int32_t childCount() const { return static_cast<int32_t>(m_children.size()); }
    Transform* GetChild(int32_t index) const;
    // By name, or a path of names separated by '/'; inactive children included.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    // Index among the parent's children; among the scene's roots for a root.
    int32_t GetSiblingIndex() const;
    void SetSiblingIndex(int32_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

private:
    friend class detail::Lifecycle;
    friend class GameObject;
    Transform() = default;
    Transform(const Transform& other)
        : Component(other),
          m_localPosition(other.m_localPosition),
          m_localRotation(other.m_localRotation),
          m_localScale(other.m_localScale) {}

    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::one();
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    // The last local matrix and what it was made of.
    mutable Matrix4x4 m_localMatrix;
    mutable Vector3 m_matrixPosition;
    mutable Quaternion m_matrixRotation;
    mutable Vector3 m_matrixScale;
    mutable bool m_matrixKnown = false;
};

}  // namespace engine
