/*
 * Gives engine objects their identity and implements the static calls that destroy, keep and copy
 * them. Each object has an instance id and an anchor pointing back at it; handles hold the anchor,
 * so clearing it in the destructor makes them read null. Destruction and tree copying are passed
 * on to detail::Lifecycle, and template paths to InstantiateTemplate.
 */
#include "engine/scene/Object.h"

#include <atomic>
#include <typeinfo>

#include "engine/runtime/EngineInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace detail {
// Relaxed order is enough, since only the uniqueness of the number matters and no other data is
// published with it.
int32_t NextInstanceId() {
    static std::atomic<int32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

Object::Object() : m_anchor(std::make_shared<detail::ObjectAnchor>()), m_instanceId(detail::NextInstanceId()) {
    m_anchor->object = this;
}

Object::Object(const Object& other) : m_instanceId(detail::NextInstanceId()) {
    // During a tree copy, an anchor may already stand ready for this object, so handles redirected
    // to it find the copy. Otherwise a new one is made.
    m_anchor = detail::TakeCloneAnchor(other.m_anchor.get());
    if (!m_anchor) m_anchor = std::make_shared<detail::ObjectAnchor>();
    m_anchor->object = this;
}

Object::~Object() {
    if (m_anchor && m_anchor->object == this) m_anchor->object = nullptr;
}

void Object::Destroy(Object* object) { detail::Lifecycle::Destroy(object); }

void Object::DestroyImmediate(Object* object) { detail::Lifecycle::DestroyImmediate(object); }

void Object::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    // A component stands for the GameObject it sits on.
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    if (!go) return;
    if (go->isTemplate()) {
        Log::Warning("DontDestroyOnLoad: a template object cannot be kept across scene loads");
        return;
    }
    if (go->transform()->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    if (go->scene().handle() == detail::kPersistentScene) return;
    detail::Lifecycle::SetSceneRecursive(go, detail::kPersistentScene);
}

Handle<GameObject> Object::Instantiate(const std::string& templatePath, Transform* parent) {
    return detail::InstantiateTemplate(templatePath, parent);
}

Handle<GameObject> Object::Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is null");
        return {};
    }
    if (original->isTemplate()) {
        const std::string& path = detail::Lifecycle::TemplatePath(original);
        // A template with no path falls through and is cloned like an ordinary object.
        if (!path.empty()) return detail::InstantiateTemplate(path, parent);
    }
    return detail::Lifecycle::CloneTree(original, parent, worldPositionStays);
}

Handle<Component> Object::InstantiateComponent(Component* original, Transform* parent, bool worldPositionStays) {
    if (!original || !original->gameObject()) {
        Log::Error("Instantiate: the component to copy is null");
        return {};
    }
    GameObject* go = original->gameObject();
    Handle<GameObject> copy = Instantiate(go, parent, worldPositionStays);
    if (!copy) return {};
    // The copy's component of the same type at the same position.
    size_t nth = 0;
    // Counts earlier components of exactly the same type. With components A, B, A and the last one
    // as original, nth is 1.
    for (size_t i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        if (c == original) break;
        if (typeid(*c) == typeid(*original)) ++nth;
    }
    for (size_t i = 0; i < copy->componentCount(); ++i) {
        Component* c = copy->GetComponentAt(i);
        // The countdown runs only on a type match, thanks to the short circuit: with nth 1 the
        // first A lowers it to 0 and the second is returned.
        if (typeid(*c) == typeid(*original) && nth-- == 0) return Handle<Component>(c);
    }
    return {};
}

}  // namespace engine
