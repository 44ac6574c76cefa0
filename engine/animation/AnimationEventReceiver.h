#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A named moment of a state's play, as the animator sends it.
struct AnimationEvent {
    std::string name;
    int32_t layer = 0;
    int32_t stateNameHash = 0;    // short-name hash of the state that sent it
    float normalizedTime = 0.0f;  // the event's place in the state, 0..1
    std::string stringParameter;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
};

// Implemented by components that want the animation events of the animator
// on their own object. Every such component of the object gets each event,
// in component order, enabled or not (as long as the object is alive).
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace engine
