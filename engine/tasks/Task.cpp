/*
 * Runs coroutine tasks for behaviours from one shared list of records. Starting a task takes over
 * its frame, lists it and runs it up to its first wait; each wait writes its condition into the
 * record, and the fixed, frame and end-of-frame passes resume the records whose condition holds.
 * Nested tasks share the record of the outermost one, so control moves down and up the chain
 * within a single resume. A chain that is executing is not destroyed in place: a stop is noted and
 * carried out when control returns to the scheduler.
 */
#include "engine/tasks/Task.h"

#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/runtime/EngineInternal.h"
#include "engine/runtime/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace detail {

// One started task with its chain of nested tasks. The scheduler owns the
// root frame; nested frames are owned by the Task objects in their callers'
// frames, so destroying the root frame destroys the whole chain.
struct TaskRecord {
    Handle<Behaviour> host;
    // Compared by address only, to match a record to its host when tasks are stopped.
    const ObjectAnchor* hostAnchor = nullptr;
    std::string hostName;
    Task::CoroutineHandle root;
    std::coroutine_handle<> current;  // innermost suspended frame

    // Decides which of the fields below count; the others may hold values from an earlier wait.
    WaitKind kind = WaitKind::None;
    int32_t startFrame = 0;
    int32_t targetFrame = 0;
    int64_t fixedSerial = 0;
    double startTime = 0.0;
    double seconds = 0.0;
    std::function<bool()> predicate;

    bool running = false;
    bool stopRequested = false;
    bool failed = false;
    bool finished = false;
};

struct TaskAccess {
    // Takes the frame out of the task, whose destructor then leaves it alone. Gives null for an
    // empty task and for one already started by an await, whose frame stays with its Task object.
    static Task::CoroutineHandle Release(Task& t) {
        if (t.m_started) return {};
        auto h = t.m_handle;
        t.m_handle = {};
        return h;
    }
};

namespace {

// Float seconds and double frame time never line up exactly; a wait counts
// as elapsed within 10 microseconds.
constexpr double kTimeTolerance = 1e-5;

struct Scheduler {
    std::vector<std::shared_ptr<TaskRecord>> records;
    // A depth rather than a flag, since code run by one loop may start another through a stop
    // call.
    int iterating = 0;
    int64_t fixedSerial = 0;
};

Scheduler& S() {
    static Scheduler s;
    return s;
}

void Compact() {
    Scheduler& s = S();
    // Erasing now would shift records under a loop that holds an index; the outermost loop
    // compacts when it ends.
    if (s.iterating > 0) return;
    std::erase_if(s.records, [](const std::shared_ptr<TaskRecord>& r) { return r->finished; });
}

void Kill(TaskRecord& rec) {
    if (rec.finished) return;
    if (rec.running) {
        // Still executing: it is destroyed when it next suspends.
        rec.stopRequested = true;
        return;
    }
    // The record is emptied before the frame dies, because destructors of the task's locals may
    // call back in: a second Kill then returns at once and Resume finds nothing to run.
    rec.finished = true;
    auto root = rec.root;
    rec.root = {};
    rec.current = {};
    rec.kind = WaitKind::None;
    auto predicate = std::move(rec.predicate);
    rec.predicate = nullptr;
    if (root) root.destroy();
}

void Resume(const std::shared_ptr<TaskRecord>& rec) {
    if (rec->finished || rec->running || !rec->current) return;
    rec->kind = WaitKind::None;
    rec->predicate = nullptr;
    rec->running = true;
    try {
        rec->current.resume();
    } catch (...) {
        rec->failed = true;
        Log::Error("Exception in a task on '" + rec->hostName + "': " + DescribeException(std::current_exception()));
    }
    rec->running = false;
    // Control is back from the chain here, so none of its frames is executing and the root can be
    // destroyed.
    if (rec->failed || rec->stopRequested || !rec->root || rec->root.done()) Kill(*rec);
}

bool HostAlive(const TaskRecord& rec) {
    const Behaviour* b = rec.host.get();
    return b && Lifecycle::CanHostTasks(b, nullptr);
}

enum class Pass { Fixed, Frame, EndOfFrame };

bool Ready(TaskRecord& rec, Pass pass) {
    int32_t frame = Time::frameCount();
    switch (rec.kind) {
        case WaitKind::FixedStep:
            return pass == Pass::Fixed && rec.fixedSerial < S().fixedSerial;
        case WaitKind::EndOfFrame:
            return pass == Pass::EndOfFrame && frame >= rec.targetFrame;
        case WaitKind::None:
            return false;
        default:
            break;
    }
    if (pass != Pass::Frame) return false;
    switch (rec.kind) {
        case WaitKind::NextFrame:
            return frame > rec.startFrame;
        case WaitKind::ScaledSeconds:
            // 0.1f is slightly above 0.1 as a double, so six frames of 1/60 s fall about 1.5e-9
            // short; the tolerance ends the wait on the sixth frame, not the seventh.
            return frame > rec.startFrame && FrameTime() - rec.startTime + kTimeTolerance >= rec.seconds;
        case WaitKind::RealSeconds:
            return frame > rec.startFrame &&
                   Time::realtimeSinceStartup() - rec.startTime + kTimeTolerance >= rec.seconds;
        case WaitKind::Frames:
            return frame >= rec.targetFrame;
        case WaitKind::Until:
        case WaitKind::While: {
            if (frame <= rec.startFrame) return false;
            // Held here while it runs: it may stop this task, which clears the record.
            std::function<bool()> predicate = std::move(rec.predicate);
            bool holds = predicate();
            // If the condition stopped its own task, the record is finished and must stay empty.
            if (!rec.finished && !rec.predicate) rec.predicate = std::move(predicate);
            return holds == (rec.kind == WaitKind::Until);
        }
        default:
            return false;
    }
}

void RunPass(Pass pass) {
    Scheduler& s = S();
    ++s.iterating;
    // The size is read anew each time round, because a resumed task may start others, which join
    // the end of the list.
    for (size_t i = 0; i < s.records.size(); ++i) {
        std::shared_ptr<TaskRecord> rec = s.records[i];
        if (rec->finished || rec->running) continue;
        // Checked in every pass whatever the record waits for, so tasks of a host that can no
        // longer run them end without another step.
        if (!HostAlive(*rec)) {
            Kill(*rec);
            continue;
        }
        bool ready = false;
        try {
            ready = Ready(*rec, pass);
        } catch (...) {
            Log::Error("Exception in the wait condition of a task on '" + rec->hostName +
                       "': " + DescribeException(std::current_exception()));
            // The condition was moved out for the call and is lost in the throw, so the wait could
            // not be checked again.
            Kill(*rec);
            continue;
        }
        if (ready) Resume(rec);
    }
    --s.iterating;
    Compact();
}

}  // namespace

