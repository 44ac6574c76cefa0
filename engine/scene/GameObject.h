#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

// A scene object: name, active flag (own and in the hierarchy), layer, tag,
// a Transform and components. Created with GameObject::Create; owned by the
// engine; referred to through Handle<GameObject>.
class GameObject final : public Object {
public:
    // A new active root object in the active scene (in the scene being built
    // while a scene builder runs).
    static Handle<GameObject> Create(const std::string& name = "New Game Object");
    // First active object with that name (or "a/b/c" path from a root), in creation order.
    static Handle<GameObject> Find(const std::string& name);
    static Handle<GameObject> FindWithTag(const std::string& tag);

    const std::string& name() const override { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool value);
    int32_t layer() const { return m_layer; }
    void SetLayer(int32_t layer) { m_layer = layer; }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return m_tag == tag; }
    Transform* transform() const { return m_transform; }
    Scene scene() const;
    // A dormant template object (see Templates::Load): never active, never awake.
    bool isTemplate() const { return m_isTemplate; }

    // Constructs T with the arguments and attaches it. Awake and OnEnable run
    // inside this call when the object is active (and not being built).
    // Refused with an error line (null handle) on an object being destroyed.
    template <class T, class... Args>
    Handle<T> AddComponent(Args&&... args);

    template <class T>
    Handle<T> GetComponent() const;
    template <class T>
    std::vector<Handle<T>> GetComponents() const;
    // Self first, then children depth first; inactive objects only with includeInactive.
    template <class T>
    Handle<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then parents upward.
    template <class T>
    Handle<T> GetComponentInParent(bool includeInactive = false) const;

    size_t componentCount() const { return m_components.size(); }
    Component* GetComponentAt(size_t index) const {
        return index < m_components.size() ? m_components[index].get() : nullptr;
    }

    using ComponentMatch = std::function<bool(Component*)>;
    Component* FindComponent(const ComponentMatch& match) const;
    Component* FindComponentInChildren(const ComponentMatch& match, bool includeInactive) const;
    Component* FindComponentInParent(const ComponentMatch& match, bool includeInactive) const;
    void CollectComponentsInChildren(const ComponentMatch& match, bool includeInactive,
                                     std::vector<Component*>& out) const;

    // Engine-internal: what a per-frame loop learnt about the components (the
    // UI keeps the lookups it makes for every node each frame here); forgotten
    // whenever a component is added or removed.
    struct ComponentMemo {
        bool valid = false;
        uint32_t kinds = 0;
        Component* first[3] = {};
    };
    ComponentMemo& componentMemo() const { return m_memo; }

    ~GameObject() override;

private:
    friend class detail::Lifecycle;
    void DropComponents();
    friend class Transform;
    explicit GameObject(std::string name);
    Handle<Component> AttachComponent(Component* component, Component::Cloner cloner);

    template <class T>
    static Component* CloneComponent(const Component& original) {
        return new T(static_cast<const T&>(original));
    }

    std::string m_name;
    std::string m_tag = "Untagged";
    int32_t m_layer = 0;
    int32_t m_scene = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_isTemplate = false;
    bool m_constructing = false;
    bool m_destroying = false;
    bool m_destroyPending = false;
    int64_t m_rootOrder = 0;
    size_t m_registryIndex = 0;
    std::string m_templatePath;
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    mutable ComponentMemo m_memo;
};

namespace detail {
// Visits every live component of every live non-template object in creation
// order; stops when visit returns true.
void ForEachComponent(bool includeInactive, const std::function<bool(Component*)>& visit);

template <class T>
Handle<T> HandleFor(Component* c) {
    return c ? Handle<T>::FromAnchor(AnchorOf(c)) : Handle<T>();
}
template <class T>
GameObject::ComponentMatch MatchType() {
    return [](Component* c) { return dynamic_cast<T*>(c) != nullptr; };
}
template <class T>
std::vector<Handle<T>> HandlesFor(const std::vector<Component*>& components) {
    std::vector<Handle<T>> out;
    out.reserve(components.size());
    for (Component* c : components) out.push_back(HandleFor<T>(c));
    return out;
}
}  // namespace detail

template <class T, class... Args>
Handle<T> GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(!std::is_same_v<T, Transform>, "every GameObject has its Transform already");
    Component::Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) cloner = &GameObject::CloneComponent<T>;
    T* component = new T(std::forward<Args>(args)...);
    return AttachComponent(component, cloner).template As<T>();
}

template <class T>
Handle<T> GameObject::GetComponent() const {
    return detail::HandleFor<T>(FindComponent(detail::MatchType<T>()));
}

template <class T>
std::vector<Handle<T>> GameObject::GetComponents() const {
    std::vector<Handle<T>> out;
    for (const auto& c : m_components)
        if (dynamic_cast<T*>(c.get())) out.push_back(detail::HandleFor<T>(c.get()));
    return out;
}

template <class T>
Handle<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    return detail::HandleFor<T>(FindComponentInChildren(detail::MatchType<T>(), includeInactive));
}

template <class T>
std::vector<Handle<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> found;
    CollectComponentsInChildren(detail::MatchType<T>(), includeInactive, found);
    return detail::HandlesFor<T>(found);
}

template <class T>
Handle<T> GameObject::GetComponentInParent(bool includeInactive) const {
    return detail::HandleFor<T>(FindComponentInParent(detail::MatchType<T>(), includeInactive));
}

template <class T>
Handle<T> Component::GetComponent() const {
    return m_gameObject ? m_gameObject->GetComponent<T>() : Handle<T>();
}
template <class T>
std::vector<Handle<T>> Component::GetComponents() const {
    return m_gameObject ? m_gameObject->GetComponents<T>() : std::vector<Handle<T>>();
}
template <class T>
Handle<T> Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject ? m_gameObject->GetComponentInChildren<T>(includeInactive) : Handle<T>();
}
template <class T>
std::vector<Handle<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_gameObject ? m_gameObject->GetComponentsInChildren<T>(includeInactive) : std::vector<Handle<T>>();
}
template <class T>
Handle<T> Component::GetComponentInParent(bool includeInactive) const {
    return m_gameObject ? m_gameObject->GetComponentInParent<T>(includeInactive) : Handle<T>();
}

template <class T>
Handle<T> Object::FindObjectOfType(bool includeInactive) {
    Component* found = nullptr;
    detail::ForEachComponent(includeInactive, [&found](Component* c) {
        if (!dynamic_cast<T*>(c)) return false;
        found = c;
        return true;
    });
    return detail::HandleFor<T>(found);
}

template <class T>
std::vector<Handle<T>> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<Component*> found;
    detail::ForEachComponent(includeInactive, [&found](Component* c) {
        if (dynamic_cast<T*>(c)) found.push_back(c);
        return false;
    });
    return detail::HandlesFor<T>(found);
}

template <class T>
    requires std::is_base_of_v<Component, T>
Handle<T> Object::Instantiate(T* original, Transform* parent, bool worldPositionStays) {
    return InstantiateComponent(original, parent, worldPositionStays).template As<T>();
}

}  // namespace engine
