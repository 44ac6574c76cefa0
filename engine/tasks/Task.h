#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

namespace detail {
struct TaskRecord;
struct TaskAccess;
}

// A frame-stepped task: a C++20 coroutine returning engine::Task.
//
//   engine::Task Blink(Handle<GameObject> go) {
//       while (go) { go->SetActive(!go->activeSelf()); co_await engine::WaitForSeconds(0.5f); }
//   }
//   behaviour->StartCoroutine(Blink(target));
//
// A task is created idle and runs only when started with
// Behaviour::StartCoroutine (its first step runs inside that call) or when
// awaited by another task (started at once; the outer task resumes in the
// frame the inner one ends). It runs once. Stopped (by its handle, by
// StopAllCoroutines, or when its host is destroyed or deactivated), it runs no
// further code; its frame and locals are destroyed. An exception escaping the
// body is logged and ends the whole chain of nested tasks.
// Coroutine lambdas must not capture: the closure dies before the task runs.
// Pass state as parameters (by value or as handles).
class Task {
public:
    struct promise_type;
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(CoroutineHandle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::TaskRecord* record = nullptr;
        std::coroutine_handle<> continuation;

        Task get_return_object() noexcept { return Task(CoroutineHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
    };

    struct NestedAwaiter {
        Task* task;
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(CoroutineHandle outer);
        void await_resume() const noexcept {}
    };

    Task() = default;
    explicit Task(CoroutineHandle h) : m_handle(h) {}
    Task(Task&& other) noexcept;
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    // True while the task holds a coroutine that has not been started.
    bool IsStartable() const { return m_handle && !m_started; }

    NestedAwaiter operator co_await() & noexcept { return {this}; }
    NestedAwaiter operator co_await() && noexcept { return {this}; }

private:
    friend struct detail::TaskAccess;
    friend struct NestedAwaiter;
    CoroutineHandle m_handle;
    bool m_started = false;
};

// The handle of a started task (the return of StartCoroutine).
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<detail::TaskRecord> record) : m_record(std::move(record)), m_valid(true) {}
    // False when StartCoroutine refused the task.
    bool IsValid() const { return m_valid; }
    // False once the task has ended or was stopped.
    bool IsRunning() const;
    const std::weak_ptr<detail::TaskRecord>& record() const { return m_record; }

private:
    std::weak_ptr<detail::TaskRecord> m_record;
    bool m_valid = false;
};

namespace detail {
enum class WaitKind : uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, Frames, EndOfFrame, FixedStep, Until, While };
struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    int32_t frames = 0;
    std::function<bool()> predicate;
};
// Registers the wait on the running task; false means "go on without suspending".
bool SuspendForWait(Task::CoroutineHandle h, WaitRequest request);

struct WaitAwaiter {
    explicit WaitAwaiter(WaitKind kind, double seconds = 0.0, int32_t frames = 0,
                         std::function<bool()> predicate = nullptr) {
        request.kind = kind;
        request.seconds = seconds;
        request.frames = frames;
        request.predicate = std::move(predicate);
    }
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::CoroutineHandle h) { return SuspendForWait(h, std::move(request)); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Awaitables. Timed and predicate waits resume in the task phase after Update,
// in the first later frame whose condition holds; never in the starting frame.

// The next frame.
struct WaitForNextFrame : detail::WaitAwaiter {
    WaitForNextFrame() : WaitAwaiter(detail::WaitKind::NextFrame) {}
};
// Seconds of scaled game time (stalls while timeScale is 0).
struct WaitForSeconds : detail::WaitAwaiter {
    explicit WaitForSeconds(float seconds) : WaitAwaiter(detail::WaitKind::ScaledSeconds, seconds) {}
};
// Seconds of real time (realtimeSinceStartup), independent of timeScale.
struct WaitForSecondsRealtime : detail::WaitAwaiter {
    explicit WaitForSecondsRealtime(float seconds) : WaitAwaiter(detail::WaitKind::RealSeconds, seconds) {}
};
// Resumes in the frame count + n frame; n <= 0 goes on at once.
struct WaitForFrames : detail::WaitAwaiter {
    explicit WaitForFrames(int32_t frames) : WaitAwaiter(detail::WaitKind::Frames, 0.0, frames) {}
};
// After rendering of the current frame (of the next one when called between frames or at the end of a frame).
struct WaitForEndOfFrame : detail::WaitAwaiter {
    WaitForEndOfFrame() : WaitAwaiter(detail::WaitKind::EndOfFrame) {}
};
// After FixedUpdate of the next fixed step (the current one when called from FixedUpdate).
struct WaitForFixedUpdate : detail::WaitAwaiter {
    WaitForFixedUpdate() : WaitAwaiter(detail::WaitKind::FixedStep) {}
};
// Checked once per frame from the next frame on.
struct WaitUntil : detail::WaitAwaiter {
    explicit WaitUntil(std::function<bool()> predicate)
        : WaitAwaiter(detail::WaitKind::Until, 0.0, 0, std::move(predicate)) {}
};
struct WaitWhile : detail::WaitAwaiter {
    explicit WaitWhile(std::function<bool()> predicate)
        : WaitAwaiter(detail::WaitKind::While, 0.0, 0, std::move(predicate)) {}
};

}  // namespace engine
