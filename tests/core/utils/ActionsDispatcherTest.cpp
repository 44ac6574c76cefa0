/*
 * These tests cover work passed between threads. ActionsDispatcher queues actions from any thread
 * and runs them in passes on the thread that calls RunPendingActions, while RunAsync sends work
 * the other way, to a worker. WaitForThreadedTask runs a task on its own thread and is polled
 * until the task ends. The tests check order, single execution, failures that are logged without
 * stopping the rest, and the lifetime of the threads, using promises and atomics to synchronise.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/utils/ActionsDispatcher.h"
#include "core/utils/ApplicationQuitting.h"
#include "core/debug/Debugger.h"
#include "core/utils/WaitForThreadedTask.h"

using ZUDiru::Debugging::Debugger;
using ZUDiru::Utils::ActionsDispatcher;
using ZUDiru::Utils::ThreadPriority;
using ZUDiru::Utils::WaitForThreadedTask;

namespace {

class ActionsDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debugger::ResetForTests();
        // Initialize keeps an existing instance, so the reset has to come first for a test to
        // start with an empty queue.
        ActionsDispatcher::ResetForTests();
        ActionsDispatcher::Initialize();
        dispatcher = ActionsDispatcher::Instance();
        Debugger::SubscribeLineSent([this](const std::string& line) {
            // Lines may be logged from worker threads, so the list is guarded.
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(line);
        });
    }
    void TearDown() override {
        ActionsDispatcher::ResetForTests();
        Debugger::ResetForTests();
    }

    ActionsDispatcher* dispatcher = nullptr;
    std::mutex mutex;
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(ActionsDispatcherTest, InitializeKeepsTheOneInstance) {
    ASSERT_NE(dispatcher, nullptr);
    ActionsDispatcher::Initialize();
    EXPECT_EQ(ActionsDispatcher::Instance(), dispatcher);
    dispatcher->RunPendingActions();  // nothing queued: a quiet pass
}

// Order is promised within each thread. Actions of the two threads may interleave, so each thread
// has its own list.
TEST_F(ActionsDispatcherTest, ActionsFromTwoThreadsRunOnceInOrderOnTheMainThread) {
    constexpr int kPerThread = 1000;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::vector<int>> seen(2);  // touched only on the main thread
    std::atomic<int> offMain{0};
    std::atomic<int> done{0};

    std::vector<std::thread> workers;
    for (int t = 0; t < 2; ++t) {
        // The thread number is captured by value, because the loop variable changes and goes away
        // while the workers run.
        workers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                dispatcher->RunOnMainThread([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    seen[t].push_back(i);
                });
            }
            // Set after the thread's last action has been queued, so once both are counted nothing
            // more will arrive.
            ++done;
        });
    }
    while (done.load() < 2) dispatcher->RunPendingActions();
    for (auto& w : workers) w.join();
    // The last actions may have been queued after the loop's final pass, so one more pass drains
    // them. The second shows that no action runs twice.
    dispatcher->RunPendingActions();
    dispatcher->RunPendingActions();

    EXPECT_EQ(offMain.load(), 0);
    for (int t = 0; t < 2; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread)) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(ActionsDispatcherTest, ActionHandedInDuringAPassRunsNextPass) {
    std::vector<std::string> order;
    dispatcher->RunOnMainThread([&] {
        order.push_back("outer");
        dispatcher->RunOnMainThread([&] { order.push_back("inner"); });
        dispatcher->RunPendingActions();  // a nested pass must not disturb the running batch
    });
    dispatcher->RunOnMainThread([&] { order.push_back("second"); });
    dispatcher->RunPendingActions();
    // The nested pass ran neither the waiting action nor the new one: the first stays in the
    // running batch and the second is left for the next pass.
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "second"}));
    dispatcher->RunPendingActions();
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "second", "inner"}));
}

TEST_F(ActionsDispatcherTest, FailingActionIsLoggedAndTheRestStillRunOnce) {
    std::vector<int> ran;
    dispatcher->RunOnMainThread([&] { ran.push_back(1); });
    dispatcher->RunOnMainThread([&] {
        ran.push_back(2);
        throw std::runtime_error("boom");
    });
    dispatcher->RunOnMainThread([&] {
        ran.push_back(3);
        // Not derived from std::exception, so the dispatcher needs a handler for any type.
        throw 42;
    });
    dispatcher->RunOnMainThread([&] { ran.push_back(4); });
    EXPECT_NO_THROW(dispatcher->RunPendingActions());
    dispatcher->RunPendingActions();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(lines.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(lines[0].rfind("ERROR DEFAULT :: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("boom"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("ERROR DEFAULT :: ", 0), 0u) << lines[1];
}

TEST_F(ActionsDispatcherTest, RunAsyncRunsOnAWorker) {
    std::promise<std::thread::id> plain;
    std::promise<int> withState;
    ActionsDispatcher::RunAsync([&] { plain.set_value(std::this_thread::get_id()); });
    ActionsDispatcher::RunAsync([&](std::any state) { withState.set_value(std::any_cast<int>(state)); },
                                std::any(7));
    // Getting the value blocks until the worker has delivered it, so no sleep is needed.
    EXPECT_NE(plain.get_future().get(), std::this_thread::get_id());
    EXPECT_EQ(withState.get_future().get(), 7);
}

TEST(WaitForThreadedTaskTest, WaitsUntilTheTaskReturns) {
    std::promise<void> release;
    // Holds the task until the test releases it, so the first check cannot come too late and find
    // it finished.
    std::shared_future<void> gate = release.get_future().share();
    WaitForThreadedTask wait([gate] { gate.wait(); }, ThreadPriority::Highest);
    EXPECT_TRUE(wait.keepWaiting());
    release.set_value();
    while (wait.keepWaiting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(wait.isRunning());
}

TEST(WaitForThreadedTaskTest, FailingTaskStillEndsTheWait) {
    Debugger::ResetForTests();
    std::vector<std::string> lines;
    Debugger::SubscribeLineSent([&](const std::string& l) { lines.push_back(l); });
    {
        // An exception leaving a thread's function would end the program, so it has to be caught
        // on the worker and logged.
        WaitForThreadedTask wait([] { throw std::runtime_error("task broke"); });
        while (wait.keepWaiting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Debugger::ResetForTests();
    // The wait object was destroyed at the end of the scope above, so the log is read after the
    // task is over.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("task broke"), std::string::npos);
}

TEST(WaitForThreadedTaskTest, DestructionWaitsForTheThread) {
    std::atomic<bool> finished{false};
    {
        WaitForThreadedTask wait([&] {
            // Makes it likely that the scope ends while the task still runs. Without a join in the
            // destructor, the flag could still be false at the check.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished = true;
        });
    }
    EXPECT_TRUE(finished.load());
}

TEST(ApplicationQuittingTest, StartsNotQuitting) { EXPECT_FALSE(ZUDiru::Utils::ApplicationQuitting{}.quitting); }