bool SuspendForWait(Task::CoroutineHandle h, WaitRequest request) {
    TaskRecord* rec = h.promise().record;
    if (!rec) {
        Log::Error("A wait was awaited outside a started task");
        return false;
    }
    if (rec->stopRequested || rec->failed) return true;  // the scheduler ends it on return
    int32_t frame = Time::frameCount();
    switch (request.kind) {
        case WaitKind::Frames:
            if (request.frames <= 0) return false;
            rec->targetFrame = frame + request.frames;
            break;
        case WaitKind::EndOfFrame: {
            const FrameState& f = Frame();
            // Called in frame 7 before the end-of-frame tasks, the wait ends in frame 7; called
            // during or after them, or between frames, it ends in frame 8.
            rec->targetFrame = (f.inFrame && f.phase < Phase::EndOfFrameTasks) ? frame : frame + 1;
            break;
        }
        case WaitKind::FixedStep:
            // TasksRunFixed raises the serial before its pass: a wait stored at 4 holds in the
            // pass at 5, while one made during that pass stores 5 and needs 6.
            rec->fixedSerial = S().fixedSerial;
            break;
        case WaitKind::ScaledSeconds:
            // Time::time gives the fixed time inside a fixed step; FrameTime is the value Ready
            // compares with.
            rec->startTime = FrameTime();
            rec->seconds = request.seconds;
            break;
        case WaitKind::RealSeconds:
            rec->startTime = Time::realtimeSinceStartup();
            rec->seconds = request.seconds;
            break;
        case WaitKind::Until:
        case WaitKind::While:
            if (!request.predicate) {
                Log::Error("A task waited on an empty predicate; it goes on at once");
                return false;
            }
            rec->predicate = std::move(request.predicate);
            break;
        default:
            break;
    }
    rec->startFrame = frame;
    rec->kind = request.kind;
    // This may be a nested frame; the next resume goes straight to it, not to the root.
    rec->current = h;
    return true;
}

