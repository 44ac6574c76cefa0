#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

namespace engine::UI {

// Base of the interactive UI controls (buttons, toggles, sliders and the like).
class Selectable : public Behaviour {
public:
    Selectable() = default;
    Selectable(const Selectable&) = default;
};

// The UI's input hub. For now it only keeps the selected element; whoever
// dispatches presses to controls sets it.
class EventSystem : public Behaviour {
public:
    EventSystem() = default;
    EventSystem(const EventSystem&) = default;

    // The first active event system, or null.
    static Handle<EventSystem> current();

    Handle<GameObject> currentSelectedGameObject() const { return m_selected; }
    void SetSelectedGameObject(Handle<GameObject> selected) { m_selected = selected; }

private:
    Handle<GameObject> m_selected;
};

}  // namespace engine::UI
