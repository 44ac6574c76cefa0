#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine::UI {

// One finger's press as the UI sees it; the same record is handed to every
// handler of that press. Positions are screen pixels, origin lower-left, y up.
struct PointerEventData {
    int32_t pointerId = 0;
    Vector2 position;
    Vector2 delta;          // since the last event of this press
    Vector2 pressPosition;  // where the press began
    // The object the press was delivered to (the down handler, else the
    // click handler); cleared when a drag on another object takes over.
    Handle<GameObject> pointerPress;
    // The topmost raycast target under the press when it began.
    Handle<GameObject> rawPointerPress;
    // The object that receives the drag events.
    Handle<GameObject> pointerDrag;
    // The topmost raycast target under the pointer now.
    Handle<GameObject> pointerCurrentRaycast;
    bool dragging = false;
    // A drag handler may clear it when its potential drag starts, to get drag
    // events from the first move on.
    bool useDragThreshold = true;
    bool eligibleForClick = false;
};

// The handler interfaces a component implements to receive pointer events.
// An event goes to every enabled component of the receiving object that
// implements the interface; the receiver is the first object, from the hit
// object upward, that has such a component.
class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
// A press released over the same object it went down on.
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// While a finger is down, entering and leaving the objects under it (every
// object from the hit one upward gets them).
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
// Sent at press time to the object that would receive a drag.
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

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
