/*
 * Gives callers a handle onto the shared state of a scene operation. Copies of a handle point at
 * the same state, so a change made through one shows in the others, and an invalid handle reads as
 * not done with progress 0.
 */
#include "engine/scene/AsyncOperation.h"

#include "engine/scene/SceneOps.h"

namespace engine {

bool AsyncOperation::isDone() const { return m_state && m_state->done; }

float AsyncOperation::progress() const { return m_state ? m_state->progress : 0.0f; }

bool AsyncOperation::allowSceneActivation() const { return m_state && m_state->allowActivation; }

void AsyncOperation::SetAllowSceneActivation(bool allow) {
    if (m_state) m_state->allowActivation = allow;
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation)> handler) {
    if (!m_state || !handler) return;
    if (m_state->done) {
        // Same guard as an event send: a throwing handler is logged, not propagated.
        Event<AsyncOperation> once;
        once.Subscribe(std::move(handler));
        once.Invoke(*this);
        return;
    }
    // Not done yet, so the handler waits in the state's own event.
    m_state->completed.Subscribe(std::move(handler));
}

}  // namespace engine
