#pragma once

#include <any>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace ZUDiru::Utils {

// The road from other threads back to the main thread: actions handed in from anywhere
// run on the main thread in the next pass, in the order they were handed in.
class ActionsDispatcher {
public:
    // Creates the one dispatcher when none exists.
    static void Initialize();
    // The dispatcher, or null before Initialize.
    static ActionsDispatcher* Instance();
    // Destroys the dispatcher; no other thread may be using it.
    static void ResetForTests();

    // Any thread, any time, also from inside a running action (which then runs next pass).
    void RunOnMainThread(std::function<void()> action);
    // Main thread: runs the action in a pass of a later frame, never in this
    // frame's pass (stand-ins answer so, never inside the call that asked).
    // Creates the dispatcher when none exists.
    static void RunOnLaterFrame(std::function<void()> action);

    // Runs the action on a worker thread. Its work must come back through RunOnMainThread
    // before touching main-thread state.
    static void RunAsync(std::function<void()> action);
    static void RunAsync(std::function<void(std::any)> action, std::any state);

    // The per-frame pass on the main thread. A failing action is logged and the rest still run.
    void RunPendingActions();

    ActionsDispatcher(const ActionsDispatcher&) = delete;
    ActionsDispatcher& operator=(const ActionsDispatcher&) = delete;

private:
    ActionsDispatcher();

    // Guards m_backlog, m_queued and the exchange of the lists; owned for life.
    std::mutex m_lock;
    std::vector<std::function<void()>> m_backlog;
    std::vector<std::function<void()>> m_actions;
    // Read without the lock at the start of a pass; a late arrival is found next pass.
    std::atomic<bool> m_queued{false};
    bool m_running = false;
};

}  // namespace ZUDiru::Utils
