#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/ui/controls/Selectable.h"

namespace engine {
class GameObject;
}

namespace engine::UI {

// The UI's input hub: the selected control and the pointer queries.
//
// The engine delivers pointer events to the UI each frame whether or not an
// event system exists; the selection is kept on the current event system
// (none kept without one). A press selects the interactable control under it
// (nothing when there is none), before Update runs.
class EventSystem : public Behaviour {
public:
    static constexpr int32_t kDefaultDragThreshold = 10;

    EventSystem() = default;
    EventSystem(const EventSystem&) = default;

    // The first active event system, or null.
    static Handle<EventSystem> current();

    Handle<GameObject> currentSelectedGameObject() const { return m_selected; }
    void SetSelectedGameObject(Handle<GameObject> selected) { m_selected = selected; }

    // Pixels a finger must move before a press becomes a drag (0 or more).
    int32_t pixelDragThreshold() const { return m_dragThreshold; }
    void SetPixelDragThreshold(int32_t pixels) { m_dragThreshold = pixels < 0 ? 0 : pixels; }

    // Whether the finger (0 by default) touches a UI raycast target this frame.
    bool IsPointerOverGameObject() const { return IsPointerOverUI(0); }
    bool IsPointerOverGameObject(int32_t pointerId) const { return IsPointerOverUI(pointerId); }
    // The same without an event system object: true while the finger is down
    // (or went up this frame) over a raycast target of an active canvas.
    static bool IsPointerOverUI(int32_t fingerId);
    // The topmost raycast target's object under a screen point, or null.
    static Handle<GameObject> RaycastTopmost(Vector2 screenPoint);

private:
    Handle<GameObject> m_selected;
    int32_t m_dragThreshold = kDefaultDragThreshold;
};

}  // namespace engine::UI
