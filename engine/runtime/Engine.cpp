/*
 * Drives the program one frame at a time and owns two process-wide state blocks, one for the
 * application and one for the frame. Step opens the frame clock and then walks a fixed sequence of
 * phases, handing control to the subsystems and to the hooks registered for a phase. The inFrame
 * flag is what lets Step, Shutdown and Reset refuse a call made from inside a callback. Boot and
 * Shutdown set application flags that later calls consult, and Reset puts both blocks back to
 * their defaults.
 */
#include "engine/runtime/Engine.h"

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/QualitySettings.h"
#include "engine/runtime/AppState.h"
#include "engine/runtime/EngineInternal.h"
#include "engine/runtime/FrameHooks.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/time/Time.h"
#include "engine/tween/DOTween.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "engine/math/Random.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Templates.h"

namespace engine {

namespace detail {

// Built on first use, so a static initializer elsewhere can already add a load hook whatever the
// initialization order.
AppState& App() {
    static AppState a;
    return a;
}

FrameState& Frame() {
    static FrameState f;
    return f;
}

namespace {
void SetPhase(Phase p) { Frame().phase = p; }
void RunHooks(FramePhase phase) { FrameHooks::On(phase).Invoke(); }

void RunFrame() {
    SetPhase(Phase::Scenes);
    InputSnapshot();
    ScenesProcessPending();
    SetPhase(Phase::FrameStart);
    RunHooks(FramePhase::FrameStart);

    SetPhase(Phase::Start);
    Lifecycle::RunStart();

    // Runs zero, one or several times in a frame. The phase is set again for each part, since
    // every round goes back to FixedUpdate.
    while (TimeBeginFixedStep()) {
        SetPhase(Phase::FixedUpdate);
        Lifecycle::RunFixedUpdate();
        SetPhase(Phase::FixedTasks);
        TasksRunFixed();
        SetPhase(Phase::PhysicsStep);
        physics::detail::FixedStep();
        RunHooks(FramePhase::PhysicsStep);
        TimeEndFixedStep();
    }

    SetPhase(Phase::UIEvents);
    UIDispatchPointers();

    SetPhase(Phase::Update);
    Lifecycle::RunUpdate();
    SetPhase(Phase::Tasks);
    TasksRunFrame();

    SetPhase(Phase::Animate);
    Animator::AdvanceAll();
    tween::DOTween::Update(Time::deltaTime(), Time::unscaledDeltaTime());
    RunHooks(FramePhase::Animate);

    SetPhase(Phase::LateUpdate);
    Lifecycle::RunLateUpdate();
    SetPhase(Phase::AfterLateUpdate);
    RunHooks(FramePhase::AfterLateUpdate);
    SetPhase(Phase::Layout);
    UILayout();

    SetPhase(Phase::Render);
    RenderFrame();
    RunHooks(FramePhase::Render);
    SetPhase(Phase::EndOfFrameTasks);
    TasksRunEndOfFrame();
    SetPhase(Phase::EndOfFrame);
    RunHooks(FramePhase::EndOfFrame);

    // Destroys come last, so an object given to Destroy during the frame stays usable until here.
    // They leave null slots behind, which Compact then closes while no pass is walking the arrays.
    SetPhase(Phase::Destroy);
    Lifecycle::ProcessDeferredDestroys();
    Lifecycle::Compact();
}
}  // namespace

}  // namespace detail

void Engine::Boot(const std::string& firstScene) {
    auto& app = detail::App();
    if (app.booted) {
        Log::Warning("Engine.Boot: already booted");
        return;
    }
    // Set before the hooks run, so a hook that calls Boot gets the warning instead of starting the
    // hooks again.
    app.booted = true;
    // A hook may add hooks; those run too.
    for (size_t i = 0; i < app.loadHooks.size(); ++i) {
        // Works on a copy, because a hook that adds another may reallocate the vector that holds
        // the running one.
        auto hook = app.loadHooks[i];
        try {
            if (hook) hook();
        } catch (...) {
            Log::Error("A load hook failed: " + detail::DescribeException(std::current_exception()));
        }
    }
    if (!firstScene.empty()) detail::ScenesLoadNow(firstScene);
}

void Engine::Step(double dt) {
    auto& app = detail::App();
    auto& frame = detail::Frame();
    if (app.shutDown) return;
    if (frame.inFrame) {
        Log::Error("Engine.Step: called from inside a frame; ignored");
        return;
    }
    frame.inFrame = true;
    detail::TimeBeginFrame(dt);
    try {
        detail::RunFrame();
    } catch (...) {
        Log::Error("Engine.Step: " + detail::DescribeException(std::current_exception()));
        // The exception may have left the fixed-step loop before its own TimeEndFixedStep, so the
        // step is closed here. The remaining phases of this frame are skipped, and destroys still
        // queued wait for the next one.
        detail::TimeEndFixedStep();
    }
    frame.inFrame = false;
    frame.phase = detail::Phase::Idle;
    // Until this point SetFocus only stores its value, so the first message reflects the focus at
    // the end of the first frame, and none is sent if there is no focus.
    if (!app.initialFocusSent) {
        app.initialFocusSent = true;
        if (app.hasFocus) detail::Lifecycle::SendFocus(true);
    }
}

void Engine::Shutdown() {
    auto& app = detail::App();
    if (app.shutDown) return;
    if (detail::Frame().inFrame) {
        Log::Error("Engine.Shutdown: called from inside a frame; call Application::Quit instead");
        return;
    }
    app.quitting = true;
    // The quit message goes out while all objects still exist; only then are tasks stopped and
    // objects destroyed.
    detail::Lifecycle::SendQuit();
    detail::TasksStopAll();
    detail::Lifecycle::DestroyEverything();
    detail::Lifecycle::ResetRegistries();
    app.shutDown = true;
}

void Engine::Reset() {
    if (detail::Frame().inFrame) {
        Log::Error("Engine.Reset: called from inside a frame; ignored");
        return;
    }
    detail::TasksStopAll();
    tween::DOTween::Clear();
    detail::Lifecycle::DestroyEverything();
    // OnDisable and OnDestroy callbacks may have started new tasks or tweens during the destroy,
    // so both are cleared a second time.
    detail::TasksStopAll();
    tween::DOTween::Clear();
    physics::detail::Reset();
    detail::Lifecycle::ResetRegistries();
    detail::TemplatesReset();
    detail::ScenesReset();
    Resources::SetContentRoot("");
    FrameHooks::Clear();
    detail::UIReset();
    detail::RenderReset();
    Input::Clear();
    Screen::Reset();
    LayerMask::ResetNames();
    RenderTexture::ResetAll();
    QualitySettings::Reset();
    GraphicsSettings::Reset();
    Camera::onPostRender().Clear();
    detail::TimeReset();
    Random::InitState(0);
    // Replacing the state also drops the load hooks and the booted and shutDown flags, so Boot and
    // Step work again.
    detail::App() = detail::AppState{};
    detail::Frame() = detail::FrameState{};
}

void Engine::SetFocus(bool hasFocus) {
    auto& app = detail::App();
    if (app.hasFocus == hasFocus) return;
    app.hasFocus = hasFocus;
    if (app.initialFocusSent && !app.shutDown) detail::Lifecycle::SendFocus(hasFocus);
}

void Engine::SetPaused(bool paused) {
    auto& app = detail::App();
    if (app.paused == paused) return;
    app.paused = paused;
    // Unlike focus, a pause change is sent even before the first frame has run.
    if (!app.shutDown) detail::Lifecycle::SendPause(paused);
}

bool Engine::QuitRequested() { return detail::App().quitRequested; }

void Engine::AddLoadHook(std::function<void()> hook) {
    // A hook added once Boot has finished is stored but not run, because a second Boot returns
    // early.
    if (hook) detail::App().loadHooks.push_back(std::move(hook));
}

bool Engine::IsBooted() { return detail::App().booted; }
bool Engine::IsShutDown() { return detail::App().shutDown; }
bool Engine::InFrame() { return detail::Frame().inFrame; }

}  // namespace engine
