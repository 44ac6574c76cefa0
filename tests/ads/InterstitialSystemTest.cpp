/*
 * Sends interstitial requests to a scripted ads provider and checks when, and how often, the
 * caller's callback runs as the ad plays, fails, stays silent or is refused. A test sets the
 * provider's behaviour in script before BootAds, or on the provider afterwards, then makes a
 * request and moves simulated time with Step. Results are read from the callback counter, the
 * provider's journal and the analytics journal. Provider reports travel through static events on
 * AdsProviderBase, so a test can also raise one by hand, out of turn. The showing flag is shared
 * with rewarded videos, so a pending video blocks an interstitial.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/systems/AdSystemInterstitials.h"
#include "ads/systems/AdSystemRewardVideos.h"
#include "core/ads/AdEvents.h"
#include "core/events/GameCoreEvents.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/save/buckets/sdk/BucketUseStats.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "tests/ads/support/AdsTestKit.h"

namespace {

using adstest::AdsTest;
using adstest::ShowOutcome;
using VLAds::Ads::AdSystemBase;

// GoogleTest builds a new fixture for each test, so calls starts at 0; a test that goes through
// several requests may reset it by hand.
class InterstitialTest : public AdsTest {
protected:
    int calls = 0;
    // The callback holds the fixture and not a copy of the number, so setting calls back to 0 also
    // works for callbacks already handed out.
    std::function<void()> Counter() {
        return [this] { ++calls; };
    }
    // Joins the two cause fields with a slash, in the order of the journal. A refusal by the ad
    // system itself reads like GLOBAL_COOLDOWN/ with nothing after the slash, because the mediator
    // part is empty.
    std::vector<std::string> Causes() {
        std::vector<std::string> causes;
        for (const auto& e : journal->Named("no_fill")) causes.push_back(e.Text("app_ad_rejection_cause_system") + "/" +
                                                                        e.Text("app_ad_rejection_cause_mediator"));
        return causes;
    }
};

// A plain TEST with a bare system, so nothing is booted. The callback has to run before the
// request returns, as no later frame would deliver it.
TEST(InterstitialUninitialised, ARequestBeforeStartUpIsAnsweredAtOnce) {
    VLAds::Ads::AdSystemInterstitials system;
    int calls = 0;
    system.TryToShowInterstitial("level_end", [&] { ++calls; }, false);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(system.CanShowInterstitial("level_end", false));
}

TEST_F(InterstitialTest, AFilledInterstitialEndsOnceWhenItFinishesAndIsCounted) {
    // The ad is on screen from 0.3 s to 2.3 s after the request, so the check at 1 s falls inside
    // it and the one at 3 s after it.
    script = [](adstest::ScriptedAdsProvider& p) { p.latency = 0.3; p.adLength = 2.0; };
    BootAds();
    ASSERT_TRUE(Manager() && Manager()->AdSystemsInitialised());
    std::vector<std::string> shown;
    VLAds::Ads::AdEvents::InterstitialAdShown.Subscribe([&](const std::string& l) { shown.push_back(l); });
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", Counter());
    EXPECT_EQ(calls, 0);
    // The flag is up as soon as the request is made, during the provider's latency as well as
    // while the ad plays.
    EXPECT_TRUE(AdSystemBase::IsAdShowing());
    EXPECT_TRUE(Provider()->JournalHas("ShowInterstitial level_end"));
    Step(1.0);
    EXPECT_EQ(calls, 0);
    Step(2.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(AdSystemBase::IsAdShowing());
    EXPECT_EQ(shown, std::vector<std::string>{"level_end"});
    EXPECT_EQ(ZUDiru::Umbrella::Core()->GetInt(ZUDiru::SaveData::BucketUseStats::INTERSTITIALS_WATCHED, 0), 1);
    auto events = journal->Named("ad_interstitial");
    // Only the first and last events are pinned, so others may lie between them.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front().Text("app_ad_type"), "shown");
    EXPECT_EQ(events.back().Text("app_ad_type"), "closed");
    // Long enough for the no-answer time-out to pass; one left running after the normal end would
    // raise calls to 2.
    Step(15.0);
    EXPECT_EQ(calls, 1);
}

// Every outcome of the provider answers the caller exactly once.
TEST_F(InterstitialTest, EveryProviderOutcomeAnswersTheCallerOnce) {
    struct Case {
        const char* what;
        bool ready;
        ShowOutcome outcome;
        double answeredWithin;
    };
    const Case cases[] = {
        {"fill", true, ShowOutcome::Complete, 3.0},
        {"display failure", true, ShowOutcome::DisplayFail, 1.0},
        {"load failure", true, ShowOutcome::LoadFail, 1.0},
        {"silent provider", true, ShowOutcome::Silent, 11.0},
        {"no fill, no clear pop-up", false, ShowOutcome::Complete, 0.0},
    };
    // A filled ad ends after 0.2 + 1.0 = 1.2 s, well inside its limit of 3 s. Only the silent
    // provider depends on the time-out, hence its 11 s.
    script = [](adstest::ScriptedAdsProvider& p) { p.latency = 0.2; p.adLength = 1.0; };
    BootAds();
    auto provider = Provider();
    // One booted system runs the cases in turn, so a showing flag or a pending callback left by
    // one case would upset the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        provider->interstitialReady = c.ready;
        provider->interstitialOutcome = c.outcome;
        calls = 0;
        Manager()->Interstitials()->TryToShowInterstitial("level_end", Counter(), true);
        Step(c.answeredWithin + 0.2);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(AdSystemBase::IsAdShowing());
        // Runs past the time-out before the counter is reset, so a second answer is caught in the
        // case that caused it.
        Step(12.0);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(InterstitialTest, ALoadFailureWhileTheAdIsOnScreenDoesNotEndTheRequest) {
    script = [](adstest::ScriptedAdsProvider& p) { p.latency = 0.1; p.adLength = 3.0; };
    BootAds();
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", Counter());
    // The ad plays from 0.1 s to 3.1 s, so 0.5 s lies within it. The failure report names no
    // request, so the system has to tell from its own state that the report does not concern the
    // ad on screen.
    Step(0.5);
    // The provider's next load fails while this ad plays.
    VLAds::Ads::AdsProviderBase::OnInterstitialAdLoadFailed("no fill");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(AdSystemBase::IsAdShowing());
    Step(3.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(InterstitialTest, RefusalsCarryTheirCauseAndAnswerAtOnce) {
    adstest::AdsTreeSpec spec;
    spec.globalCooldown = 60000;
    BootAds(spec);
    Manager()->Interstitials()->SetAdsEnabled(false);
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", Counter());
    EXPECT_EQ(calls, 1);
    Manager()->Interstitials()->SetAdsEnabled(true);

    // A rewarded video pending: the interstitial is refused as showing already.
    Provider()->rewardedOutcome = ShowOutcome::Silent;
    int videoAnswers = 0;
    ZUDiru::Umbrella::Ads()->ShowRewardAd("revive", [&](auto) { ++videoAnswers; });
    // The silent video stays pending until its time-out, so the showing flag it raised is still up
    // here.
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", Counter());
    EXPECT_EQ(calls, 2);
    // Lets the time-out end the video; otherwise the next request would be refused with
    // AD_SHOWING_ALREADY instead of LOCATION_NOT_FOUND.
    Step(11.0);
    EXPECT_EQ(videoAnswers, 1);

    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("nowhere", Counter());
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(Causes(), (std::vector<std::string>{"ADS_NOT_ENABLED/", "AD_SHOWING_ALREADY/", "LOCATION_NOT_FOUND/"}));
}

TEST_F(InterstitialTest, TheGlobalCoolDownRunsOnTheMonotonicClockNotTheDeviceClock) {
    adstest::AdsTreeSpec spec;
    spec.globalCooldown = 60000;
    script = [](adstest::ScriptedAdsProvider& p) { p.adLength = 0.5; };
    BootAds(spec);
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", Counter());
    Step(1.0);
    ASSERT_EQ(calls, 1);
    // The player sets the device clock a day ahead: the cool-down still holds.
    auto clock = std::dynamic_pointer_cast<engine::ManualClock>(engine::Time::GetClock());
    ASSERT_TRUE(clock);
    // 86,400,000 ms is 24 hours, far beyond the 60 s wait, so a cool-down counted in epoch time
    // would be over at once.
    clock->SetEpochMilliseconds(engine::Time::EpochMilliseconds() + 86400000LL);
    EXPECT_FALSE(ZUDiru::Umbrella::Ads()->CanShowInterstitialAd("level_end"));
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", Counter());
    // The refused request answers its caller too: one call for the shown ad, one for the refusal.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Causes().back(), "GLOBAL_COOLDOWN/");
    Step(60.0, 0.25);
    EXPECT_TRUE(ZUDiru::Umbrella::Ads()->CanShowInterstitialAd("level_end"));
}

TEST_F(InterstitialTest, ASecondInterstitialFollowsOnTheNextFrameWithTheSameCallback) {
    adstest::AdsTreeSpec spec;
    spec.doubleInt = true;
    spec.globalCooldown = 60000;
    spec.locations = {{"level"}, {"level_end"}};
    spec.locations[0].probability = 2.0f;  // only "level" would always double
    script = [](adstest::ScriptedAdsProvider& p) { p.adLength = 0.5; };
    BootAds(spec);
    auto provider = Provider();
    // Names are matched whole: "level_end" does not take the odds of "level".
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", Counter());
    Step(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(provider->Count("ShowInterstitial level_end"), 1);

    // Lets the global cool-down of the first ad run out, so that the request for level is
    // accepted. Its second ad then follows within the new 60 s, which a consecutive ad may ignore.
    Step(61.0, 0.25);
    calls = 0;
    bool secondAskedDuringFinish = false;
    // Notes, while the first ad's finish event is being handled, whether the second show was
    // already requested. The flag has to stay false, and the second request appears only as Step
    // goes on.
    VLAds::Ads::AdsProviderBase::OnInterstitialAdFinishedEvent.Subscribe([&](const std::string&) {
        secondAskedDuringFinish = provider->Count("ShowInterstitial level") == 2;
    });
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level", Counter());
    Step(0.6);
    EXPECT_FALSE(secondAskedDuringFinish);
    EXPECT_EQ(provider->Count("ShowInterstitial level"), 2);
    // The callback belongs to the pair: it is held back after the first ad and runs once after the
    // second.
    EXPECT_EQ(calls, 0);
    Step(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(InterstitialTest, ANewRequestAnswersTheWaitingOneFirstAndLateReportsEndNothing) {
    script = [](adstest::ScriptedAdsProvider& p) { p.interstitialOutcome = ShowOutcome::Silent; };
    BootAds();
    int first = 0, second = 0;
    Manager()->Interstitials()->TryToShowInterstitial("level_end", [&] { ++first; }, true);
    // This direct call replaces the waiting request instead of being refused, so the first
    // callback runs now; its caller would otherwise get no answer.
    Manager()->Interstitials()->TryToShowInterstitial("level_end", [&] { ++second; }, true);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // The first ad's reports arrive late, after the second request began.
    VLAds::Ads::AdsProviderBase::OnInterstitialAdFinished("late");
    EXPECT_EQ(second, 1);  // the shown one finished: that is the second request's ad
    // No request is waiting any more, so neither a repeated finish nor a show failure finds a
    // callback to run.
    VLAds::Ads::AdsProviderBase::OnInterstitialAdFinished("late");
    VLAds::Ads::AdsProviderBase::OnInterstitialAdShowFailed("late");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(InterstitialTest, NoAdsBoughtWhileARequestWaitsEndsIt) {
    adstest::AdsTreeSpec spec;
    spec.locations[0].adBreak = true;
    script = [](adstest::ScriptedAdsProvider& p) { p.interstitialOutcome = ShowOutcome::Silent; };
    BootAds(spec);
    // No fill and nothing to close: answered at once; ready but silent: the time-out ends it.
    Provider()->interstitialReady = false;
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", Counter());
    EXPECT_EQ(calls, 1);
    Provider()->interstitialReady = true;
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", Counter());
    Manager()->Interstitials()->SetAdsEnabled(false);
    // The show had begun: it ends with its ad (here: the time-out).
    Step(11.0);
    // One answer came from the no-fill request and one from the request that was pending when ads
    // were switched off.
    EXPECT_EQ(calls, 2);
}

TEST_F(InterstitialTest, TheSplashInterstitialIsTriedOnceOnQualifyingBootsBeforeAStageStarts) {
    for (bool stageFirst : {false, true}) {
        SCOPED_TRACE(stageFirst ? "a stage started first" : "no stage yet");
        // GoogleTest has already run SetUp before the body, so a pass first takes that state down
        // and builds a new one. Without this the second pass would start with the first one's
        // booted system.
        TearDown();
        SetUp();
        adstest::AdsTreeSpec spec;
        spec.locations = {{"level_end"}, {"splash_interstitial"}};
        // With both settings at 1 the first boot already qualifies, so one boot per pass is
        // enough.
        spec.splashAfterBoots = 1;
        spec.splashEveryBoots = 1;
        BootAds(spec);
        if (stageFirst) VLGameCore::Events::GameCoreEvents::SendGameStageStartedEvent();
        VLAds::Ads::AdsProviderBase::OnInterstitialAdReady();
        Step(2.0);
        // A second ready report must not start another attempt, so the count stays at 1, or at 0
        // if a stage had started.
        VLAds::Ads::AdsProviderBase::OnInterstitialAdReady();
        EXPECT_EQ(Provider()->Count("ShowInterstitial splash_interstitial"), stageFirst ? 0 : 1);
    }
}

TEST_F(InterstitialTest, InSimulationModeTheCallbackWaitsForTheNextRequest) {
    adstest::AdsTreeSpec spec;
    spec.simulation = true;
    script = [](adstest::ScriptedAdsProvider& p) { p.adLength = 0.5; };
    BootAds(spec);
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", Counter());
    // The ad lasts 0.5 s, and 15 s is also beyond the time-out seen in the other tests, yet
    // neither answers the caller in this mode.
    Step(15.0, 0.25);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ZUDiru::Umbrella::Core()->GetInt(ZUDiru::SaveData::BucketUseStats::INTERSTITIALS_WATCHED, 0), 0);
    // The new request releases the waiting callback. Its own callback is empty, so the count of 1
    // belongs to the first request.
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", [] {});
    EXPECT_EQ(calls, 1);
}

}  // namespace
