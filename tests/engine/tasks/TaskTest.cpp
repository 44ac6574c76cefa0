/*
 * Runs small coroutines on the engine's frame loop and checks when they resume, how they end and
 * that their coroutine frames are destroyed. The wait coroutines report into a Probe, which notes
 * the frame number and the phase label in g_label, kept current by frame hooks and by Starter's
 * overrides. The wait table drives them from Starter's Update, while the other tests start tasks
 * directly on a Host and then step whole frames. Tasks hold references to probes and to locals of
 * the test, so these must live as long as the task can still run.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "tests/engine/runtime/EngineFixture.h"
#include "engine/runtime/FrameHooks.h"
#include "engine/tasks/Task.h"

using namespace engine;
using namespace enginetest;

namespace {

// Where in the frame we are, set by hooks and by the host's own hooks.
std::string g_label;

struct Probe {
    int frame = -1;
    std::string label;
    int hits = 0;
    int steps = 0;
    int guardsDestroyed = 0;
    // Keeps the frame and label of the first call and just counts later ones. Without a call,
    // frame stays at -1, the value a WaitCase uses for a wait that must not end.
    void Hit() {
        if (hits++ == 0) {
            frame = Time::frameCount();
            label = g_label;
        }
    }
};

// As a local in a coroutine body it adds one when the coroutine frame is destroyed, whether the
// body ended, threw or was dropped while suspended. The counter must outlive that frame.
struct Guard {
    int* counter;
    ~Guard() { ++*counter; }
};

// Starts the task under test from inside Update of startFrame, so that waits are measured from a
// known point in the frame.
class Starter : public Behaviour {
public:
    Task (*make)(Probe&) = nullptr;
    Probe* probe = nullptr;
    int startFrame = 1;
    Coroutine started;

protected:
    void FixedUpdate() override { g_label = "fixed"; }
    void Update() override {
        g_label = "update";
        // The label is set before the start because the task runs its first step inside
        // StartCoroutine: a wait that does not suspend then records frame 1 and "update".
        if (make && Time::frameCount() == startFrame) started = StartCoroutine(make(*probe));
    }
    void LateUpdate() override { g_label = "late"; }
};

// A label stays in place until the next one overwrites it, so a recorded label names the last
// labelled point before the resume. An end-of-frame wait must read "render" because it resumes
// before the hook that writes "eof".
void InstallLabels() {
    FrameHooks::On(FramePhase::FrameStart).Subscribe([] { g_label = "start"; });
    FrameHooks::On(FramePhase::PhysicsStep).Subscribe([] { g_label = "physics"; });
    FrameHooks::On(FramePhase::Animate).Subscribe([] { g_label = "animate"; });
    FrameHooks::On(FramePhase::AfterLateUpdate).Subscribe([] { g_label = "afterlate"; });
    FrameHooks::On(FramePhase::Render).Subscribe([] { g_label = "render"; });
    FrameHooks::On(FramePhase::EndOfFrame).Subscribe([] { g_label = "eof"; });
}

Task NextFrame(Probe& p) {
    co_await WaitForNextFrame();
    p.Hit();
}
Task Seconds0(Probe& p) {
    co_await WaitForSeconds(0.0f);
    p.Hit();
}
// Started at 0.1 s, so due at 0.35 s: frame 3 at 0.3 s is too early, and frame 4 at 0.4 s resumes
// it.
Task Seconds025(Probe& p) {
    co_await WaitForSeconds(0.25f);
    p.Hit();
}
// Due at 0.1 + 0.3 = 0.4 s, the time of frame 4. These decimals are not exact in binary, and
// rounding must not push the resume to frame 5.
Task Seconds03(Probe& p) {
    co_await WaitForSeconds(0.3f);
    p.Hit();
}
// Run at time scale 2, where a 0.1 s step adds 0.2 s: started at 0.2 s, due at 0.6 s, reached in
// frame 3.
Task Seconds04(Probe& p) {
    co_await WaitForSeconds(0.4f);
    p.Hit();
}
// Run with 1 s steps, which the delta cap cuts to 1/3 s of scaled time: started at 0.333 s and due
// at 0.833 s, it misses frame 2 (0.667 s) and resumes in frame 3 (1.0 s).
Task Seconds05(Probe& p) {
    co_await WaitForSeconds(0.5f);
    p.Hit();
}
Task Seconds1(Probe& p) {
    co_await WaitForSeconds(1.0f);
    p.Hit();
}
Task Real0(Probe& p) {
    co_await WaitForSecondsRealtime(0.0f);
    p.Hit();
}
Task Real025(Probe& p) {
    co_await WaitForSecondsRealtime(0.25f);
    p.Hit();
}
// A count of zero does not suspend, so the hit lands in frame 1, unlike zero seconds, which still
// waits for frame 2.
Task Frames0(Probe& p) {
    co_await WaitForFrames(0);
    p.Hit();
}
Task Frames2(Probe& p) {
    co_await WaitForFrames(2);
    p.Hit();
}
Task EndOfFrame(Probe& p) {
    co_await WaitForEndOfFrame();
    p.Hit();
}
// The second wait begins inside the end-of-frame phase of frame 1 and must not be served by that
// same pass, so the hit comes in frame 2.
Task EndOfFrameTwice(Probe& p) {
    co_await WaitForEndOfFrame();
    co_await WaitForEndOfFrame();
    p.Hit();
}
// The fixed steps of frame 1 have already run when Update starts the task, so the next one is in
// frame 2.
Task FixedStep(Probe& p) {
    co_await WaitForFixedUpdate();
    p.Hit();
}
Task UntilTrue(Probe& p) {
    co_await WaitUntil([] { return true; });
    p.Hit();
}
Task WhileFalse(Probe& p) {
    co_await WaitWhile([] { return false; });
    p.Hit();
}
Task UntilFrame5(Probe& p) {
    co_await WaitUntil([] { return Time::frameCount() >= 5; });
    p.Hit();
}
Task InnerNextFrame() { co_await WaitForNextFrame(); }
Task InnerSeconds025() { co_await WaitForSeconds(0.25f); }
Task InnerNoWait() { co_return; }
Task NestedNextFrame(Probe& p) {
    co_await InnerNextFrame();
    p.Hit();
}
Task NestedSeconds(Probe& p) {
    co_await InnerSeconds025();
    p.Hit();
}
Task NestedImmediate(Probe& p) {
    co_await InnerNoWait();
    p.Hit();
}
// Stores a frame number in steps, not a count, to compare the outermost resume with the frame the
// middle task recorded through Hit.
Task NestedTwoLevels(Probe& p) {
    co_await NestedNextFrame(p);
    p.steps = Time::frameCount();
}

struct WaitCase {
    const char* name;
    Task (*make)(Probe&);
    double dt;
    float timeScale;
    int expectedFrame;  // -1: never within 30 frames
    const char* expectedLabel;
};

// Probes outlive the tasks: TearDown's reset destroys task frames that point at them.
class EngineTaskWaitTable : public EngineTest, public ::testing::WithParamInterface<WaitCase> {
protected:
    Probe probe;
};

TEST_P(EngineTaskWaitTable, ResumesInTheExpectedFrameAndPhase) {
    const WaitCase& c = GetParam();
    InstallLabels();
    Time::SetTimeScale(c.timeScale);
    auto starter = GameObject::Create("host")->AddComponent<Starter>();
    starter->make = c.make;
    starter->probe = &probe;
    for (int i = 0; i < 30 && probe.hits == 0; ++i) Engine::Step(c.dt);
    EXPECT_EQ(probe.frame, c.expectedFrame);
    if (c.expectedFrame >= 0) {
        EXPECT_EQ(probe.label, c.expectedLabel);
        EXPECT_EQ(probe.hits, 1);
    }
}

// Each task is started in the Update of frame 1 (time 0.1 s at dt 0.1 s).
INSTANTIATE_TEST_SUITE_P(EngineWaits, EngineTaskWaitTable,
    ::testing::Values(
        WaitCase{"NextFrame", NextFrame, 0.1, 1.0f, 2, "update"},
        WaitCase{"ZeroSecondsNeverInStartingFrame", Seconds0, 0.1, 1.0f, 2, "update"},
        WaitCase{"QuarterSecond", Seconds025, 0.1, 1.0f, 4, "update"},
        WaitCase{"ExactMultipleOfFrameTime", Seconds03, 0.1, 1.0f, 4, "update"},
        WaitCase{"ScaledStallsAtTimeScaleZero", Seconds1, 0.1, 0.0f, -1, ""},
        WaitCase{"ScaledRunsFasterAtTimeScaleTwo", Seconds04, 0.1, 2.0f, 3, "update"},
        WaitCase{"CappedDeltaSlowsScaledWait", Seconds05, 1.0, 1.0f, 3, "update"},
        WaitCase{"RealtimeZeroNextFrame", Real0, 0.1, 0.0f, 2, "update"},
        WaitCase{"RealtimeRunsAtTimeScaleZero", Real025, 0.1, 0.0f, 4, "update"},
        WaitCase{"ZeroFramesGoesOnAtOnce", Frames0, 0.1, 1.0f, 1, "update"},
        WaitCase{"TwoFrames", Frames2, 0.1, 1.0f, 3, "update"},
        WaitCase{"EndOfFrameSameFrameAfterRender", EndOfFrame, 0.1, 1.0f, 1, "render"},
        WaitCase{"EndOfFrameFromEndOfFrameIsNextFrame", EndOfFrameTwice, 0.1, 1.0f, 2, "render"},
        WaitCase{"FixedStepAfterFixedUpdate", FixedStep, 0.1, 1.0f, 2, "fixed"},
        WaitCase{"UntilTrueNextFrame", UntilTrue, 0.1, 1.0f, 2, "update"},
        WaitCase{"WhileFalseNextFrame", WhileFalse, 0.1, 1.0f, 2, "update"},
        WaitCase{"UntilPredicate", UntilFrame5, 0.1, 1.0f, 5, "update"},
        WaitCase{"NestedResumesInFrameInnerEnds", NestedNextFrame, 0.1, 1.0f, 2, "update"},
        WaitCase{"NestedTimedWait", NestedSeconds, 0.1, 1.0f, 4, "update"},
        WaitCase{"NestedWithoutWaitGoesOnAtOnce", NestedImmediate, 0.1, 1.0f, 1, "update"}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

class EngineTaskTest : public EngineTest {
protected:
    Probe p, failing, healthy;
};

// Endless task that counts one step on starting and one more each frame, so after n undisturbed
// frames steps is n + 1.
Task CountSteps(Probe& p) {
    Guard guard{&p.guardsDestroyed};
    for (;;) {
        ++p.steps;
        co_await WaitForNextFrame();
    }
}

TEST_F(EngineTaskTest, FirstStepRunsInsideStartCoroutine) {
    auto host = GameObject::Create("h")->AddComponent<Host>();
    Coroutine c = host->StartCoroutine(CountSteps(p));
    EXPECT_EQ(p.steps, 1);
    EXPECT_TRUE(c.IsValid());
    EXPECT_TRUE(c.IsRunning());
    Frames(3);
    EXPECT_EQ(p.steps, 4);
}

TEST_F(EngineTaskTest, WaitStartedBetweenFramesResumesInTheNextFrame) {
    Frames(2);
    auto host = GameObject::Create("h")->AddComponent<Host>();
    host->StartCoroutine(Seconds0(p));
    EXPECT_EQ(p.hits, 0);
    Frames(1);
    EXPECT_EQ(p.frame, 3);
}

// One wait at the bottom of a chain of three tasks, so the whole chain unwinds in frame 1. A frame
// of delay per level would give 2 and 3 instead.
TEST_F(EngineTaskTest, NestedChainKeepsFrameCount) {
    auto host = GameObject::Create("h")->AddComponent<Host>();
    host->StartCoroutine(NestedTwoLevels(p));
    Frames(1);
    EXPECT_EQ(p.frame, 1);
    EXPECT_EQ(p.steps, 1);  // the outermost resumed in the same frame as the innermost ended
}

enum class StopBy { Handle, StopAll, DestroyImmediateHost, DestroyHostObject, DeactivateObject, DeactivateParent };

struct StopCase {
    const char* name;
    StopBy how;
    int stepsAfter;  // steps seen once the stop has taken effect
};

class EngineTaskStopTable : public EngineTest, public ::testing::WithParamInterface<StopCase> {
protected:
    Probe p;
};

// Lets the task reach 1 + 2 = 3 steps, stops it in the chosen way and runs three more frames. A
// guard count of 1 shows that its coroutine frame was destroyed by then, not left for TearDown.
TEST_P(EngineTaskStopTable, StoppedTaskRunsNoFurtherCodeAndFreesItsFrame) {
    const StopCase& c = GetParam();
    auto parent = GameObject::Create("parent");
    auto go = GameObject::Create("h");
    go->transform()->SetParent(parent->transform());
    auto host = go->AddComponent<Host>();
    Coroutine co = host->StartCoroutine(CountSteps(p));
    Frames(2);
    ASSERT_EQ(p.steps, 3);
    switch (c.how) {
        case StopBy::Handle: host->StopCoroutine(co); break;
        case StopBy::StopAll: host->StopAllCoroutines(); break;
        case StopBy::DestroyImmediateHost: Object::DestroyImmediate(host); break;
        case StopBy::DestroyHostObject: Object::Destroy(go); break;
        case StopBy::DeactivateObject: go->SetActive(false); break;
        case StopBy::DeactivateParent: parent->SetActive(false); break;
    }
    Frames(3);
    EXPECT_EQ(p.steps, c.stepsAfter);
    EXPECT_EQ(p.guardsDestroyed, 1);
    EXPECT_FALSE(co.IsRunning());
    if (c.how == StopBy::DeactivateObject) {
        go->SetActive(true);
        Frames(2);
        EXPECT_EQ(p.steps, c.stepsAfter);  // reactivation does not bring it back
    }
}

// A deferred Destroy between frames takes effect at the end of the next
// frame, so the task still gets that frame's step.
INSTANTIATE_TEST_SUITE_P(EngineStops, EngineTaskStopTable,
                         ::testing::Values(StopCase{"ByHandle", StopBy::Handle, 3},
                                           StopCase{"StopAll", StopBy::StopAll, 3},
                                           StopCase{"HostDestroyedImmediately", StopBy::DestroyImmediateHost, 3},
                                           StopCase{"HostObjectDestroyedEndOfFrame", StopBy::DestroyHostObject, 4},
                                           StopCase{"ObjectDeactivated", StopBy::DeactivateObject, 3},
                                           StopCase{"ParentDeactivated", StopBy::DeactivateParent, 3}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(EngineTaskTest, DisablingTheBehaviourKeepsItsTasks) {
    auto host = GameObject::Create("h")->AddComponent<Host>();
    host->StartCoroutine(CountSteps(p));
    host->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(p.steps, 3);
}

Task InnerForever(Probe& p) {
    Guard guard{&p.guardsDestroyed};
    co_await WaitForSeconds(100.0f);
    ++p.steps;  // must never run
}
Task OuterAwaitingForever(Probe& p) {
    Guard guard{&p.guardsDestroyed};
    co_await InnerForever(p);
    ++p.steps;  // must never run
}

// The guards are read straight after StopCoroutine, before another frame, so the inner and outer
// coroutine frames must both be destroyed within the call.
TEST_F(EngineTaskTest, StoppingAnOuterTaskDestroysTheNestedChain) {
    auto host = GameObject::Create("h")->AddComponent<Host>();
    Coroutine co = host->StartCoroutine(OuterAwaitingForever(p));
    Frames(2);
    host->StopCoroutine(co);
    EXPECT_EQ(p.guardsDestroyed, 2);
    Frames(3, 100.0);
    EXPECT_EQ(p.steps, 0);
}

// Stopping does not cut the body off at the call: it runs on to the next co_await, which it must
// not get past.
Task StopsItself(Host* host, Probe& p, bool* callbackRan) {
    ++p.steps;
    host->StopAllCoroutines();
    co_await WaitForNextFrame();
    *callbackRan = true;
}

Task StopsItselfInner(Host* host, Probe& p) {
    ++p.steps;
    host->StopAllCoroutines();
    co_return;
}

Task StopsItselfInNested(Host* host, Probe& p, bool* callbackRan) {
    co_await StopsItselfInner(host, p);
    *callbackRan = true;  // the inner ended after the stop: no continuation
}

TEST_F(EngineTaskTest, StopFromInsideTheTaskTakesEffectAtItsNextWait) {
    bool callbackRan = false;
    auto host = GameObject::Create("h")->AddComponent<Host>();
    Coroutine co = host->StartCoroutine(StopsItself(host, p, &callbackRan));
    EXPECT_FALSE(co.IsRunning());
    Frames(3);
    EXPECT_EQ(p.steps, 1);
    EXPECT_FALSE(callbackRan);
}

TEST_F(EngineTaskTest, StopInsideANestedTaskDoesNotContinueTheOuter) {
    bool callbackRan = false;
    auto host = GameObject::Create("h")->AddComponent<Host>();
    host->StartCoroutine(StopsItselfInNested(host, p, &callbackRan));
    Frames(2);
    EXPECT_EQ(p.steps, 1);
    EXPECT_FALSE(callbackRan);
}

// Awaits that normally go on without suspending.
enum class ImmediateAwait { EmptyTask, ZeroFrames, EmptyPredicate, TaskWithoutWait };

// These awaits would normally let the body run on in the same step. After the stop each must still
// act as the point where the task ends, or ranOn is set.
Task StopsItselfThenAwaits(Host* host, ImmediateAwait kind, bool* ranOn) {
    host->StopAllCoroutines();
    switch (kind) {
        case ImmediateAwait::EmptyTask: co_await Task(); break;
        case ImmediateAwait::ZeroFrames: co_await WaitForFrames(0); break;
        case ImmediateAwait::EmptyPredicate: co_await WaitUntil(nullptr); break;
        case ImmediateAwait::TaskWithoutWait: co_await InnerNoWait(); break;
    }
    *ranOn = true;
}

TEST_F(EngineTaskTest, StoppedTaskDoesNotGoOnThroughAnImmediateAwait) {
    for (ImmediateAwait kind : {ImmediateAwait::EmptyTask, ImmediateAwait::ZeroFrames,
                                ImmediateAwait::EmptyPredicate, ImmediateAwait::TaskWithoutWait}) {
        SCOPED_TRACE(static_cast<int>(kind));
        bool ranOn = false;
        auto host = GameObject::Create("h")->AddComponent<Host>();
        Coroutine co = host->StartCoroutine(StopsItselfThenAwaits(host, kind, &ranOn));
        Frames(2);
        EXPECT_FALSE(ranOn);
        EXPECT_FALSE(co.IsRunning());
    }
}

// The handle is taken by value so that the coroutine frame keeps its own copy; a reference could
// dangle after the first suspension.
Task DestroysOwnHostThenWaits(Handle<GameObject> go, Probe& p) {
    Object::Destroy(go);
    for (;;) {
        ++p.steps;
        co_await WaitForNextFrame();
    }
}

TEST_F(EngineTaskTest, TaskDestroyingItsHostEndsWithTheHost) {
    auto go = GameObject::Create("h");
    auto host = go->AddComponent<Host>();
    host->StartCoroutine(DestroysOwnHostThenWaits(go, p));
    EXPECT_TRUE(go);  // deferred to the end of the next frame, which still steps the task
    Frames(3);
    EXPECT_EQ(p.steps, 2);
    EXPECT_FALSE(go);
}

Task ThrowsAfterAFrame(Probe& p) {
    co_await WaitForNextFrame();
    ++p.steps;
    throw std::runtime_error("boom");
}
Task OuterOfThrowing(Probe& p) {
    Guard guard{&p.guardsDestroyed};
    co_await ThrowsAfterAFrame(p);
    p.Hit();  // must not run
}

// Separate probes tell the failing chain from its neighbour on the same host: the first stops at 1
// step, the second reaches 1 + 3 = 4.
TEST_F(EngineTaskTest, ExceptionIsLoggedAndEndsOnlyThatTaskChain) {
    auto host = GameObject::Create("h")->AddComponent<Host>();
    Coroutine bad = host->StartCoroutine(OuterOfThrowing(failing));
    host->StartCoroutine(CountSteps(healthy));
    Frames(3);
    EXPECT_TRUE(Logged(LogLevel::Error, "boom"));
    EXPECT_EQ(failing.steps, 1);
    EXPECT_EQ(failing.hits, 0);
    EXPECT_EQ(failing.guardsDestroyed, 1);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_EQ(healthy.steps, 4);
}

TEST_F(EngineTaskTest, ThrowingPredicateEndsTheTask) {
    auto host = GameObject::Create("h")->AddComponent<Host>();
    struct Local {
        static Task Run(Probe& probe) {
            // The return type is spelled out because a body that just throws would deduce void,
            // which does not convert to a bool result.
            co_await WaitUntil([]() -> bool { throw std::runtime_error("bad predicate"); });
            probe.Hit();
        }
    };
    Coroutine co = host->StartCoroutine(Local::Run(p));
    Frames(2);
    EXPECT_FALSE(co.IsRunning());
    EXPECT_EQ(p.hits, 0);
    EXPECT_TRUE(Logged(LogLevel::Error, "bad predicate"));
}

// Notes a destruction that happens while its owner is still running.
struct RunningSentinel {
    bool* inCall;
    bool* destroyedWhileRunning;
    // Runs when the last shared_ptr to it goes, here when the predicate that captured it is
    // destroyed. If inCall is still set, that happened in the middle of the predicate's own call.
    ~RunningSentinel() {
        if (*inCall) *destroyedWhileRunning = true;
    }
};

Task WaitsOn(std::function<bool()> predicate) { co_await WaitUntil(std::move(predicate)); }

// The predicate stops the task that owns it. Releasing the closure at that point would leave the
// rest of the lambda using destroyed captures, so its destruction has to wait until the call
// returns.
TEST_F(EngineTaskTest, PredicateThatStopsItsOwnTaskOutlivesTheCall) {
    auto go = GameObject::Create("h");
    auto host = go->AddComponent<Host>();
    bool inCall = false, destroyedWhileRunning = false;
    int calls = 0;
    auto sentinel = std::make_shared<RunningSentinel>(RunningSentinel{&inCall, &destroyedWhileRunning});
    Coroutine co;
    co = host->StartCoroutine(WaitsOn([sentinel, host, &co, &inCall, &calls] {
        inCall = true;
        ++calls;
        host->StopCoroutine(co);
        inCall = false;
        return false;
    }));
    // Leaves the closure as the sentinel's owner; a reference kept here would delay the destructor
    // past the moment it is meant to observe.
    sentinel.reset();
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(co.IsRunning());
    EXPECT_FALSE(destroyedWhileRunning);
}

// Here the whole object goes during the call and the predicate then returns true; the task must be
// over all the same.
TEST_F(EngineTaskTest, PredicateThatDestroysItsHostOutlivesTheCall) {
    auto go = GameObject::Create("h");
    auto host = go->AddComponent<Host>();
    bool inCall = false, destroyedWhileRunning = false;
    auto sentinel = std::make_shared<RunningSentinel>(RunningSentinel{&inCall, &destroyedWhileRunning});
    Coroutine co = host->StartCoroutine(WaitsOn([sentinel, go, &inCall] {
        inCall = true;
        Object::DestroyImmediate(go);
        inCall = false;
        return true;
    }));
    sentinel.reset();
    Frames(2);
    EXPECT_FALSE(go);
    EXPECT_FALSE(co.IsRunning());
    EXPECT_FALSE(destroyedWhileRunning);
}

// Two refusals that give an invalid handle: an inactive object, and a Task already moved into an
// earlier start. Creating a Task does not run its body, so the refused one leaves the counters at
// 0.
TEST_F(EngineTaskTest, RefusedOnInactiveObjectAndForUsedTasks) {
    auto go = GameObject::Create("sleeping");
    auto host = go->AddComponent<Host>();
    go->SetActive(false);
    Coroutine refused = host->StartCoroutine(CountSteps(p));
    EXPECT_FALSE(refused.IsValid());
    EXPECT_EQ(p.steps, 0);
    EXPECT_EQ(p.guardsDestroyed, 0);  // never entered the body
    EXPECT_TRUE(Logged(LogLevel::Error, "inactive"));

    go->SetActive(true);
    Task t = CountSteps(p);
    EXPECT_TRUE(host->StartCoroutine(std::move(t)).IsValid());
    EXPECT_FALSE(host->StartCoroutine(std::move(t)).IsValid());  // moved-from: empty
    EXPECT_EQ(p.steps, 1);
}

// The task survives the other host's request and takes its normal next step: 1 + 1 = 2.
TEST_F(EngineTaskTest, StopCoroutineIgnoresTasksOfOtherHosts) {
    auto a = GameObject::Create("a")->AddComponent<Host>();
    auto b = GameObject::Create("b")->AddComponent<Host>();
    Coroutine co = a->StartCoroutine(CountSteps(p));
    b->StopCoroutine(co);
    Frames(1);
    EXPECT_TRUE(co.IsRunning());
    EXPECT_EQ(p.steps, 2);
}

}  // namespace
