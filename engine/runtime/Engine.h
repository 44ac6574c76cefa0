#pragma once

#include <functional>
#include <string>

// Driving the engine
// ------------------
//   engine::Engine::AddLoadHook(...);      // once-per-run set-up (e.g. dispatcher objects)
//   engine::Engine::Boot("FirstScene");    // runs the load hooks, then loads the scene (Single)
//   while (!engine::Engine::QuitRequested()) {
//       feed engine::Input, call SetFocus/SetPaused on window events,
//       engine::Engine::Step(secondsSinceLastFrame);
//   }
//   engine::Engine::Shutdown();            // OnApplicationQuit to every behaviour, then destroy all
//
// One Step(dt) is one frame, in this order:
//   1. input snapshot; scene phase (pending loads/unloads); FrameStart hooks
//   2. Start for behaviours enabled since the last frame
//   3. fixed steps (accumulated fixedDeltaTime): FixedUpdate, fixed-step tasks, the physics
//      trigger checks, PhysicsStep hooks
//   4. UI pointer events (layout first; presses, drags, clicks, selection), so
//      Update sees this frame's clicks; Update; tasks resume (next frame, timed
//      waits, frame counts, predicates)
//   5. animators advance (Animator::AdvanceAll), then the tweens (DOTween::Update), then
//      the Animate hooks
//   6. LateUpdate; AfterLateUpdate hooks (main-thread dispatcher); UI layout pass
//   7. the display list is built (render callbacks and canvases, read only);
//      Render hooks; end-of-frame tasks; EndOfFrame hooks
//   8. deferred destroys
//   (after the first frame: the initial focus gain)
//
// Tests: call Engine::Reset() in SetUp and again in TearDown. It destroys
// every tween (no callbacks), every object (with OnDisable/OnDestroy), every
// task frame, the physics world, clears scenes
// and their registry, templates, frame and load hooks, the resource cache,
// input, the UI's pointer state and canvas registry, the render callbacks and
// the last display list, resets Time and Random (seed 0) and installs a ManualClock in
// auto-advance mode, so Step(dt) moves realtimeSinceStartup and the wall
// clock by exactly dt and every run is deterministic. The log sink is left
// alone. Whatever callbacks and task locals point at must outlive the Reset
// in TearDown (keep it in fixture members). Boot is optional in tests.
//
// Threads: everything here is main-thread only, except Log, Event,
// Input::FeedPointer, Random, Resources and the clock reads of Time.
namespace engine {

class Engine {
public:
    // Runs the load hooks once, then loads firstScene (when not empty) at once.
    static void Boot(const std::string& firstScene = "");
    static void Step(double dt);
    static void Shutdown();
    static void Reset();

    // Sends OnApplicationFocus only on a change. The initial gain is sent after the first frame.
    static void SetFocus(bool hasFocus);
    // Sends OnApplicationPause only on a change.
    static void SetPaused(bool paused);
    static bool QuitRequested();

    // Run by Boot before the first scene loads; cleared by Reset.
    static void AddLoadHook(std::function<void()> hook);

    static bool IsBooted();
    static bool IsShutDown();
    static bool InFrame();
};

}  // namespace engine
