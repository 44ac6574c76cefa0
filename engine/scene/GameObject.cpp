/*
 * Builds and tears down game objects and searches them by name, tag or component. Creation,
 * attaching and activation are handed to detail::Lifecycle, whose object list the static finds
 * walk in order, returning the first match. Component searches test each component with a match
 * callback and follow the Transform hierarchy up or down.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Behaviour.h"
#include "engine/runtime/EngineInternal.h"
#include "engine/scene/Transform.h"

namespace engine {

// The transform is put in directly rather than through AttachComponent, so it is always the first
// component. m_components owns it; m_transform is a plain pointer to the same object.
GameObject::GameObject(std::string name) : m_name(std::move(name)) {
    auto* t = new Transform();
    t->m_gameObject = this;
    m_transform = t;
    m_components.emplace_back(t);
}

GameObject::~GameObject() { DropComponents(); }

void GameObject::DropComponents() {
    // Last first, so the transform goes last and component destructors still
    // see it; lookups made meanwhile are not kept.
    while (!m_components.empty()) {
        // Cleared on every pass, because the destructor run by the previous pop_back may have done
        // a lookup that filled the memo again.
        m_memo.valid = false;
        m_components.pop_back();
    }
    m_memo.valid = false;
}

Handle<GameObject> GameObject::Create(const std::string& name) {
    auto* go = new GameObject(name);
    detail::Lifecycle::RegisterObject(go);
    return Handle<GameObject>(go);
}

Handle<Component> GameObject::AttachComponent(Component* component, Component::Cloner cloner) {
    return detail::Lifecycle::Attach(this, component, cloner);
}

void GameObject::SetActive(bool value) { detail::Lifecycle::SetActive(this, value); }

Scene GameObject::scene() const { return Scene(m_scene); }

// A name without a slash matches an active object at any depth, while one with a slash is followed
// down from a root.
Handle<GameObject> GameObject::Find(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        // A path: the first segment names an active root.
        std::string rest = name;
        if (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
        size_t slash = rest.find('/');
        std::string first = rest.substr(0, slash);
        // "/Level/Door/Knob" gives first "Level" and tail "Door/Knob"; "/Level" gives an empty
        // tail, so the root itself is the result.
        std::string tail = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
        for (GameObject* o : detail::Lifecycle::Objects()) {
            if (!o || o->m_isTemplate || o->m_destroying || !o->m_activeInHierarchy) continue;
            if (o->m_transform->parent() || o->m_name != first) continue;
            Transform* t = tail.empty() ? o->m_transform : o->m_transform->Find(tail);
            // If the path is missing under this root or ends at an inactive object, the loop goes
            // on to the next root of the same name.
            if (t && t->gameObject()->m_activeInHierarchy) return Handle<GameObject>(t->gameObject());
        }
        return {};
    }
    for (GameObject* o : detail::Lifecycle::Objects())
        if (o && !o->m_isTemplate && !o->m_destroying && o->m_activeInHierarchy && o->m_name == name)
            return Handle<GameObject>(o);
    return {};
}

Handle<GameObject> GameObject::FindWithTag(const std::string& tag) {
    for (GameObject* o : detail::Lifecycle::Objects())
        if (o && !o->m_isTemplate && !o->m_destroying && o->m_activeInHierarchy && o->m_tag == tag)
            return Handle<GameObject>(o);
    return {};
}

Component* GameObject::FindComponent(const ComponentMatch& match) const {
    for (const auto& c : m_components)
        if (match(c.get())) return c.get();
    return nullptr;
}

// Depth first: the object's own components, then each child's whole subtree in order. Without
// includeInactive, an inactive object ends the search of its branch.
Component* GameObject::FindComponentInChildren(const ComponentMatch& match, bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (Component* c = FindComponent(match)) return c;
    for (int32_t i = 0; i < m_transform->childCount(); ++i)
        if (Component* c = m_transform->GetChild(i)->gameObject()->FindComponentInChildren(match, includeInactive))
            return c;
    return nullptr;
}

Component* GameObject::FindComponentInParent(const ComponentMatch& match, bool includeInactive) const {
    for (const Transform* t = m_transform; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        // Skips rather than stops, since an inactive object can still have active parents.
        if (!includeInactive && !go->m_activeInHierarchy) continue;
        if (Component* c = go->FindComponent(match)) return c;
    }
    return nullptr;
}

// Visits in the same order as FindComponentInChildren but keeps every match. Results are appended,
// so out keeps what it already held, which the recursion relies on.
void GameObject::CollectComponentsInChildren(const ComponentMatch& match, bool includeInactive,
                                             std::vector<Component*>& out) const {
    if (!includeInactive && !m_activeInHierarchy) return;
    for (const auto& c : m_components)
        if (match(c.get())) out.push_back(c.get());
    for (int32_t i = 0; i < m_transform->childCount(); ++i)
        m_transform->GetChild(i)->gameObject()->CollectComponentsInChildren(match, includeInactive, out);
}

}  // namespace engine
