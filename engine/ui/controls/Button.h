#pragma once

#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/UIEvent.h"

namespace engine::UI {

// A control that runs its click listeners when a press goes up on it (the
// press must have gone down on it too) while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    using ButtonClickedEvent = UIEvent<>;

    Button() = default;
    Button(const Button&) = default;

    ButtonClickedEvent& onClick() { return m_onClick; }
    const ButtonClickedEvent& onClick() const { return m_onClick; }

    void OnPointerClick(PointerEventData& eventData) override;

private:
    ButtonClickedEvent m_onClick;
};

}  // namespace engine::UI
