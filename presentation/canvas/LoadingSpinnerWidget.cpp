/*
 * Counts overlapping requests, so that the spinner stays up until the last one ends.
 */
#include "presentation/canvas/LoadingSpinnerWidget.h"

#include "engine/scene/GameObject.h"

namespace ZUDiru::UI {

void LoadingSpinnerWidget::Awake() { ActivateSpinner(false); }

void LoadingSpinnerWidget::ActivateSpinner(bool on) {
    for (const engine::Handle<engine::GameObject>& object : m_turnOnObjects)
        if (engine::GameObject* target = object.get()) target->SetActive(on);
    gameObject()->SetActive(on);
}

void LoadingSpinnerWidget::AddRequest() {
    ++m_numPendingRequests;
    ActivateSpinner(true);
}

void LoadingSpinnerWidget::RemoveRequest() {
    --m_numPendingRequests;
    if (m_numPendingRequests > 0) return;
    // A removal too many takes the count from 0 to -1; resetting it lets the next AddRequest count
    // to 1.
    m_numPendingRequests = 0;
    ActivateSpinner(false);
}

void LoadingSpinnerWidget::Clear() {
    m_numPendingRequests = 0;
    ActivateSpinner(false);
}

}  // namespace ZUDiru::UI
