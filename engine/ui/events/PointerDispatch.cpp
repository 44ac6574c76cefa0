// Delivers each frame's pointer input to the UI: per finger, the press goes
// to the topmost raycast target under it (canvases in reverse drawing order),
// then moves become drags and the release becomes a click when it ends on the
// object that took the press.

#include <algorithm>
#include <array>
#include <exception>
#include <vector>

#include "engine/input/Input.h"
#include "engine/runtime/EngineInternal.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIInternal.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/events/PointerEvents.h"

namespace engine::UI::detail {

namespace {

// One finger's state from press to release, kept between frames. Both Press and Release assign a
// fresh one, so nothing leaks from one press into the next.
struct FingerState {
    bool tracking = false;
    // The base for the next delta, and what DispatchPointers compares with to see whether the
    // finger moved.
    Vector2 lastPosition;
    PointerEventData data;
    // Objects the finger is inside, from the hit object up to the root.
    std::vector<Handle<GameObject>> hovered;
};

std::array<FingerState, Input::kMaxPointers>& Fingers() {
    static std::array<FingerState, Input::kMaxPointers> fingers;
    return fingers;
}

GameObject* HitObject(Vector2 position) {
    Graphic* hit = RaycastTopmost(position);
    return hit ? hit->gameObject() : nullptr;
}

// A null object gives an empty chain, which makes UpdateHover send exits to everything hovered
// before. Handles are kept because an event handler may destroy objects further along the chain.
std::vector<Handle<GameObject>> ChainOf(GameObject* go) {
    std::vector<Handle<GameObject>> chain;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) chain.emplace_back(t->gameObject());
    return chain;
}

bool Contains(const std::vector<Handle<GameObject>>& chain, const GameObject* go) {
    return std::any_of(chain.begin(), chain.end(), [go](const Handle<GameObject>& h) { return h.get() == go; });
}

// Compares the old and new chains and tells only the objects that differ, exits before enters.
// Moving from a button to the panel that holds it sends one exit to the button; the panel and its
// ancestors are in both chains and hear nothing.
void UpdateHover(FingerState& f, GameObject* hit) {
    std::vector<Handle<GameObject>> next = ChainOf(hit);
    PointerEventData& data = f.data;
    for (const Handle<GameObject>& old : f.hovered)
        if (GameObject* go = old.get(); go && !Contains(next, go))
            ExecuteEvents::Execute<IPointerExitHandler>(go, [&](IPointerExitHandler* h) { h->OnPointerExit(data); });
    std::vector<Handle<GameObject>> previous = std::move(f.hovered);
    // The new chain is stored before the enter handlers run; the old one lives on in previous for
    // the comparison.
    f.hovered = next;
    for (const Handle<GameObject>& now : next)
        if (GameObject* go = now.get(); go && !Contains(previous, go))
            ExecuteEvents::Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler* h) { h->OnPointerEnter(data); });
}

void ExitAll(FingerState& f) {
    std::vector<Handle<GameObject>> hovered = std::move(f.hovered);
    f.hovered.clear();
    for (const Handle<GameObject>& h : hovered)
        if (GameObject* go = h.get())
            ExecuteEvents::Execute<IPointerExitHandler>(go, [&](IPointerExitHandler* e) { e->OnPointerExit(f.data); });
}

// The nearest enabled Selectable at or above the hit decides alone. If it is not interactable the
// search ends there with nothing selected, and a press on empty space clears the selection as
// well.
void UpdateSelection(GameObject* hit) {
    Handle<EventSystem> system = EventSystem::current();
    if (!system) return;
    GameObject* selected = nullptr;
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        Selectable* s = Find<Selectable>(t);
        if (!s || !s->isActiveAndEnabled()) continue;
        if (s->IsInteractable()) selected = s->gameObject();
        break;
    }
    system->SetSelectedGameObject(Handle<GameObject>(selected));
}

int32_t DragThreshold() {
    Handle<EventSystem> system = EventSystem::current();
    return system ? system->pixelDragThreshold() : EventSystem::kDefaultDragThreshold;
}

void Press(int32_t finger, FingerState& f, Vector2 position) {
    f = FingerState{};
    f.tracking = true;
    f.lastPosition = position;
    PointerEventData& data = f.data;
    data.pointerId = finger;
    data.position = position;
    data.pressPosition = position;
    GameObject* hit = HitObject(position);
    data.pointerCurrentRaycast = Handle<GameObject>(hit);
    data.rawPointerPress = Handle<GameObject>(hit);
    // Enter events go out before the down event, so a handler knows the finger is inside by the
    // time it is pressed.
    UpdateHover(f, hit);
    UpdateSelection(hit);

    GameObject* press = ExecuteEvents::GetEventHandler<IPointerDownHandler>(hit);
    if (press) ExecuteEvents::Execute<IPointerDownHandler>(press, [&](IPointerDownHandler* h) { h->OnPointerDown(data); });
    else press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    data.pointerPress = Handle<GameObject>(press);
    data.eligibleForClick = true;

    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    // Press and drag targets are looked up separately and may differ, as with a button inside a
    // draggable parent.
    data.pointerDrag = Handle<GameObject>(drag);
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler* h) { h->OnInitializePotentialDrag(data); });
}

