/*
 * Checks the two listeners that receive live-ops notifications, MySmartObjectsEvents and
 * MyStoreEvents. Most tests call the callbacks directly and compare the captured log, the events
 * passed on to subscribers or the client's journal. The events are static and shared by all
 * instances, so a subscription stays until ResetForTests clears it. The last test takes the real
 * route: listeners are set on the client, the profile is restarted, and the callback arrives
 * during the next Update.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/liveops/LiveOpsClient.h"
#include "settings/callbacks/MySmartObjectsEvents.h"
#include "settings/callbacks/MyStoreEvents.h"
#include "tests/engine/runtime/EngineFixture.h"

namespace {

using namespace platform::liveops;
using Balancy::MySmartObjectsEvents;
using Balancy::MyStoreEvents;
using engine::LogLevel;

class LiveOpsCallbacksTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Subscribers are lambdas that hold local variables of a test by reference. One left over
        // from an earlier test would write to variables that no longer exist, so the events are
        // cleared both before and after each test.
        MySmartObjectsEvents::ResetForTests();
    }
    void TearDown() override {
        MySmartObjectsEvents::ResetForTests();
        EngineTest::TearDown();
    }

    std::string LastLine() const { return logs.empty() ? std::string() : logs.back().second; }

    // The client must be declared before the listener that is constructed from it, since members
    // are built in the order of their declaration.
    LiveOpsClient client;
    MySmartObjectsEvents objects{client};
    MyStoreEvents store;
};

// The callbacks take shared pointers to const data. The type is deduced from the argument, so a
// test can write the value in place.
template <class T>
std::shared_ptr<const T> Make(T value) {
    return std::make_shared<const T>(std::move(value));
}

TEST_F(LiveOpsCallbacksTest, EachCallbackWritesItsLine) {
    auto offer = Make(OfferInfo{"Starter Pack", 4.99f, 20});
    auto group = Make(OfferGroupInfo{"Weekend"});
    auto item = Make(StoreItemInfo{"Coins"});
    struct Case {
        std::function<void()> call;
        std::string line;
    };
    // A null object or an empty optional leaves its place blank, but the labels stay, so a line
    // keeps its shape. Numbers are written without trailing zeros, 4.99 as "4.99" and 2.0 as "2",
    // and flags as "True" or "False".
    const std::vector<Case> cases = {
        {[&] { objects.OnNewOfferActivated(offer); }, "=> OnNewOfferActivated: Starter Pack ; Price = 4.99 ; Discount = 20"},
        {[&] { objects.OnNewOfferActivated(nullptr); }, "=> OnNewOfferActivated:  ; Price =  ; Discount = "},
        {[&] { objects.OnNewOfferActivated(Make(OfferInfo{"Bare", {}, {}})); },
         "=> OnNewOfferActivated: Bare ; Price =  ; Discount = "},
        {[&] { objects.OnNewOfferGroupActivated(group); }, "=> OnNewOfferGroupActivated: Weekend"},
        {[&] { objects.OnOfferDeactivated(offer, false); }, "=> OnOfferDeactivated: Starter Pack ; wasPurchased = False"},
        {[&] { objects.OnOfferGroupDeactivated(group, true); }, "=> OnOfferGroupDeactivated: Weekend ; wasPurchased = True"},
        {[&] { objects.OnNewEventActivated(Make(GameEventInfo{"Harvest"})); }, "=> OnNewEventActivated: Harvest"},
        {[&] { objects.OnEventDeactivated(nullptr); }, "=> OnEventDeactivated: "},
        {[&] { objects.OnOfferPurchased(offer); }, "=> OnOfferPurchased: Starter Pack"},
        {[&] { objects.OnOfferGroupPurchased(group, item); }, "=> OnOfferGroupPurchased: Weekend : storeItem = Coins"},
        {[&] { objects.OnOfferFailedToPurchase(offer, "cancelled"); },
         "=> OnOfferFailedToPurchase: Starter Pack ; Error = cancelled"},
        {[&] { objects.OnStoreItemFailedToPurchase(item, "declined"); },
         "=> OnOfferFailedToPurchase: Coins ; Error = declined"},
        {[&] { objects.OnSegmentUpdated(Make(SegmentInfo{"Payers", true})); }, "=> OnSegmentUpdated: Payers ; IsIn = True"},
        {[&] { objects.OnSegmentUpdated(nullptr); }, "=> OnSegmentUpdated:  ; IsIn = "},
        {[&] { objects.OnUserProfilesLoaded(); }, "=> OnUserProfilesLoaded()"},
        {[&] { objects.OnSmartObjectsInitialized(); },
         "=> OnSmartObjectsInitialized:  You can now make purchase, request all GameEvents, GameOffers, A/B Tests, etc..."},
        {[&] { objects.OnAbTestStarted(Make(AbTestInfo{"board_size", "big"})); },
         "=> OnAbTestStarted: board_size ; Variant = big"},
        {[&] { objects.OnAbTestEnded(Make(AbTestInfo{"board_size", "big"})); }, "=> OnAbTestEnded: board_size"},
        {[&] { store.OnStoreResourcesMultiplierChanged(1.5f); }, "=> OnStoreResourcesMultiplierChanged: 1.5"},
        {[&] { store.OnStoreResourcesMultiplierChanged(2.0f); }, "=> OnStoreResourcesMultiplierChanged: 2"},
        {[&] { store.OnStoreUpdated(Make(StoreConfigInfo{"store.default"})); }, "=> OnStoreUpdated: store.default"},
        {[&] { store.OnStorePageUpdated(Make(StoreConfigInfo{"store.default"}), Make(StorePageInfo{"Coins"})); },
         "=> OnStorePageUpdated: store.default page = Coins"},
        {[&] { store.OnStorePageUpdated(nullptr, nullptr); }, "=> OnStorePageUpdated:  page = "},
    };
    for (const auto& c : cases) {
        // Clearing before each call lets the size check prove that a callback writes exactly one
        // line, with no extra warning when it is given null. It is an ASSERT because logs[0] is
        // read next.
        logs.clear();
        c.call();
        ASSERT_EQ(logs.size(), 1u) << c.line;
        EXPECT_EQ(logs[0].first, LogLevel::Message);
        EXPECT_EQ(logs[0].second, c.line);
    }
}

TEST_F(LiveOpsCallbacksTest, FiveCallbacksArePassedOnAsReceived) {
    std::vector<std::string> seen;
    // This subscriber tests for null because the offer below is null and is still passed on. The
    // others dereference directly, as this test gives them real objects.
    MySmartObjectsEvents::OnNewOfferActivatedEvent.Subscribe(
        [&](MySmartObjectsEvents::OfferPtr o) { seen.push_back("offer " + (o ? o->name : "none")); });
    MySmartObjectsEvents::OnNewOfferGroupActivatedEvent.Subscribe(
        [&](MySmartObjectsEvents::OfferGroupPtr g) { seen.push_back("group " + g->name); });
    MySmartObjectsEvents::OnOfferDeactivatedEvent.Subscribe([&](MySmartObjectsEvents::OfferPtr o, bool purchased) {
        seen.push_back("offer off " + o->name + (purchased ? " bought" : ""));
    });
    MySmartObjectsEvents::OnOfferGroupDeactivatedEvent.Subscribe(
        [&](MySmartObjectsEvents::OfferGroupPtr g) { seen.push_back("group off " + g->name); });
    MySmartObjectsEvents::OnSmartObjectsInitializedEvent.Subscribe([&] { seen.push_back("initialised"); });

    objects.OnNewOfferActivated(nullptr);
    objects.OnNewOfferGroupActivated(Make(OfferGroupInfo{"G"}));
    objects.OnOfferDeactivated(Make(OfferInfo{"O", {}, {}}), true);
    objects.OnOfferGroupDeactivated(Make(OfferGroupInfo{"G"}), true);  // the flag is only logged
    objects.OnSmartObjectsInitialized();
    objects.OnSmartObjectsInitialized();  // every initialisation reaches every subscriber
    objects.OnOfferPurchased(nullptr);    // passes nothing on
    // The list is compared right after the calls, with no frame or Update in between, so
    // subscribers must be called synchronously and in the order of the callbacks.
    EXPECT_EQ(seen, (std::vector<std::string>{"offer none", "group G", "offer off O bought", "group off G",
                                              "initialised", "initialised"}));
}

TEST_F(LiveOpsCallbacksTest, AConflictKeepsTheDevicesCopyAndIsLogged) {
    objects.OnSystemProfileConflictAppeared();
    // Asserted first because back() on an empty container is undefined behaviour. The listener
    // answers the conflict itself, within the callback, by a call on the client it was constructed
    // with.
    ASSERT_FALSE(client.Journal().empty());
    EXPECT_EQ(client.Journal().back(), "SolveProfileConflict 1");
    EXPECT_TRUE(Logged(LogLevel::Message, "=> OnSystemProfileConflictAppeared"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "keeping the device's copy"));
}

TEST_F(LiveOpsCallbacksTest, TheClientInitialisesTheObjectsThroughTheListener) {
    int initialised = 0;
    MySmartObjectsEvents::OnSmartObjectsInitializedEvent.Subscribe([&] { ++initialised; });
    // The client takes its listeners as shared pointers, so a second instance is made instead of
    // using the fixture's member. The subscription above still counts its callback, because the
    // event belongs to the class and not to an instance.
    auto listener = std::make_shared<MySmartObjectsEvents>(client);
    client.SetListeners(listener, std::make_shared<MyStoreEvents>());
    client.RestartUserProfile({});
    // The restart alone must not reach the listener. The notification waits for Update, so the
    // caller can finish its own setup first and is not called back in the middle of it.
    EXPECT_EQ(initialised, 0);
    client.Update();
    EXPECT_EQ(initialised, 1);
}

}  // namespace
