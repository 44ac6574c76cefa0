/*
 * Turns pointer events into one static event and one static down flag, both shared by all touch
 * areas. A press sets the flag and a release clears it before listeners hear UP.
 */
#include "gameplay/level/sdk/TouchArea.h"

#include <cmath>

#include "engine/runtime/Screen.h"

namespace VLGameplay {

engine::Event<TouchArea::PressType> TouchArea::Input;

void TouchArea::ResetForTests() {
    Input.Clear();
    s_isInputDown = false;
}

void TouchArea::OnPointerDown(engine::UI::PointerEventData& eventData) {
    if (!m_supportMultiTouch) {
        // The flag is shared, so without multi-touch a press held on another area also blocks this
        // one.
        if (s_isInputDown) return;
        m_lastPointerId = eventData.pointerId;
    }
    s_isInputDown = true;
    Input.Invoke(PressType::DOWN);
}

void TouchArea::OnPointerUp(engine::UI::PointerEventData& eventData) {
    if (!m_supportMultiTouch && eventData.pointerId != m_lastPointerId) return;
    Release();
}

void TouchArea::Release() {
    s_isInputDown = false;
    Input.Invoke(PressType::UP);
}

void TouchArea::OnPointerClick(engine::UI::PointerEventData&) { Input.Invoke(PressType::CLICKED); }

void TouchArea::OnDrag(engine::UI::PointerEventData& eventData) {
    const int width = engine::Screen::width();
    if (width <= 0) return;
    const float dx = eventData.position.x - eventData.pressPosition.x;
    const float dy = eventData.position.y - eventData.pressPosition.y;
    // At a width of 1000 and a threshold of 0.1, a drag of 120 pixels from the press point gives
    // 0.12 and cancels the click.
    if (std::sqrt(dx * dx + dy * dy) / static_cast<float>(width) >= m_clickThreshold) eventData.eligibleForClick = false;
}

void TouchArea::OnDisable() {
    if (s_isInputDown) Release();
}

}  // namespace VLGameplay
