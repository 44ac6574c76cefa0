/*
 * Tests the queue that runs start-up steps one at a time, lowest priority number first, after the
 * splash has completed. A test subscribes steps that record their names, raises the splash event,
 * and ends the running step by unsubscribing it. The next step is then handed to the actions
 * dispatcher and starts when Pass runs the pending actions, so each test decides when that
 * happens. The dispatcher, the events and the debugger are static and are reset around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/utils/ActionsDispatcher.h"
#include "core/events/CoreEvents.h"
#include "core/debug/Debugger.h"
#include "core/startup/EventsQueue.h"

using ZUDiru::EventsQueue;
using ZUDiru::Debugging::Debugger;
using ZUDiru::Events::CoreEvents;
using ZUDiru::Utils::ActionsDispatcher;

namespace {

class EventsQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debugger::ResetForTests();
        Debugger::Init();
        ActionsDispatcher::ResetForTests();
        ActionsDispatcher::Initialize();
        CoreEvents::ResetForTests();
        Debugger::SubscribeLineSent([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(line);
        });
        // The queue is made after the events are reset because it listens for the splash from its
        // construction, and a later reset would cut it off. TearDown destroys it first for the
        // same reason, while the events and the dispatcher still exist.
        queue = std::make_unique<EventsQueue>();
    }
    void TearDown() override {
        queue.reset();
        CoreEvents::ResetForTests();
        ActionsDispatcher::ResetForTests();
        Debugger::ResetForTests();
    }

    // A step that records its name when it runs; body runs after the record.
    EventsQueue::Event Step(const std::string& name, std::function<void()> body = nullptr) {
        // The fixture is the owner of each step made here, so two calls with the same name give
        // the same step as far as the queue is concerned. The name is recorded before body runs,
        // so a step that throws still shows up in ran.
        return EventsQueue::Event{name, this, [this, name, body] {
                                      ran.push_back(name);
                                      if (body) body();
                                  }};
    }
    void Pass() { ActionsDispatcher::Instance()->RunPendingActions(); }
    void Splash() { CoreEvents::SendOnSplashScreenCompleted(true); }
    bool Logged(const std::string& line) {
        // The subscriber takes the same lock when it adds a line, so the list cannot change during
        // the search. The mutex is not recursive, so nothing may log while holding it.
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    size_t CountContaining(const std::string& part) {
        std::lock_guard<std::mutex> lock(mutex);
        size_t n = 0;
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<EventsQueue> queue;
    std::vector<std::string> ran;
    std::mutex mutex;
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(EventsQueueTest, StepsWaitForSplashThenRunLowestFirstOneAtATime) {
    const auto consent = Step("TryShowGDPRPopUp");
    const auto ads = Step("InitialiseAdSystems");
    const auto notifications = Step("RequestUserPermission");
    // The steps are added in the order 4, 1, 3 and must run as 1, 3, 4, which shows that priority
    // decides and not arrival.
    queue->Subscribe(notifications, 4);
    queue->Subscribe(consent, 1);
    queue->Subscribe(ads, 3);
    Pass();
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(queue->IsQueueActive());

    Splash();
    EXPECT_EQ(ran, (std::vector<std::string>{"TryShowGDPRPopUp"}));

    // Unsubscribing is how a running step says that it has finished; returning from its body does
    // not free the queue. A Pass without it starts nothing, as the check after the second Pass
    // shows.
    queue->Unsubscribe(consent);
    EXPECT_EQ(ran.size(), 1u) << "the next step waits for the dispatcher's pass";
    Pass();
    EXPECT_EQ(ran, (std::vector<std::string>{"TryShowGDPRPopUp", "InitialiseAdSystems"}));
    Pass();
    EXPECT_EQ(ran.size(), 2u) << "a running step holds back the rest";

    queue->Unsubscribe(ads);
    Pass();
    EXPECT_EQ(ran.back(), "RequestUserPermission");
    queue->Unsubscribe(notifications);
    Pass();
    EXPECT_FALSE(queue->HasActiveEvent());
    EXPECT_EQ(queue->PendingCount(), 0u);

    EXPECT_TRUE(Logged("MESSAGE CORE :: Event Queue - Subscribed TryShowGDPRPopUp"));
    EXPECT_TRUE(Logged("MESSAGE CORE :: Event Queue - Unsubscribed InitialiseAdSystems"));
}

TEST_F(EventsQueueTest, StepQueuedWhileAnotherRunsWaitsAndLowerPriorityIsTakenNext) {
    const auto first = Step("First");
    queue->Subscribe(first, 5);
    Splash();
    // Priority 9 is queued before 2, and both arrive while a step of priority 5 is running.
    // Neither interrupts it, and 2 is chosen when it ends.
    queue->Subscribe(Step("Late9"), 9);
    queue->Subscribe(Step("Late2"), 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"First"}));

    queue->Unsubscribe(first);
    Pass();
    EXPECT_EQ(ran, (std::vector<std::string>{"First", "Late2"}));
}

TEST_F(EventsQueueTest, StepQueuedWhileActiveAndIdleStartsInsideSubscribe) {
    Splash();
    queue->Subscribe(Step("Now"), 7);
    EXPECT_EQ(ran, (std::vector<std::string>{"Now"}));
    EXPECT_TRUE(queue->HasActiveEvent());
}

TEST_F(EventsQueueTest, StepEndingItselfStartsTheNextOnTheNextPassNotRecursively) {
    bool insideFirst = false;
    bool secondRanInsideFirst = false;
    EventsQueue::Event first;
    // The body refers to first by reference, so the variable must exist before it is assigned. If
    // Unsubscribe started the next step directly, Second would run while insideFirst is still
    // true.
    first = Step("First", [&] {
        insideFirst = true;
        queue->Unsubscribe(first);
        insideFirst = false;
    });
    queue->Subscribe(first, 1);
    queue->Subscribe(Step("Second", [&] { secondRanInsideFirst = insideFirst; }), 2);

    Splash();
    EXPECT_EQ(ran, (std::vector<std::string>{"First"}));
    EXPECT_FALSE(queue->HasActiveEvent());
    Pass();
    EXPECT_EQ(ran, (std::vector<std::string>{"First", "Second"}));
    EXPECT_FALSE(secondRanInsideFirst);
}

TEST_F(EventsQueueTest, DuplicatePriorityIsRefusedAndLoggedQueueUnchanged) {
    const auto held = Step("Held");
    queue->Subscribe(held, 1);
    // A different step on a taken priority is refused with one error line and no exception. Held
    // keeps its place, and the two passes below give the refused step a chance to run if it had
    // slipped in.
    EXPECT_NO_THROW(queue->Subscribe(Step("Intruder"), 1));
    EXPECT_EQ(CountContaining("ERROR"), 1u);
    EXPECT_EQ(CountContaining("Intruder not queued"), 1u);
    EXPECT_EQ(queue->PendingCount(), 1u);

    Splash();
    queue->Unsubscribe(held);
    Pass();
    Pass();
    EXPECT_EQ(ran, (std::vector<std::string>{"Held"}));
}

TEST_F(EventsQueueTest, SameStepSamePriorityIgnoredButSecondFreePriorityRunsTwice) {
    const auto step = Step("Twice");
    queue->Subscribe(step, 1);
    queue->Subscribe(step, 1);
    EXPECT_EQ(queue->PendingCount(), 1u);
    EXPECT_EQ(CountContaining("ERROR"), 0u);

    queue->Subscribe(step, 2);
    EXPECT_EQ(queue->PendingCount(), 2u);
    Splash();
    // This ends the running entry at priority 1 and leaves the waiting one at 2, although both are
    // the same step. That is why its name is recorded twice.
    queue->Unsubscribe(step);
    Pass();
    EXPECT_EQ(ran, (std::vector<std::string>{"Twice", "Twice"}));
}

TEST_F(EventsQueueTest, StepsAreTheSameByOwnerAndName) {
    int otherOwner = 0;
    const auto mine = Step("Shared");
    // Just the address of otherOwner matters: it makes this a different step from mine despite the
    // shared name. The later removal matches owner and name, and leaves mine queued.
    EventsQueue::Event theirs{"Shared", &otherOwner, [this] { ran.push_back("theirs"); }};
    queue->Subscribe(mine, 1);
    queue->Subscribe(theirs, 2);
    queue->Unsubscribe(EventsQueue::Event{"Shared", &otherOwner, nullptr});  // identity only, no body needed
    EXPECT_EQ(queue->PendingCount(), 1u);
    Splash();
    EXPECT_EQ(ran, (std::vector<std::string>{"Shared"}));
}

TEST_F(EventsQueueTest, WaitingStepUnsubscribedLeavesWithoutRunningUnknownOnlyLogs) {
    const auto first = Step("First");
    const auto leaver = Step("Leaver");
    queue->Subscribe(first, 1);
    queue->Subscribe(leaver, 2);
    queue->Subscribe(Step("Last"), 3);
    queue->Unsubscribe(leaver);
    // An unknown step is logged like a real removal but changes nothing: of three queued steps,
    // Leaver alone has gone, so two remain.
    queue->Unsubscribe(Step("Stranger"));
    EXPECT_TRUE(Logged("MESSAGE CORE :: Event Queue - Unsubscribed Stranger"));
    EXPECT_EQ(queue->PendingCount(), 2u);

    Splash();
    queue->Unsubscribe(first);
    Pass();
    EXPECT_EQ(ran, (std::vector<std::string>{"First", "Last"}));
}

TEST_F(EventsQueueTest, ThrowingStepIsLoggedAndStaysRunningUntilItEndsItself) {
    const auto thrower = Step("Thrower", [] { throw std::runtime_error("boom"); });
    queue->Subscribe(thrower, 1);
    queue->Subscribe(Step("Next"), 2);
    EXPECT_NO_THROW(Splash());
    EXPECT_EQ(CountContaining("Thrower failed: boom"), 1u);

    // The exception is caught and logged, but the step still counts as running, so this pass does
    // not start Next. The explicit Unsubscribe below is what releases it.
    Pass();
    EXPECT_EQ(ran, (std::vector<std::string>{"Thrower"}));
    EXPECT_TRUE(queue->HasActiveEvent());

    queue->Unsubscribe(thrower);
    Pass();
    EXPECT_EQ(ran, (std::vector<std::string>{"Thrower", "Next"}));
}

TEST_F(EventsQueueTest, SplashAnyFlagActivatesAndQueuesGoneEarlyAreNeverCalled) {
    std::make_unique<EventsQueue>().reset();  // left the splash event on destruction
    const auto first = Step("First");
    queue->Subscribe(first, 1);
    queue->Subscribe(Step("Second"), 2);
    CoreEvents::SendOnSplashScreenCompleted(false);
    EXPECT_TRUE(queue->IsQueueActive());
    queue->Unsubscribe(first);
    // The hand-over to Second is already pending in the dispatcher when the queue is destroyed, so
    // the pending action must cope with the queue being gone.
    queue.reset();
    Pass();  // the hand-over finds no queue and does nothing
    EXPECT_EQ(ran, (std::vector<std::string>{"First"}));
}
