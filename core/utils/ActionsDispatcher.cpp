/*
 * Collects actions from other threads in a locked backlog and runs them in batches on the main
 * thread. Initialize makes the dispatcher and a lasting scene object whose host component
 * subscribes to the frame hook, and that hook calls RunPendingActions. RunAsync goes the other way
 * and starts a detached thread for each action.
 */
#include "core/utils/ActionsDispatcher.h"

#include <exception>
#include <string>
#include <thread>
#include <utility>

#include "core/debug/Debugger.h"
#include "engine/scene/Behaviour.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/FrameHooks.h"
#include "engine/scene/GameObject.h"
#include "core/debug/Guarded.h"

namespace ZUDiru::Utils {

namespace {

constexpr size_t kInitialCapacity = 8;

std::atomic<ActionsDispatcher*> s_instance{nullptr};

// The scene side of the dispatcher: runs its pass after LateUpdate each frame.
class DispatcherHost final : public engine::Behaviour {
protected:
    void Awake() override {
        m_token = engine::FrameHooks::On(engine::FramePhase::AfterLateUpdate).Subscribe([] {
            // The instance is looked up on each pass instead of being captured, so the hook does
            // nothing after ResetForTests.
            if (ActionsDispatcher* dispatcher = s_instance.load()) dispatcher->RunPendingActions();
        });
    }
    // A subscription left behind would join that of the next host and give two passes in one
    // frame, which would break the promise of RunOnLaterFrame.
    void OnDestroy() override { engine::FrameHooks::On(engine::FramePhase::AfterLateUpdate).Unsubscribe(m_token); }

private:
    engine::EventToken m_token{};
};

// Main thread only; an engine reset destroys the object and the next Initialize makes a new one.
engine::Handle<engine::GameObject> s_hostObject;

template <class Fn>
void RunGuarded(const char* where, Fn&& fn) {
    Debugging::RunGuarded(std::string(where) + " action failed", fn);
}

}  // namespace

ActionsDispatcher::ActionsDispatcher() {
    m_backlog.reserve(kInitialCapacity);
    m_actions.reserve(kInitialCapacity);
}

void ActionsDispatcher::Initialize() {
    if (s_instance.load() == nullptr) {
        auto* created = new ActionsDispatcher();
        ActionsDispatcher* expected = nullptr;
        // Two threads may both have seen null; one exchange wins and the loser deletes its own
        // object.
        if (!s_instance.compare_exchange_strong(expected, created)) delete created;
    }
    // Tested apart from the dispatcher, which outlives its scene object together with the actions
    // still queued.
    if (!s_hostObject) {
        s_hostObject = engine::GameObject::Create("ActionsDispatcher");
        if (s_hostObject) {
            s_hostObject->AddComponent<DispatcherHost>();
            engine::Object::DontDestroyOnLoad(s_hostObject.get());
        }
    }
}

ActionsDispatcher* ActionsDispatcher::Instance() { return s_instance.load(); }

void ActionsDispatcher::ResetForTests() { delete s_instance.exchange(nullptr); }

void ActionsDispatcher::RunOnMainThread(std::function<void()> action) {
    if (!action) return;
    std::lock_guard<std::mutex> lock(m_lock);
    m_backlog.push_back(std::move(action));
    m_queued.store(true);
}

void ActionsDispatcher::RunOnLaterFrame(std::function<void()> action) {
    if (!action) return;
    Initialize();
    ActionsDispatcher* dispatcher = Instance();
    if (!dispatcher) return;
    // A hop through one pass: what is queued from inside a pass waits for the next frame's.
    dispatcher->RunOnMainThread([action = std::move(action)]() mutable {
        // Queued before the pass of frame 10, the outer action runs in that pass and the inner one
        // in frame 11. Queued during that pass, they run in frames 11 and 12.
        if (ActionsDispatcher* again = Instance()) again->RunOnMainThread(std::move(action));
    });
}

void ActionsDispatcher::RunAsync(std::function<void()> action) {
    if (!action) return;
    // An exception that leaves a thread's function ends the program, hence the guard. Nothing
    // joins the thread, so the action must own what it uses.
    std::thread([action = std::move(action)] { RunGuarded("ActionsDispatcher async", action); }).detach();
}

void ActionsDispatcher::RunAsync(std::function<void(std::any)> action, std::any state) {
    if (!action) return;
    std::thread([action = std::move(action), state = std::move(state)]() mutable {
        RunGuarded("ActionsDispatcher async", [&] { action(std::move(state)); });
    }).detach();
}

void ActionsDispatcher::RunPendingActions() {
    // A pass started from inside an action would swap the batch being run.
    if (m_running || !m_queued.load()) return;
    {
        // The lock covers only the swap. Actions run without it, so they can call RunOnMainThread,
        // which takes the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_lock);
        std::swap(m_backlog, m_actions);
        m_queued.store(false);
    }
    // The flag is lowered only after the loop, so the guard around each action matters: an
    // escaping exception would leave it set and stop all later passes.
    m_running = true;
    for (std::function<void()>& action : m_actions) {
        RunGuarded("ActionsDispatcher", action);
    }
    // Without this the next swap would put finished actions back into the backlog. Clearing keeps
    // the vector's capacity for reuse.
    m_actions.clear();
    m_running = false;
}

}  // namespace ZUDiru::Utils
