/*
 * Passes a behaviour's enabling and coroutine calls on to the lifecycle and task code, and reports
 * a refused coroutine start in the log.
 */
#include "engine/scene/Behaviour.h"

#include "engine/runtime/EngineInternal.h"
#include "engine/runtime/Log.h"

namespace engine {

void Behaviour::SetEnabled(bool value) { detail::Lifecycle::SetEnabled(this, value); }

bool Behaviour::isActiveAndEnabled() const {
    return m_enabled && gameObject() && gameObject()->activeInHierarchy();
}

Coroutine Behaviour::StartCoroutine(Task task) {
    std::string why;
    // CanHostTasks fills why with the rest of the error sentence, so its text must read on after
    // the object's name.
    if (!detail::Lifecycle::CanHostTasks(this, &why)) {
        Log::Error("Coroutine couldn't be started because the game object '" + name() + "' " + why + "!");
        return {};
    }
    return detail::TasksStart(this, std::move(task));
}

void Behaviour::StopCoroutine(const Coroutine& coroutine) { detail::TasksStop(this, coroutine); }

void Behaviour::StopAllCoroutines() { detail::TasksStopAllFor(this); }

// An override that called one of these three would report its hook as empty although it has work
// to do.
void Behaviour::FixedUpdate() { detail::Lifecycle::EmptyHookRan(); }
void Behaviour::Update() { detail::Lifecycle::EmptyHookRan(); }
void Behaviour::LateUpdate() { detail::Lifecycle::EmptyHookRan(); }

}  // namespace engine
