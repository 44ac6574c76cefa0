#pragma once

// Physics-private glue. Not for use outside engine/.

#include "engine/scene/Behaviour.h"

namespace engine {
class Collider;
}

namespace engine::physics::detail {

void Register(Collider* collider);
void Unregister(Collider* collider);
// Trigger enter/exit for this fixed step.
void FixedStep();
void Reset();

struct TriggerAccess {
    static void Enter(Behaviour* b, Collider* other) { b->OnTriggerEnter(other); }
    static void Exit(Behaviour* b, Collider* other) { b->OnTriggerExit(other); }
};

}  // namespace engine::physics::detail
