#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"

namespace engine {

class Collider;
namespace physics::detail {
struct TriggerAccess;
}

// A component with an enabled flag, the per-frame hooks and frame-stepped tasks.
//
// Hook rules:
// - Awake: once, inside AddComponent/Instantiate when the object is active in
//   the hierarchy (after the builder of a template or scene has finished), else
//   on its first activation. Runs even when the behaviour is disabled.
// - OnEnable/OnDisable: whenever the behaviour becomes / stops being awake,
//   enabled and active in the hierarchy (OnDisable also before OnDestroy).
// - Start: once, in the frame after the behaviour first became enabled and
//   active (never inside its creation), before its first Update.
// - FixedUpdate/Update/LateUpdate: each frame for started, enabled, active behaviours.
// - OnDestroy: when destroyed, if Awake ran.
// - OnApplicationFocus/Pause/Quit: every awake behaviour on an active object.
class Behaviour : public Component {
public:
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Runs the task's first step at once. Refused (error line, invalid handle)
    // on an inactive or dying object, or for an empty or already started task.
    Coroutine StartCoroutine(Task task);
    // Stops a task started on this behaviour; others are left alone.
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines();

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), m_enabled(other.m_enabled) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The per-frame hooks. Overrides never call these base versions: the
    // frame learns from them which behaviours have nothing to run.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    // Physics contacts; sent by the physics step once colliders exist.
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }

private:
    friend class detail::Lifecycle;
    friend struct physics::detail::TriggerAccess;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableSent = false;  // OnEnable delivered, OnDisable not yet
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroyCalled = false;
    size_t m_registryIndex = 0;
};

}  // namespace engine