Coroutine TasksStart(Behaviour* host, Task task) {
    Task::CoroutineHandle h = TaskAccess::Release(task);
    if (!h) {
        Log::Error("StartCoroutine: the task on '" + host->name() + "' is empty or was already started");
        return {};
    }
    auto rec = std::make_shared<TaskRecord>();
    rec->host = Handle<Behaviour>(host);
    rec->hostAnchor = rec->host.anchor().get();
    rec->hostName = host->name();
    rec->root = h;
    rec->current = h;
    h.promise().record = rec.get();
    // Listed before the first step, so that a stop of all the host's tasks made by that step finds
    // it.
    S().records.push_back(rec);
    Coroutine handle{std::weak_ptr<TaskRecord>(rec)};
    Resume(rec);
    return handle;
}

void TasksStop(Behaviour* host, const Coroutine& coroutine) {
    auto rec = coroutine.record().lock();
    if (!rec || rec->hostAnchor != AnchorOf(host).get()) return;
    Kill(*rec);
    Compact();
}

void TasksStopAllFor(const Behaviour* host) {
    Scheduler& s = S();
    const ObjectAnchor* anchor = AnchorOf(host).get();
    ++s.iterating;
    for (size_t i = 0; i < s.records.size(); ++i) {
        std::shared_ptr<TaskRecord> rec = s.records[i];
        if (rec->hostAnchor == anchor) Kill(*rec);
    }
    --s.iterating;
    Compact();
}

void TasksStopAll() {
    Scheduler& s = S();
    // Tasks started by destructors during this loop join the end of the list and are stopped too.
    ++s.iterating;
    for (size_t i = 0; i < s.records.size(); ++i) {
        std::shared_ptr<TaskRecord> rec = s.records[i];
        Kill(*rec);
    }
    --s.iterating;
    Compact();
}

void TasksRunFixed() {
    ++S().fixedSerial;
    RunPass(Pass::Fixed);
}

void TasksRunFrame() { RunPass(Pass::Frame); }

void TasksRunEndOfFrame() { RunPass(Pass::EndOfFrame); }

}  // namespace detail

Task::Task(Task&& other) noexcept : m_handle(other.m_handle), m_started(other.m_started) {
    // A frame has one owner; a source left holding the handle would destroy it a second time.
    other.m_handle = {};
    other.m_started = false;
}

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = other.m_handle;
        m_started = other.m_started;
        other.m_handle = {};
        other.m_started = false;
    }
    return *this;
}

Task::~Task() {
    // Also frees a nested frame that has run to its end, as the final suspend keeps it allocated
    // until then.
    if (m_handle) m_handle.destroy();
}

void Task::promise_type::unhandled_exception() noexcept {
    std::string what = detail::DescribeException(std::current_exception());
    if (record) {
        // Marks the whole chain: FinalAwaiter then does not resume the awaiting task, so the
        // exception cannot be caught there.
        record->failed = true;
        Log::Error("Exception in a task on '" + record->hostName + "': " + what);
    } else {
        Log::Error("Exception in a task: " + what);
    }
}

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(CoroutineHandle h) noexcept {
    promise_type& p = h.promise();
    detail::TaskRecord* rec = p.record;
    // The no-op coroutine hands control back to Resume, which destroys the chain. A root that ends
    // takes this way too, as it has no continuation.
    if (!rec || rec->stopRequested || rec->failed || !p.continuation) return std::noop_coroutine();
    rec->current = p.continuation;
    return p.continuation;
}

std::coroutine_handle<> Task::NestedAwaiter::await_suspend(CoroutineHandle outer) {
    detail::TaskRecord* rec = outer.promise().record;
    // Stopped before this await: not even an empty task lets it go on.
    if (rec && (rec->stopRequested || rec->failed)) return std::noop_coroutine();
    if (!task->m_handle || task->m_started) {
        Log::Error("A task awaited a task that is empty or was already started; it goes on at once");
        return outer;
    }
    if (!rec) return outer;
    // Marked but not released: the Task object still destroys the frame, while a second start is
    // refused.
    task->m_started = true;
    CoroutineHandle inner = task->m_handle;
    inner.promise().record = rec;
    inner.promise().continuation = outer;
    rec->current = inner;
    return inner;
}

bool Coroutine::IsRunning() const {
    auto rec = m_record.lock();
    // Already false between a stop request and the end of the running step.
    return rec && !rec->finished && !rec->stopRequested;
}

}  // namespace engine