void Move(FingerState& f, Vector2 position) {
    PointerEventData& data = f.data;
    data.delta = position - f.lastPosition;
    data.position = position;
    f.lastPosition = position;
    GameObject* hit = HitObject(position);
    data.pointerCurrentRaycast = Handle<GameObject>(hit);
    UpdateHover(f, hit);

    GameObject* drag = data.pointerDrag.get();
    if (!drag) return;
    if (!data.dragging) {
        float threshold = static_cast<float>(DragThreshold());
        Vector2 moved = position - data.pressPosition;
        // Squared lengths avoid a square root. With a threshold of 10, a move of (6, 7) gives 85
        // against 100 and waits, while (6, 8) gives exactly 100 and starts the drag. The distance
        // counts from the press point, so slow movement adds up.
        if (data.useDragThreshold && moved.sqrMagnitude() < threshold * threshold) return;
        data.dragging = true;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler* h) { h->OnBeginDrag(data); });
    }
    // A drag that another object takes over ends the press without a click.
    if (GameObject* press = data.pointerPress.get(); press && press != data.pointerDrag.get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(data); });
        data.eligibleForClick = false;
        // With the press cleared, Release sends neither a second up event nor a click.
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    // Read from the handle again because the handlers above may have destroyed the object.
    if (GameObject* target = data.pointerDrag.get())
        ExecuteEvents::Execute<IDragHandler>(target, [&](IDragHandler* h) { h->OnDrag(data); });
}

// released: the finger went up (a click is possible); otherwise the press was cancelled.
void Release(FingerState& f, Vector2 position, bool released) {
    PointerEventData& data = f.data;
    data.position = position;
    // A cancelled press has no hit, so no click handler can be found for it.
    GameObject* hit = released ? HitObject(position) : nullptr;
    data.pointerCurrentRaycast = Handle<GameObject>(hit);
    if (GameObject* press = data.pointerPress.get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(data); });
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
        // The click needs the same receiver, not the same hit object: pressing a label inside a
        // button and releasing on the button's edge still clicks. The handle is read again in case
        // the up handler destroyed the object.
        if (released && data.eligibleForClick && press == clickHandler && data.pointerPress.get() == press)
            ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler* h) { h->OnPointerClick(data); });
    }
    if (data.dragging)
        if (GameObject* drag = data.pointerDrag.get())
            ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler* h) { h->OnEndDrag(data); });
    // Cleared only now, so click and end-drag handlers can still see that a drag was under way.
    data.dragging = false;
    data.eligibleForClick = false;
    ExitAll(f);
    f = FingerState{};
}

}  // namespace

// Handles each finger in the order press, move, release. A tap that goes down and up within one
// frame is therefore pressed and released in the same pass.
void DispatchPointers() {
    for (int32_t finger = 0; finger < Input::kMaxPointers; ++finger) {
        FingerState& f = Fingers()[static_cast<size_t>(finger)];
        const bool down = Input::GetPointerDown(finger);
        const bool held = Input::GetPointer(finger);
        const bool up = Input::GetPointerUp(finger);
        if (!down && !held && !up && !f.tracking) continue;
        const Vector2 position = Input::PointerPosition(finger);
        if (down) {
            // A press still open (its release was lost) ends without a click.
            if (f.tracking) Release(f, position, false);
            Press(finger, f, position);
        } else if (f.tracking && (held || up) && (position.x != f.lastPosition.x || position.y != f.lastPosition.y)) {
            Move(f, position);
        }
        if (!f.tracking) continue;
        if (up) Release(f, position, true);
        else if (!held) Release(f, position, false);
    }
}

// Forgets all presses without sending up, end-drag or exit events.
void ResetPointers() { Fingers() = {}; }

}  // namespace engine::UI::detail

namespace engine::detail {

// Layout runs first so that hit testing works with current rectangles. Handler exceptions are
// already caught one by one in Execute; one that gets this far ends the pass, and the remaining
// fingers wait for the next call.
void UIDispatchPointers() {
    try {
        UI::detail::LayoutAll();
        UI::detail::DispatchPointers();
    } catch (...) {
        Log::Error("UI events: " + DescribeException(std::current_exception()));
    }
}

// Runs layout without dispatching input; a failure is logged and does not reach the caller.
void UILayout() {
    try {
        UI::detail::LayoutAll();
    } catch (...) {
        Log::Error("UI layout: " + DescribeException(std::current_exception()));
    }
}

}  // namespace engine::detail
