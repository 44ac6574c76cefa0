/*
 * Checks Event, which calls its subscribed handlers in order of subscription. The tests cover
 * changes to the list during a send, handlers that throw, the ways to unsubscribe, and use from
 * several threads. A send works on the handlers present when it began: later additions wait for
 * the next send, while removed ones are skipped at once.
 */
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/runtime/EngineFixture.h"
#include "engine/runtime/Event.h"

using namespace engine;
using namespace enginetest;
using ::testing::ElementsAre;

namespace {

class EngineEventTest : public EngineTest {};

TEST_F(EngineEventTest, HandlersRunInOrderAndSubscriptionsDuringASendAreSnapshotted) {
    Event<int> e;
    std::vector<std::string> calls;
    // Captured by reference, because the first handler is made before this token exists and reads
    // it when it runs.
    EventToken second = 0;
    e.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.Subscribe([&](int w) { calls.push_back("added " + std::to_string(w)); });  // misses this send
        e.Unsubscribe(second);                                                      // not called in this send
    });
    second = e.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    e.Subscribe([&](int v) { calls.push_back("third " + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_THAT(calls, ElementsAre("first 1", "third 1"));
    calls.clear();
    e.Invoke(2);
    // One handler was added during the first send and is called now. The first handler adds
    // another during this send, which has to wait in turn.
    EXPECT_THAT(calls, ElementsAre("first 2", "third 2", "added 2"));
}

TEST_F(EngineEventTest, ThrowingHandlerIsLoggedAndTheRestStillRun) {
    Event<const std::string&> e;
    std::vector<std::string> calls;
    e.Subscribe([](const std::string&) { throw std::runtime_error("handler broke"); });
    e.Subscribe([&](const std::string& s) { calls.push_back(s); });
    e.Invoke("payload");
    // The thrower subscribed first, so the payload arriving shows that the send went on past it.
    EXPECT_THAT(calls, ElementsAre("payload"));
    EXPECT_TRUE(Logged(LogLevel::Error, "handler broke"));
}

TEST_F(EngineEventTest, TokensOwnersAndClear) {
    Event<> e;
    int a = 0, b = 0, c = 0;
    // Serves purely as an address that groups handlers; its value is not used.
    int ownerKey = 0;
    EventToken ta = e.Subscribe([&] { ++a; });
    e.Subscribe([&] { ++b; }, &ownerKey);
    e.Subscribe([&] { ++b; }, &ownerKey);
    e.Subscribe([&] { ++c; });
    // A null handler yields token 0 and is not counted, so the count below stays at four.
    EXPECT_EQ(e.Subscribe(nullptr), 0u);  // refused
    EXPECT_EQ(e.HandlerCount(), 4u);

    EXPECT_EQ(e.UnsubscribeOwner(&ownerKey), 2u);
    EXPECT_EQ(e.UnsubscribeOwner(nullptr), 0u);  // anonymous handlers stay
    EXPECT_TRUE(e.Unsubscribe(ta));
    // A token works once; a second removal reports that nothing was found.
    EXPECT_FALSE(e.Unsubscribe(ta));
    e.Invoke();
    EXPECT_EQ(a + b, 0);
    EXPECT_EQ(c, 1);

    e.Clear();
    EXPECT_EQ(e.HandlerCount(), 0u);
    e.Invoke();  // nothing to call
    EXPECT_EQ(c, 1);
}

TEST_F(EngineEventTest, SubscribeAndSendFromManyThreads) {
    Event<int> e;
    std::atomic<int> total{0};
    std::atomic<bool> stop{false};
    std::thread sender([&] {
        while (!stop) e.Invoke(1);
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                // `total` is atomic because handlers run on the sender's thread, and it must
                // outlive the sender, which may still be calling a handler while that handler is
                // being removed.
                EventToken tok = e.Subscribe([&](int v) { total += v; });
                e.Unsubscribe(tok);
            }
        });
    for (auto& w : workers) w.join();
    // Set after the workers have finished, so sends go on during all of their 4 * 500
    // subscriptions.
    stop = true;
    sender.join();
    EXPECT_EQ(e.HandlerCount(), 0u);
}

}  // namespace
