#pragma once

#include <exception>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/events/PointerEvents.h"

namespace engine::UI {

// Sending events to objects, as the UI's dispatcher does.
class ExecuteEvents {
public:
    // Calls fn on every enabled component of the object implementing T; true when there was one.
    template <class T, class Fn>
    static bool Execute(GameObject* target, Fn&& fn);
    // The first object at or above start with an enabled component implementing T.
    template <class T>
    static GameObject* GetEventHandler(GameObject* start);
    template <class T>
    static bool CanHandle(const GameObject* go);

private:
    static void Report(const std::string& what);
};

template <class T>
bool ExecuteEvents::CanHandle(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (size_t i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        if (!dynamic_cast<T*>(c)) continue;
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b || b->isActiveAndEnabled()) return true;
    }
    return false;
}

template <class T>
GameObject* ExecuteEvents::GetEventHandler(GameObject* start) {
    for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent())
        if (CanHandle<T>(t->gameObject())) return t->gameObject();
    return nullptr;
}

template <class T, class Fn>
bool ExecuteEvents::Execute(GameObject* target, Fn&& fn) {
    if (!target || !target->activeInHierarchy()) return false;
    // Handles: a handler may destroy the object or its siblings.
    std::vector<Handle<Component>> receivers;
    for (size_t i = 0; i < target->componentCount(); ++i) {
        Component* c = target->GetComponentAt(i);
        if (dynamic_cast<T*>(c)) receivers.emplace_back(c);
    }
    bool any = false;
    for (const Handle<Component>& h : receivers) {
        Component* c = h.get();
        if (!c) continue;
        auto* b = dynamic_cast<Behaviour*>(c);
        if (b && !b->isActiveAndEnabled()) continue;
        any = true;
        try {
            fn(dynamic_cast<T*>(c));
        } catch (const std::exception& e) {
            Report(e.what());
        } catch (...) {
            Report("unknown exception");
        }
    }
    return any;
}

}  // namespace engine::UI
