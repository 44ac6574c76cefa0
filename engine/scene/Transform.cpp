/*
 * Stores position, rotation and scale relative to the parent and works out world values on demand
 * by walking up the parent chain. Only the local matrix is cached, so moving a parent requires no
 * update of its children. SetParent keeps the child lists, the scene of the subtree and the root
 * order in step. Roots have no sibling list here; their order is kept through detail::Lifecycle.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/runtime/EngineInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/runtime/Log.h"

namespace engine {

Matrix4x4 Transform::localMatrix() const {
    // Compared bit for bit: the same inputs make the same matrix.
    const bool same = m_matrixKnown && std::memcmp(&m_matrixPosition, &m_localPosition, sizeof(Vector3)) == 0 &&
                      std::memcmp(&m_matrixRotation, &m_localRotation, sizeof(Quaternion)) == 0 &&
                      std::memcmp(&m_matrixScale, &m_localScale, sizeof(Vector3)) == 0;
    if (!same) {
        m_localMatrix = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
        m_matrixPosition = m_localPosition;
        m_matrixRotation = m_localRotation;
        m_matrixScale = m_localScale;
        m_matrixKnown = true;
    }
    return m_localMatrix;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = localMatrix();
    // The parent stands on the left, so a point goes through the local matrix first and then up
    // the chain.
    return m_parent ? m_parent->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    // Only the parent's matrix matters, as an object's own rotation and scale do not move its
    // origin. Under an unrotated parent at (10,0,0) with scale 2, local (1,0,0) gives (12,0,0).
    return m_parent ? m_parent->localToWorldMatrix().MultiplyPoint3x4(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vector3 worldPosition) {
    m_localPosition = m_parent ? m_parent->worldToLocalMatrix().MultiplyPoint3x4(worldPosition) : worldPosition;
}

Quaternion Transform::rotation() const {
    // Normalized so that rounding errors do not build up along a deep chain.
    return m_parent ? Quaternion::Normalize(m_parent->rotation() * m_localRotation) : m_localRotation;
}

void Transform::SetRotation(Quaternion worldRotation) {
    worldRotation = Quaternion::Normalize(worldRotation);
    // Solves parent * local = world for the local rotation, the reverse of rotation().
    m_localRotation =
        m_parent ? Quaternion::Normalize(Quaternion::Inverse(m_parent->rotation()) * worldRotation) : worldRotation;
}

Vector3 Transform::lossyScale() const {
    // A product per axis that ignores rotation, so it is only approximate below a rotated parent
    // with uneven scale.
    return m_parent ? Vector3::Scale(m_parent->lossyScale(), m_localScale) : m_localScale;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself. SetParent relies on
    // that to refuse an object as its own parent.
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == ancestor) return true;
    return false;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Nothing to do, and the place among the siblings is kept.
    if (parent == m_parent) return true;
    GameObject* self = gameObject();
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: '" + self->name() + "' cannot become a child of itself or of its own child");
        return false;
    }
    if (self->m_destroying || (parent && parent->gameObject()->m_destroying)) {
        Log::Error("SetParent: cannot reparent '" + self->name() + "' while it or its new parent is being destroyed");
        return false;
    }
    if (parent && parent->gameObject()->m_isTemplate != self->m_isTemplate) {
        Log::Error("SetParent: cannot mix template and scene objects ('" + self->name() + "')");
        return false;
    }
    // Read before m_parent changes, because these values are computed through the old parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
        detail::Lifecycle::SetSceneRecursive(self, parent->gameObject()->m_scene);
    } else {
        detail::Lifecycle::TouchRootOrder(self);
    }
    // Without this the local values stay as they are, and the object shifts into the space of its
    // new parent.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 2 becomes local 3. A parent scale of almost zero
        // cannot be divided by, so the world value 6 is then used as it is.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        m_localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    detail::Lifecycle::HierarchyChanged(self);
    return true;
}

Transform* Transform::GetChild(int32_t index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    // Without a slash this takes the whole path, since substr accepts npos as a length.
    std::string head = path.substr(0, slash);
    for (Transform* child : m_children) {
        if (child->gameObject()->name() != head) continue;
        if (slash == std::string::npos) return child;
        // A miss below one child goes on to the next of the same name: for "A/B", a first "A"
        // without a "B" does not hide a second one that has it. A trailing slash finds nothing, as
        // the empty rest returns null.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int32_t Transform::GetSiblingIndex() const {
    if (m_parent) {
        auto& s = m_parent->m_children;
        return static_cast<int32_t>(std::find(s.begin(), s.end(), this) - s.begin());
    }
    auto roots = detail::Lifecycle::RootsOfScene(gameObject()->m_scene);
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    // Falls back to 0 when the scene's root list does not contain the object.
    return it == roots.end() ? 0 : static_cast<int32_t>(it - roots.begin());
}

void Transform::SetSiblingIndex(int32_t index) {
    if (m_parent) {
        auto& s = m_parent->m_children;
        // Taken out first, so the index refers to the list without this object. In A, B, C, moving
        // A to 1 gives B, A, C, and an index above 2 means last.
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
        index = std::clamp<int32_t>(index, 0, static_cast<int32_t>(s.size()));
        s.insert(s.begin() + index, this);
        return;
    }
    auto roots = detail::Lifecycle::RootsOfScene(gameObject()->m_scene);
    roots.erase(std::remove(roots.begin(), roots.end(), gameObject()), roots.end());
    index = std::clamp<int32_t>(index, 0, static_cast<int32_t>(roots.size()));
    roots.insert(roots.begin() + index, gameObject());
    // The list is a local copy, so sorting it changes nothing by itself. Touching every root in
    // the new order carries that order over.
    for (GameObject* r : roots) detail::Lifecycle::TouchRootOrder(r);
}

// The index is clamped to the end of the sibling list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachChildren() {
    // Copied, because each SetParent call removes the child from m_children, which would break a
    // loop over the original.
    auto children = m_children;
    for (Transform* c : children) c->SetParent(nullptr, true);
}

}  // namespace engine
