#pragma once

#include <cstdint>

#include "engine/math/Math.h"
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

}  // namespace engine::UI
