#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Handle.h"

namespace engine {

class GameObject;
class Transform;
class Component;

namespace detail {
class Lifecycle;
}

// Base of everything in the scene graph: identity, name and the static
// operations on objects (destroy, copy, find, survive scene loads).
class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    // Unique for the life of the process, never reused.
    int32_t GetInstanceID() const { return m_instanceId; }
    virtual const std::string& name() const = 0;

    // Deferred: the object goes at the end of the current frame (or of the
    // next frame when called between frames). Destroying a GameObject takes
    // its children and components with it and stops their tasks.
    static void Destroy(Object* object);
    // At once, with OnDisable/OnDestroy. Do not use on an object whose code is running.
    static void DestroyImmediate(Object* object);
    // Moves a root GameObject (or the root object of a component) to the
    // persistent scene, which no Single load unloads.
    static void DontDestroyOnLoad(Object* object);

    // A new copy of the template registered under the path (see Templates),
    // its root named "<name>(Clone)", under parent (local values kept).
    // A missing template: error line, null handle.
    static Handle<GameObject> Instantiate(const std::string& templatePath, Transform* parent = nullptr);
    // A copy of an object tree named "<name>(Clone)". A template object is
    // re-built from its builder; a live object is copied component by
    // component (components must be copy constructible; handles into the
    // copied tree are redirected to the copies).
    static Handle<GameObject> Instantiate(GameObject* original, Transform* parent = nullptr,
                                          bool worldPositionStays = false);
    // Copies the component's object and returns the matching component of the copy.
    template <class T>
        requires std::is_base_of_v<Component, T>
    static Handle<T> Instantiate(T* original, Transform* parent = nullptr, bool worldPositionStays = false);

    // First component of type T on an active object (any object with includeInactive), in creation order.
    template <class T>
    static Handle<T> FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<Handle<T>> FindObjectsOfType(bool includeInactive = false);

protected:
    Object();
    // A copy is a new object with its own identity.
    Object(const Object& other);

private:
    friend class detail::Lifecycle;
    friend std::shared_ptr<detail::ObjectAnchor> detail::AnchorOf(const Object* object);

    static Handle<Component> InstantiateComponent(Component* original, Transform* parent, bool worldPositionStays);

    std::shared_ptr<detail::ObjectAnchor> m_anchor;
    int32_t m_instanceId;
};

}  // namespace engine
