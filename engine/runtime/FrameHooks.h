#pragma once

#include "engine/runtime/Event.h"

namespace engine {

// Points of the frame where subsystems hook their per-frame work.
enum class FramePhase {
    FrameStart,       // after the input snapshot and the scene phase, before Start
    PhysicsStep,      // inside each fixed step, after FixedUpdate and the fixed-step tasks
    Animate,          // after Update, the task resumption and the animators: tweens
    AfterLateUpdate,  // after LateUpdate: the main-thread dispatcher's pass
    Render,           // rendering (headless: nothing, or a recorder)
    EndOfFrame,       // after the end-of-frame tasks, before the deferred destroys
    Count
};

class FrameHooks {
public:
    // Handlers run in the order added; Engine::Reset clears them.
    static Event<>& On(FramePhase phase);
    static void Clear();
};

}  // namespace engine
