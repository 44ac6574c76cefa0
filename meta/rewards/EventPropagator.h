#pragma once

#include <string>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"

// Passes the animation events of the animator on its object on as one text
// event, so that a component elsewhere (the chest's opener) can hear them.
class EventPropagator : public engine::Behaviour, public engine::AnimationEventReceiver {
public:
    using StringEvent = engine::Event<const std::string&>;

    EventPropagator() = default;
    // A copy has its own listeners (none yet).
    EventPropagator(const EventPropagator& other) : Behaviour(other) {}

    StringEvent& Event() { return m_event; }
    void PropagateEvent(const std::string& eventName) { m_event.Invoke(eventName); }

    void OnAnimationEvent(const engine::AnimationEvent& event) override { PropagateEvent(event.name); }

private:
    StringEvent m_event;
};
