#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;

// A part of a GameObject. Created only through GameObject::AddComponent;
// owned by its object. Concrete components are copied (with their copy
// constructor) when a live object is instantiated.
class Component : public Object {
public:
    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    // The object's name and tag.
    const std::string& name() const override;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    Handle<T> GetComponent() const;
    template <class T>
    std::vector<Handle<T>> GetComponents() const;
    template <class T>
    Handle<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Handle<T> GetComponentInParent(bool includeInactive = false) const;

protected:
    Component() = default;
    Component(const Component& other) : Object(other) {}

private:
    friend class detail::Lifecycle;
    friend class GameObject;
    using Cloner = Component* (*)(const Component&);

    GameObject* m_gameObject = nullptr;
    Cloner m_cloner = nullptr;
    bool m_destroying = false;
    bool m_destroyPending = false;
};

}  // namespace engine
