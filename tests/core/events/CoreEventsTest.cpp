/*
 * Checks that the static event hubs hand each sent event to their subscribers, and that a bank
 * built on the base class follows those events only while it is set up. The hubs are process-wide
 * state, so the fixture resets them before and after each test. Debugger lines are collected
 * during a test, so that a test can also assert that nothing was reported. The bank tests drive
 * the base class purely through hub sends, with a small table-backed bank standing in for real
 * storage.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ads/AdEvents.h"
#include "core/ads/AdsProviderBase.h"
#include "core/progress/BaseBank.h"
#include "core/ads/CoreAdImpressionData.h"
#include "core/events/CoreEvents.h"
#include "core/ads/CoreMediatorImpressionData.h"
#include "core/debug/Debugger.h"
#include "core/events/GameCoreEvents.h"
#include "core/json/OrderedMap.h"
#include "core/events/UIEvents.h"
#include "core/events/VLLoadEvents.h"

using VLAds::AdType;
using VLAds::Ads::AdEvents;
using VLAds::Ads::AdsProviderBase;
using VLAds::Ads::CoreAdImpressionData;
using VLAds::Ads::CoreMediatorImpressionData;
using VLGameCore::Bank::BaseBank;
using VLGameCore::Events::GameCoreEvents;
using VLGameCore::Events::VLLoadEvents;
using ZUDiru::Debugging::Debugger;
using ZUDiru::Events::CoreEvents;
using ZUDiru::UI::UIEvents;

namespace {

// Pop-ups belong to the presentation layer; the hubs only pass the pointer on.
ZUDiru::UI::PopUpBase* FakePopup() {
    // Being static, the address is the same on each call, so a test can compare a received pointer
    // with a fresh call. The target is an int, so the pointer may be compared but must not be
    // dereferenced as a pop-up.
    static int storage = 0;
    return reinterpret_cast<ZUDiru::UI::PopUpBase*>(&storage);
}

// A hub that gains static subscribers and is used here belongs in this list, otherwise handlers
// that capture one test's locals could still be registered in the next.
void ResetHubs() {
    CoreEvents::ResetForTests();
    UIEvents::ResetForTests();
    VLLoadEvents::ResetForTests();
    GameCoreEvents::ResetForTests();
    AdEvents::ResetForTests();
    AdsProviderBase::ResetForTests();
}

class CoreEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debugger::ResetForTests();
        ResetHubs();
        // The handler captures this fixture, so it must not be called once the fixture is gone;
        // TearDown resets the Debugger while the members still exist.
        Debugger::SubscribeLineSent([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(line);
        });
    }
    void TearDown() override {
        ResetHubs();
        Debugger::ResetForTests();
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

// A bank over a plain table, to watch what the base records.
class TableBank : public BaseBank {
public:
    // The table changes before the event goes out, so subscribers get the new balance together
    // with the difference: 100 plus 25 under one id is sent as value 125, difference 25.
    void AddMoney(int64_t money, const std::string&, const std::string&, const std::string& id) override {
        balances[id] += money;
        GameCoreEvents::SendMoneyValueChanged(balances[id], id, money);
    }
    // Sets the balance silently: unlike AddMoney, no event is sent, so subscribers do not hear of
    // it.
    void OverrideMoney(int64_t money, const std::string& id) override { balances[id] = money; }
    bool Purchase(int64_t, const std::string&, const std::string&) override { return false; }
    // The counter makes calls from the base visible, which lets a test tell whether a hub event
    // still reaches the bank.
    int64_t FetchCurrentMoney(const std::string& id) override {
        ++fetches;
        return balances[id];
    }
    ZUDiru::Utils::OrderedMap<std::string, int64_t> balances;
    int fetches = 0;
};

class PlainDelegate : public BaseBank::IDelegate {
public:
    std::string GetGameRewardCurrencyID() override { return "coin"; }
    std::vector<std::string> GetGameCurrenciesOrrin() override { return {"coin", "paint_point"}; }
};

}  // namespace

// The first send empties the subscriber list after both handlers have run, so the second send,
// with false, finds nobody and the recorded values stay as they were.
TEST_F(CoreEventsTest, SplashCompletedIsDeliveredOnceThenItsSubscribersAreDropped) {
    std::vector<bool> first;
    int second = 0;
    CoreEvents::OnSplashScreenCompleted.Subscribe([&](bool splash) { first.push_back(splash); });
    CoreEvents::OnSplashScreenCompleted.Subscribe([&](bool) { ++second; });
    CoreEvents::SendOnSplashScreenCompleted(true);
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(second, 1);
    EXPECT_EQ(CoreEvents::OnSplashScreenCompleted.HandlerCount(), 0u);

    CoreEvents::SendOnSplashScreenCompleted(false);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second, 1);
}

TEST_F(CoreEventsTest, EverySendWithoutSubscribersDoesNothing) {
    const CoreMediatorImpressionData revenue("unit", std::nullopt, "banner", "BANNER", std::nullopt, "{}", "MAX",
                                             "net", "", "");
    const CoreAdImpressionData started("unit", std::nullopt, "level_end", 0.5f);
    // The two lambdas with [&] refer to revenue and started, which therefore have to be declared
    // before this list and outlive it.
    const std::vector<std::function<void()>> sends = {
        [] { CoreEvents::SendSystemBackPressedEvent(); },
        [] { CoreEvents::SendPopupShownEvent(FakePopup()); },
        [] { CoreEvents::SendPopupClosedEvent(nullptr); },
        [] { CoreEvents::SendHighPriorityOnApplicationPauseEvent(true); },
        [] { CoreEvents::SendLowPriorityOnApplicationPauseEvent(false); },
        [] { CoreEvents::SendHighPriorityOnApplicationQuitEvent(); },
        [] { CoreEvents::SendLowPriorityOnApplicationQuitEvent(); },
        [] { CoreEvents::SendNewPlayRecordedEvent(); },
        [] { CoreEvents::SendOnIDFACompleted(); },
        [] { CoreEvents::SendOnSplashScreenCompleted(true); },
        [] { CoreEvents::SendOnCanvasChangedEvent(); },
        [] { CoreEvents::SendPlayerCreated(); },
        [] { CoreEvents::SendPlayerUpdated(); },
        [] { CoreEvents::SendNoAdsPurchased(); },
        [] { UIEvents::SendPopUpShownEvent(1); },
        [] { UIEvents::SendPopUpClosedEvent(0); },
        [] { UIEvents::SendSubscriptionOpenedEvent(); },
        [] { UIEvents::SendSubscriptionClosedEvent(); },
        [] { VLLoadEvents::SendLoadScreenClosedEvent(); },
        [] { GameCoreEvents::SendLevelCompletedEvent(); },
        [] { GameCoreEvents::SendGameStageStartedEvent(); },
        [] { GameCoreEvents::SendGameplayLevelCompletedEvent(); },
        [] { GameCoreEvents::SendGameplayStageCompleteEvent(); },
        [] { GameCoreEvents::SendGameOverEvent(); },
        [] { GameCoreEvents::SendGameRestartedEvent(); },
        [] { GameCoreEvents::SendGameStartedEvent(); },
        [] { GameCoreEvents::SendLevelGeneratedEvent(); },
        [] { GameCoreEvents::SendMoneyValueChanged(5, std::nullopt, 5); },
        [] { GameCoreEvents::SendNewProgressRewardable(nullptr); },
        [] { GameCoreEvents::SendGameStageCompletedEvent(); },
        [] { GameCoreEvents::SendGameStageFailedEvent(); },
        [] { AdEvents::SendAdShownEvent("level_end"); },
        [] { AdEvents::SendAdStartedShowEvent(); },
        [] { AdEvents::SendAdFailedShowEvent(); },
        [&] { AdEvents::SendMediatorRevenuePaidEvent(revenue); },
        [] { AdEvents::SendFullscreenAdStartedEvent("MAX"); },
        [] { AdEvents::SendFullscreenAdFinishedEvent(AdType::REWARD); },
        [] { AdEvents::SendOnBannersStatusChangedEvent(); },
        [&] { AdsProviderBase::OnInterstitialAdStarted(started); },
        [] { AdsProviderBase::OnRewardedVideoAdRewarded(); },
    };
    // The index counts from 0 in list order, so "send #0" is the back-button event.
    for (size_t i = 0; i < sends.size(); ++i) EXPECT_NO_THROW(sends[i]()) << "send #" << i;
    EXPECT_TRUE(lines.empty());
}

// The throwing handler subscribes first on purpose: were the exception to end delivery, the second
// handler would record nothing.
TEST_F(CoreEventsTest, ThrowingSubscriberDoesNotStopTheLaterOnes) {
    std::vector<ZUDiru::UI::PopUpBase*> seen;
    CoreEvents::PopupShown.Subscribe([](ZUDiru::UI::PopUpBase*) { throw std::runtime_error("first"); });
    CoreEvents::PopupShown.Subscribe([&](ZUDiru::UI::PopUpBase* p) { seen.push_back(p); });
    EXPECT_NO_THROW(CoreEvents::SendPopupShownEvent(FakePopup()));
    EXPECT_EQ(seen, std::vector<ZUDiru::UI::PopUpBase*>{FakePopup()});

    int later = 0;
    // An int is not a std::exception, so a hub that caught only that type would let this one
    // escape.
    GameCoreEvents::GameStarted.Subscribe([] { throw 42; });
    GameCoreEvents::GameStarted.Subscribe([&] { ++later; });
    EXPECT_NO_THROW(GameCoreEvents::SendGameStartedEvent());
    EXPECT_EQ(later, 1);
}

TEST_F(CoreEventsTest, ArgumentsReachSubscribersAndAMissingCurrencyArrivesEmpty) {
    std::vector<std::string> money;
    GameCoreEvents::MoneyValueChanged.Subscribe([&](int64_t value, const std::string& id, int64_t diff) {
        money.push_back(std::to_string(value) + "|" + id + "|" + std::to_string(diff));
    });
    // This value does not fit in 32 bits, so a narrowing anywhere on the way would change the
    // text. The missing id arrives as an empty string, hence nothing between the bars in
    // "7000000000||0".
    GameCoreEvents::SendMoneyValueChanged(7000000000LL, std::nullopt, 0);
    GameCoreEvents::SendMoneyValueChanged(12, std::string("coin"), -3);
    EXPECT_EQ(money, (std::vector<std::string>{"7000000000||0", "12|coin|-3"}));

    std::vector<int32_t> counts;
    UIEvents::PopUpClosed.Subscribe([&](int32_t n) { counts.push_back(n); });
    UIEvents::SendPopUpClosedEvent(2);
    EXPECT_EQ(counts, std::vector<int32_t>{2});

    std::vector<bool> pauses;
    CoreEvents::highPriorityOnApplicationPause.Subscribe([&](bool p) { pauses.push_back(p); });
    CoreEvents::SendHighPriorityOnApplicationPauseEvent(true);
    CoreEvents::SendLowPriorityOnApplicationPauseEvent(false);  // another event: not seen
    EXPECT_EQ(pauses, std::vector<bool>{true});

    std::vector<AdType> finished;
    AdEvents::OnFullscreenAdFinishedEvent.Subscribe([&](AdType t) { finished.push_back(t); });
    AdEvents::SendFullscreenAdFinishedEvent(AdType::INTERSTITIAL);
    EXPECT_EQ(finished, std::vector<AdType>{AdType::INTERSTITIAL});
}

TEST_F(CoreEventsTest, BankFollowsStageEarningsFromInitialiseToDispose) {
    // Declared before the bank, which is given its address, so it is destroyed after the bank.
    PlainDelegate del;
    TableBank bank;
    EXPECT_FALSE(bank.GetGameRewardCurrencyID().has_value());
    // Set before the stage starts, so the opening balance of 100 is not counted as earned on the
    // stage.
    bank.balances[""] = 100;
    bank.InitialiseBank(&del);
    bank.InitialiseBank(&del);  // a second set-up does not double the handlers
    EXPECT_EQ(bank.GetGameRewardCurrencyID(), std::optional<std::string>("coin"));
    EXPECT_EQ(bank.GetGameCurrenciesOrrin()->size(), 2u);

    GameCoreEvents::SendGameStartedEvent();
    // One fetch for one start event, although set-up ran twice; doubled handlers would have
    // fetched again.
    EXPECT_EQ(bank.fetches, 1);
    bank.AddMoney(25, "", "", "");
    EXPECT_EQ(bank.GetMoneyEarnedOnCurrentStage(""), 25);
    EXPECT_EQ(bank.GetMoneyEarnedOnCurrentStage("coin"), 0) << "no balance recorded for that id";
    // The balance is now 100 + 25 = 125, and a price equal to the balance is still affordable.
    EXPECT_TRUE(bank.CanAfford(125, ""));
    EXPECT_FALSE(bank.CanAfford(126, ""));

    bank.Dispose();
    // Taken after Dispose because earlier calls may have fetched too; only the two sends below can
    // raise the count.
    const int fetchesBefore = bank.fetches;
    GameCoreEvents::SendGameStartedEvent();
    GameCoreEvents::SendMoneyValueChanged(1, std::string(""), 1);
    EXPECT_EQ(bank.fetches, fetchesBefore);
}

// The bank is never disposed by hand here, so leaving the scope alone must remove its handlers. A
// null delegate still lets it subscribe.
TEST_F(CoreEventsTest, DestroyedBankIsNoLongerCalledByTheHub) {
    {
        TableBank bank;
        bank.InitialiseBank(nullptr);
        EXPECT_EQ(GameCoreEvents::GameStarted.HandlerCount(), 1u);
    }
    EXPECT_EQ(GameCoreEvents::GameStarted.HandlerCount(), 0u);
    EXPECT_EQ(GameCoreEvents::MoneyValueChanged.HandlerCount(), 0u);
    // With a handler left behind, this send would call into the destroyed bank.
    GameCoreEvents::SendGameStartedEvent();
}
