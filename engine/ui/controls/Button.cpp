/*
 * Passes a click on to the listeners only while the button is active, enabled and interactable.
 */
#include "engine/ui/controls/Button.h"

namespace engine::UI {

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    m_onClick.Invoke();
}

}  // namespace engine::UI
