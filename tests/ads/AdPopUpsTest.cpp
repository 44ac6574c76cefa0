/*
 * Tests the game's own ad pop-ups, from reward arithmetic and retry delays on their own up to
 * whole requests against a scripted provider. Settings come from an AdsTreeSpec and provider
 * behaviour from script, both set before the boot; BootWithGamePopUps then adds the templates, a
 * canvas and a subscription that collects payouts in paid. Blocker timing is tested by hand, with
 * a TimedDelegate answering attempts on its own clock while Run steps the blocker. Tests that loop
 * over cases call TearDown and SetUp between them, so that one case's boot does not reach the
 * next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ads/popups/AdBreakPopup.h"
#include "ads/popups/AdPopUpTemplates.h"
#include "ads/popups/RewardAdBlocker.h"
#include "ads/systems/AdSystemInterstitials.h"
#include "ads/systems/AdSystemRewardVideos.h"
#include "ads/widgets/AdWidgets.h"
#include "core/ads/AdEvents.h"
#include "core/ads/AdsInterface.h"
#include "core/events/CoreEvents.h"
#include "core/facade/CoreUIInterface.h"
#include "core/facade/Umbrella.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/time/Time.h"
#include "engine/ui/UIText.h"
#include "engine/ui/factory/UIFactory.h"
#include "tests/ads/support/AdsTestKit.h"

namespace {

using adstest::AdsTest;
using adstest::ShowOutcome;
using Result = VLAds::Ads::AdsManager::VideoResult;
using VLAds::UI::AdBreakPopup;
using VLAds::UI::AdPopUpTemplates;
using VLAds::UI::RewardAdBlocker;

// The share of the money is counted in tens, rounded, multiplied back and then raised to the
// minimum if lower. For 1234 at 25% the share is 308.5, or 30.85 tens, which rounds to 31 and
// gives 310. The 2.5 and 3.5 cases tell half-to-even from half-up, which would give 30 for the
// first. The large case lies above 2^24, where a float can no longer hold odd whole numbers.
TEST(AdBreakRewardTest, RewardsAreWholeTensRoundedHalfToEvenInFullPrecision) {
    struct Case {
        int64_t money;
        double percentage;
        int64_t minimum;
        int64_t reward;
    };
    const std::vector<Case> cases = {
        {1234, 10.0, 50, 120},     // 12.34 -> 12
        {1234, 25.0, 100, 310},    // 30.85 -> 31
        {250, 10.0, 0, 20},        // 2.5 -> 2
        {350, 10.0, 0, 40},        // 3.5 -> 4
        {250, 10.0, 50, 50},       // raised to the minimum
        {0, 10.0, 30, 30},
        // 30,000,003 tens: single precision would make it 30,000,004.
        {3000000300LL, 10.0, 0, 300000030LL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdBreakPopup::RewardFor(c.money, c.percentage, c.minimum), c.reward)
            << c.money << " at " << c.percentage << "%";
}

TEST(ExponentialRetryTest, DelaysRunFiveFifteenThirtyFiveThenSixty) {
    int fired = 0;
    VLAds::ExponentialRetry retry([&] { ++fired; }, 3);
    std::vector<float> delays;
    for (int i = 0; i < 6; ++i) {
        retry.StartRetryTimer();
        delays.push_back(retry.RetryTimer());
        // 700 steps of 0.1 make 70 seconds, enough for the longest delay of 60 with room for float
        // drift, and they bound the loop should the timer stop falling.
        for (int step = 0; step < 700 && retry.RetryTimer() > 0.0f; ++step) retry.Tick(0.1f);
    }
    EXPECT_EQ(delays, (std::vector<float>{5, 15, 35, 60, 60, 60}));
    // Each of the six timers fires once, including those already at the 60-second ceiling.
    EXPECT_EQ(fired, 6);
    // After a reset the next delay is the first one again, not another 60.
    retry.ResetPow();
    retry.StartRetryTimer();
    EXPECT_EQ(retry.RetryTimer(), 5.0f);
}

class AdPopUpsTest : public AdsTest {
protected:
    void TearDown() override {
        // The waiting payout is static state of the pop-up class, so it is cleared here or it
        // would carry over into the next test.
        AdBreakPopup::ResetForTests();
        AdsTest::TearDown();
    }

    // Boots with the game's own ad pop-up templates and a core canvas.
    void BootWithGamePopUps(const adstest::AdsTreeSpec& spec) {
        // Registration comes before the boot because the hook below loads the templates by name.
        AdPopUpTemplates::Register();
        wire = [](engine::GameObject& go, ZUDiru::Bootstrap& b) {
            auto adsInterface = go.AddComponent<VLAds::Interface::AdsInterface>();
            adsInterface->SetAdBreakPopup(engine::Templates::Load(AdPopUpTemplates::AD_BREAK_POPUP));
            adsInterface->SetRewardAdBlocker(engine::Templates::Load(AdPopUpTemplates::REWARD_AD_BLOCKER));
            b.SetAdsInterface(adsInterface);
            auto canvas = engine::UI::UIFactory::CreateCanvas("CoreCanvas");
            auto ui = go.AddComponent<ZUDiru::Interface::CoreUIInterface>();
            ui->SetSceneCanvas(engine::Handle<engine::GameObject>(canvas->gameObject()));
            b.SetCoreUIInterface(ui);
        };
        BootAds(spec);
        // The handler captures this fixture while the event is static, so a test that boots this
        // way calls TearDownPaid before it ends or boots again.
        paidToken = VLAds::Ads::AdEvents::AdBreakFinishedEvent.Subscribe([this](int64_t amount) { paid.push_back(amount); });
    }
    void TearDownPaid() { VLAds::Ads::AdEvents::AdBreakFinishedEvent.Unsubscribe(paidToken); }

    AdBreakPopup* BreakPopUp() {
        // The cast holds only after BootWithGamePopUps, which installs the game's own template.
        // The pointer is borrowed and must not be kept past the pop-up's life.
        return static_cast<AdBreakPopup*>(Manager()->Interstitials()->AdBreakPopup().get());
    }

    static adstest::AdsTreeSpec BreakSpec(bool rvOption, bool collect) {
        adstest::AdsTreeSpec spec;
        spec.locations[0].adBreak = true;
        // The flags are captured by value because the lambda leaves with the returned spec and
        // runs after this function has ended.
        spec.breakPopup = [rvOption, collect](VLGameSettings::StoredAdsBreakPopup& b) {
            b.SetEnableRVOption(rvOption);
            b.SetEnableCollectButton(collect);
            // The two minimums differ so that a payout shows which path earned it: 40 for the
            // interstitial, 90 for the video.
            b.SetMinRewardAmountInt(40);
            b.SetMinRewardAmountRV(90);
            // Tests step around these two times: 1.5 seconds is before the autoplay and 2.5 after
            // it, while 2.0 is past the 1.5-second wait for the no-thanks button.
            b.SetAutoplayIntAfterMs(2000);
            b.SetDelayUntilNoThanksMs(1500);
            b.SetBackgroundColorHexCode(std::string("203040"));
            b.SetBackgroundTransparency(80);
        };
        return spec;
    }

    std::vector<int64_t> paid;
    engine::EventToken paidToken = 0;
    int calls = 0;
};

TEST_F(AdPopUpsTest, AutoplayPaysTheBreakOnlyWhenTheInterstitialReachesTheScreen) {
    struct Case {
        ShowOutcome outcome;
        bool ready;
        std::vector<int64_t> paid;
    };
    // Complete pays once; a display failure or a provider that never shows pays nothing.
    for (const Case& c : {Case{ShowOutcome::Complete, true, {40}}, Case{ShowOutcome::DisplayFail, true, {}},
                          Case{ShowOutcome::Silent, true, {}}}) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        // Captures the case by value, so the stored script does not depend on the loop's
        // reference.
        script = [c](adstest::ScriptedAdsProvider& p) {
            p.interstitialOutcome = c.outcome;
            p.adLength = 0.5;
        };
        BootWithGamePopUps(BreakSpec(false, false));
        ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", [this] { ++calls; });
        ASSERT_TRUE(BreakPopUp());
        EXPECT_TRUE(BreakPopUp()->IsAutoplayTimerRunning());
        // Real time: the break plays with game time stopped too.
        engine::Time::SetTimeScale(0.0f);
        // 1.5 of the 2 seconds have passed, so nothing may show yet; the next step brings the
        // total to 2.5.
        Step(1.5);
        EXPECT_FALSE(Provider()->JournalHas("ShowInterstitial level_end"));
        Step(1.0);
        EXPECT_TRUE(Provider()->JournalHas("ShowInterstitial level_end"));
        // The silent provider reports nothing back, so the wait must be long enough for the
        // request to be ended without it. That case still expects one callback and no payout.
        Step(12.0);
        engine::Time::SetTimeScale(1.0f);
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(calls, 1);
        // A reward whose ad did not reach the screen must be dropped, not left waiting for a later
        // interstitial to pay it.
        EXPECT_FALSE(AdBreakPopup::IsPayoutWaiting());
        TearDownPaid();
        // The test framework runs SetUp before the body and TearDown after it. Ending each pass
        // with SetUp keeps that pairing, so the final TearDown has a fresh fixture to take down.
        TearDown();
        SetUp();
        // SetUp does not reset these members, so the next case would otherwise start with this
        // one's results.
        paid.clear();
        calls = 0;
    }
}

TEST_F(AdPopUpsTest, TheVideoOfferPaysItsLargerRewardOnlyWhenWatchedAndEndsTheRequestOnce) {
    struct Case {
        ShowOutcome outcome;
        std::vector<int64_t> paid;
    };
    for (const Case& c : {Case{ShowOutcome::Complete, {90}}, Case{ShowOutcome::Skip, {}},
                          Case{ShowOutcome::DisplayFail, {}}, Case{ShowOutcome::NoInternet, {}}}) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        script = [c](adstest::ScriptedAdsProvider& p) {
            p.rewardedOutcome = c.outcome;
            p.adLength = 0.5;
        };
        BootWithGamePopUps(BreakSpec(true, false));
        ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", [this] { ++calls; });
        ASSERT_TRUE(BreakPopUp());
        AdBreakPopup* popUp = BreakPopUp();
        EXPECT_EQ(popUp->MoneyEarnedInt(), 40);
        EXPECT_EQ(popUp->MoneyEarnedRV(), 90);
        EXPECT_TRUE(popUp->IsNoThanksTimerRunning());
        Step(2.0);
        EXPECT_FALSE(popUp->IsNoThanksTimerRunning());
        popUp->OnRewardAdButtonPressed();
        // The second press must be ignored; the journal count below expects a single rewarded
        // show.
        popUp->OnRewardAdButtonPressed();
        Step(3.0);
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(calls, 1);
        // Taking the video offer replaces the interstitial even when the video is skipped or
        // fails, so the player is not shown both.
        EXPECT_FALSE(Provider()->JournalHas("ShowInterstitial level_end"));
        EXPECT_EQ(Provider()->Count("ShowRewardedVideo ad_break_popup"), 1);
        TearDownPaid();
        TearDown();
        SetUp();
        paid.clear();
        calls = 0;
    }
}

TEST_F(AdPopUpsTest, NoThanksPaysTheInterstitialAmountWhenItShows) {
    script = [](adstest::ScriptedAdsProvider& p) { p.adLength = 0.5; };
    BootWithGamePopUps(BreakSpec(true, false));
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", [this] { ++calls; });
    ASSERT_TRUE(BreakPopUp());
    // Passes the 1.5-second delay before the no-thanks choice is pressed.
    Step(2.0);
    BreakPopUp()->OnNoThanksButtonPressed();
    Step(2.0);
    EXPECT_TRUE(Provider()->JournalHas("ShowInterstitial level_end"));
    EXPECT_EQ(paid, (std::vector<int64_t>{40}));
    EXPECT_EQ(calls, 1);
    TearDownPaid();
}

// A delegate whose attempts are answered a fixed time after they start.
struct TimedDelegate : VLAds::UI::RewardAdBlockerBase::IDelegate {
    // The delegate's own clock in seconds, moved only by Run; attempts and due answers are times
    // on it.
    double now = 0.0;
    double answerAfter = 1.5;
    // When false, retries are recorded but get no answer.
    bool answers = true;
    std::vector<double> attempts;
    std::vector<double> dueAnswers;
    int kills = 0;
    void RetryRewardVideo() override {
        attempts.push_back(now);
        if (answers) dueAnswers.push_back(now + answerAfter);
    }
    void KillRewardAdBlocker() override { ++kills; }
};

class RewardAdBlockerTest : public AdsTest {
protected:
    // Steps the blocker by hand on 10 ms frames, answering due attempts.
    void Run(RewardAdBlocker& blocker, TimedDelegate& del, double until) {
        // Runs until the given time on the delegate's clock, not for a duration, so a second call
        // carries on from the first. It stops early once the blocker finishes or is killed. The
        // 1e-9 margin absorbs the error of summing 0.01 steps, which could otherwise add a frame.
        while (del.now < until - 1e-9 && !blocker.IsFinished() && del.kills == 0) {
            del.now += 0.01;
            for (size_t i = 0; i < del.dueAnswers.size();) {
                if (del.dueAnswers[i] <= del.now + 1e-9) {
                    // The entry is removed before the blocker hears of it, because a retry started
                    // from that call appends to this same vector. Indexing with a fresh size check
                    // survives such growth where an iterator might not. i stays put, since the
                    // next entry has moved into its place.
                    del.dueAnswers.erase(del.dueAnswers.begin() + static_cast<std::ptrdiff_t>(i));
                    blocker.AdShowFailed();
                } else {
                    ++i;
                }
            }
            // Answers due in this frame are delivered before the blocker's step, so the step
            // already sees them.
            blocker.Step(0.01);
        }
    }
    engine::Handle<RewardAdBlocker> MakeBlocker(TimedDelegate& del) {
        engine::Handle<engine::GameObject> go = engine::GameObject::Create("Blocker");
        engine::Handle<RewardAdBlocker> blocker = go->AddComponent<RewardAdBlocker>();
        // The blocker is given the delegate's address, so the delegate must outlive its use; the
        // tests declare it first.
        blocker->Initialise(&del);
        // The opening attempt was made by the system before the blocker came up.
        del.attempts.push_back(0.0);
        // Queued whatever the answers flag says, so a test that wants silence from the start also
        // clears dueAnswers.
        del.dueAnswers.push_back(del.answerAfter);
        return blocker;
    }
};

TEST_F(RewardAdBlockerTest, AttemptsAreSpacedByTheIntervalAndTheLastAnswerFinishes) {
    adstest::AdsTreeSpec spec;
    spec.blockerEnabled = true;
    // With a 10-second duration and a 3-second interval, attempts fall at 0, 3, 6 and 9 and are
    // answered 1.5 seconds later. The last answer comes at 10.5, past the duration, so the blocker
    // finishes there instead of trying again at 12.
    spec.blockerDuration = 10000;
    spec.blockerRetryInterval = 3000;
    BootAds(spec);
    TimedDelegate del;
    engine::Handle<RewardAdBlocker> blocker = MakeBlocker(del);
    Run(*blocker, del, 12.0);
    ASSERT_EQ(del.attempts.size(), 4u);
    const std::vector<double> expected = {0.0, 3.0, 6.0, 9.0};
    // The tolerance of 0.05 allows five frames of 10 ms.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(del.attempts[i], expected[i], 0.05);
    EXPECT_TRUE(blocker->IsFinished());
    EXPECT_NEAR(del.now, 10.5, 0.05);
    EXPECT_EQ(del.kills, 0);
}

TEST_F(RewardAdBlockerTest, AMissingAnswerKillsTheBlockerASecondAfterTheDuration) {
    adstest::AdsTreeSpec spec;
    spec.blockerEnabled = true;
    spec.blockerDuration = 4000;
    spec.blockerRetryInterval = 1000;
    spec.blockerOvertime = 0;
    BootAds(spec);
    TimedDelegate del;
    del.answers = false;
    engine::Handle<RewardAdBlocker> blocker = MakeBlocker(del);
    // Drops the opening attempt's answer that MakeBlocker queued, so nothing at all comes back.
    del.dueAnswers.clear();
    Run(*blocker, del, 8.0);
    EXPECT_EQ(del.kills, 1);
    // 4 seconds of duration plus one of grace. The 1-second interval brings no second attempt,
    // because the first is still unanswered.
    EXPECT_NEAR(del.now, 5.0, 0.05);
    EXPECT_EQ(del.attempts.size(), 1u);
}

TEST_F(RewardAdBlockerTest, AnAnswerWhileARetryIsPendingStartsTheNextAttemptAtOnce) {
    adstest::AdsTreeSpec spec;
    spec.blockerEnabled = true;
    spec.blockerDuration = 10000;
    spec.blockerRetryInterval = 1000;
    BootAds(spec);
    TimedDelegate del;
    // The answer takes longer than the interval: a retry falls due at 1 second but must wait for
    // the opening answer at 2.5.
    del.answerAfter = 2.5;
    engine::Handle<RewardAdBlocker> blocker = MakeBlocker(del);
    Run(*blocker, del, 2.0);
    EXPECT_TRUE(blocker->IsRetryPending());
    // Stops shortly after 2.5, before the second attempt's own answer could arrive at 5.0.
    Run(*blocker, del, 2.6);
    ASSERT_EQ(del.attempts.size(), 2u);
    EXPECT_NEAR(del.attempts[1], 2.5, 0.02);
}

class RewardAdBlockerPathsTest : public AdPopUpsTest {};

TEST_F(RewardAdBlockerPathsTest, TheFirstAttemptsNoFillIsAnsweredSoTheBlockerRetries) {
    // No fill at the request, then retries that fail until a video comes.
    script = [](adstest::ScriptedAdsProvider& p) {
        p.rewardedAvailable = false;
        p.rewardedOutcome = ShowOutcome::DisplayFail;
        p.latency = 0.2;
        p.adLength = 0.5;
    };
    adstest::AdsTreeSpec spec;
    spec.blockerEnabled = true;
    spec.blockerDuration = 6000;
    spec.blockerRetryInterval = 1000;
    BootWithGamePopUps(spec);
    std::vector<Result> results;
    ZUDiru::Umbrella::Ads()->ShowRewardAd("continue", [&](Result r) { results.push_back(r); });
    ASSERT_TRUE(Manager()->RewardVideos()->Blocker());
    auto* blocker = static_cast<RewardAdBlocker*>(Manager()->RewardVideos()->Blocker().get());
    // The opening no-fill has already been answered, so the blocker is free to retry. Were it
    // still waiting, it would hold back its retries until the kill.
    EXPECT_FALSE(blocker->IsWaitingOnShowAttempt());
    Step(2.5);
    EXPECT_TRUE(results.empty());
    EXPECT_GE(Provider()->Count("ShowRewardedVideo continue"), 2);
    // The provider is changed while the blocker is up, so one of its later retries succeeds.
    Provider()->rewardedAvailable = true;
    Provider()->rewardedOutcome = ShowOutcome::Complete;
    // Room for up to one interval, the 0.2-second latency and the 0.5-second ad, 1.7 seconds in
    // all.
    Step(2.0);
    EXPECT_EQ(results, (std::vector<Result>{Result::Finished}));
    EXPECT_FALSE(Manager()->RewardVideos()->Blocker());
    // Runs well past the 6-second duration, so a timeout left behind by the blocker would show up
    // as a second answer.
    Step(8.0);
    EXPECT_EQ(results.size(), 1u);
    TearDownPaid();
}

TEST_F(RewardAdBlockerPathsTest, ABlockerThatNeverGetsAVideoAnswersFailedOnce) {
    script = [](adstest::ScriptedAdsProvider& p) {
        p.rewardedAvailable = false;
        p.rewardedOutcome = ShowOutcome::DisplayFail;
        p.latency = 0.2;
    };
    adstest::AdsTreeSpec spec;
    spec.blockerEnabled = true;
    spec.blockerDuration = 3000;
    spec.blockerRetryInterval = 1000;
    BootWithGamePopUps(spec);
    std::vector<Result> results;
    ZUDiru::Umbrella::Ads()->ShowRewardAd("continue", [&](Result r) { results.push_back(r); });
    // Twice the 3-second duration, which leaves room for the last attempt's answer and for a
    // repeated failure to appear.
    Step(6.0);
    EXPECT_EQ(results, (std::vector<Result>{Result::Failed}));
    EXPECT_FALSE(Manager()->RewardVideos()->Blocker());
    TearDownPaid();
}

TEST_F(AdPopUpsTest, ASecondClearPopUpClosesTheFirst) {
    BootWithGamePopUps({});
    AdPopUpTemplates::Register();
    auto first = ZUDiru::UI::PopUpBase::ShowPopup<VLAds::UI::ClearInterstitialPopUp>(AdPopUpTemplates::CLEAR_INTERSTITIAL);
    ASSERT_TRUE(first);
    EXPECT_EQ(VLAds::UI::ClearInterstitialPopUp::Current(), first.get());
    auto second = ZUDiru::UI::PopUpBase::ShowPopup<VLAds::UI::ClearInterstitialPopUp>(AdPopUpTemplates::CLEAR_INTERSTITIAL);
    ASSERT_TRUE(second);
    // Closing is not immediate: the first pop-up still exists here, but Current() already names
    // the second.
    EXPECT_TRUE(first->IsClosing());
    EXPECT_EQ(VLAds::UI::ClearInterstitialPopUp::Current(), second.get());
    VLAds::UI::ClearInterstitialPopUp::ClosePopUp();
    EXPECT_EQ(VLAds::UI::ClearInterstitialPopUp::Current(), nullptr);
    // ClosePopUp clears Current() at once, while the objects go later; after a second both handles
    // must read as empty.
    Step(1.0);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    TearDownPaid();
}

TEST_F(AdPopUpsTest, TheNoAdsButtonShowsOnlyWhenTheSettingsOfferIt) {
    struct Case {
        std::optional<bool> showNoAds;
        bool shown;
    };
    // An absent setting counts as no offer, the same as false.
    for (const Case& c : {Case{std::nullopt, false}, Case{true, true}, Case{false, false}}) {
        adstest::AdsTreeSpec spec;
        spec.showNoAds = c.showNoAds;
        BootAds(spec);
        engine::Handle<engine::GameObject> go = engine::GameObject::Create("NoAds");
        auto price = engine::UI::UIFactory::CreateText("Price", go->transform(), "", 30, {1, 1, 1, 1}, {100, 40});
        engine::Handle<VLAds::UI::NoAdsButton> button = go->AddComponent<VLAds::UI::NoAdsButton>();
        button->SetPriceLabels(price, {});
        button->ConfigButton();
        EXPECT_EQ(go->activeSelf(), c.shown);
        if (c.shown) {
            // The label starts empty, so any text in it was put there by ConfigButton.
            EXPECT_FALSE(price->text().empty());
        }
        // The purchase notice makes it look again.
        go->SetActive(true);
        // The object was switched on by hand just before, so in the hidden cases only the button's
        // reaction to this event can switch it off again.
        ZUDiru::Events::CoreEvents::OnNoAdsPurchased.Invoke();
        EXPECT_EQ(go->activeSelf(), c.shown);
        // This test boots with BootAds directly and has no payout subscription to remove.
        TearDown();
        SetUp();
    }
}

}  // namespace
