/*
 * Drives rewarded videos from the public ads facade down to a scripted provider and checks that
 * each request gets one result. A test sets the provider's script, boots the ads, asks for a video
 * and then steps the engine, while the provider's events travel back through the static raisers of
 * AdsProviderBase. The answers cover completion, skipping, failure, silence, a second request and
 * late reports. The last tests look at what a video changes elsewhere: the interstitial cool-down,
 * the no-ads switch and the analytics counter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/systems/AdSystemInterstitials.h"
#include "ads/systems/AdSystemRewardVideos.h"
#include "core/ads/AdEvents.h"
#include "core/ads/CoreAdImpressionData.h"
#include "core/facade/Umbrella.h"
#include "platform/crash/CrashSuite.h"
#include "tests/ads/support/AdsTestKit.h"

namespace {

using adstest::AdsTest;
using adstest::ShowOutcome;
using VLAds::Ads::AdSystemBase;
using Result = VLAds::Ads::AdsManager::VideoResult;

class RewardedTest : public AdsTest {
protected:
    std::vector<Result> answers;
    // The callback keeps a pointer to the fixture, so it may fire at any time up to the end of the
    // test, and later requests append to the same list.
    std::function<void(Result)> Recorder() {
        return [this](Result r) { answers.push_back(r); };
    }
};

TEST(RewardedUninitialised, ARequestBeforeStartUpFailsAtOnce) {
    // No fixture and no boot: the system has never been initialised, and the callback must run
    // inside the call because nothing would step it later.
    VLAds::Ads::AdSystemRewardVideos system;
    std::vector<Result> answers;
    system.ShowRewardAd("revive", [&](Result r) { answers.push_back(r); });
    EXPECT_EQ(answers, std::vector<Result>{Result::Failed});
}

TEST_F(RewardedTest, EveryOutcomeIsAnsweredOnceWithItsResult) {
    struct Case {
        const char* what;
        bool available;
        ShowOutcome outcome;
        Result expected;
        // Seconds by which the answer must have arrived; the loop adds 0.2 s of slack. The 11.0 of
        // the silent row leaves room for the system's own time-out, as no provider event will
        // come.
        double within;
    };
    const Case cases[] = {
        {"watched to the end", true, ShowOutcome::Complete, Result::Finished, 2.0},
        {"closed early", true, ShowOutcome::Skip, Result::Skipped, 2.0},
        {"display failure", true, ShowOutcome::DisplayFail, Result::Failed, 1.0},
        {"no internet", true, ShowOutcome::NoInternet, Result::FailedNoInternet, 1.0},
        {"no fill without a blocker", false, ShowOutcome::Complete, Result::Failed, 0.0},
        {"silent provider", true, ShowOutcome::Silent, Result::Failed, 11.0},
    };
    // With a latency of 0.3 s and a length of 1.0 s a fully watched video ends after about 1.3 s,
    // inside the 2.0 s its row allows.
    script = [](adstest::ScriptedAdsProvider& p) { p.latency = 0.3; p.adLength = 1.0; };
    BootAds();
    auto provider = Provider();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answers.clear();
        provider->rewardedAvailable = c.available;
        provider->rewardedOutcome = c.outcome;
        ZUDiru::Umbrella::Ads()->ShowRewardAd("revive", Recorder());
        Step(c.within + 0.2);
        EXPECT_EQ(answers, std::vector<Result>{c.expected});
        EXPECT_FALSE(AdSystemBase::IsAdShowing());
        // Longer than the silent provider's limit, so a time-out still armed after the answer
        // would fire here and add a second entry.
        Step(12.0);
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(RewardedTest, ANewRequestAnswersTheWaitingOneInsteadOfDroppingIt) {
    script = [](adstest::ScriptedAdsProvider& p) { p.latency = 0.5; };
    BootAds();
    std::vector<Result> first;
    ZUDiru::Umbrella::Ads()->ShowRewardAd("revive", [&](Result r) { first.push_back(r); });
    ZUDiru::Umbrella::Ads()->ShowRewardAd("shop", Recorder());
    // No step lies between the two requests, so the first one is answered during the second call,
    // before the provider has reported anything.
    EXPECT_EQ(first, std::vector<Result>{Result::Failed});
    Step(2.0);
    EXPECT_EQ(answers, std::vector<Result>{Result::Finished});
    EXPECT_EQ(first.size(), 1u);
}

TEST_F(RewardedTest, AReportThatComesAfterTheTimeOutPaysNothing) {
    script = [](adstest::ScriptedAdsProvider& p) { p.rewardedOutcome = ShowOutcome::Silent; };
    BootAds();
    ZUDiru::Umbrella::Ads()->ShowRewardAd("revive", Recorder());
    Step(11.0);
    ASSERT_EQ(answers, std::vector<Result>{Result::Failed});
    // Raised by hand to imitate a provider that wakes up after the time-out. The request is
    // already closed, so the reward pays nothing, and the started event must not mark an ad as
    // showing again.
    VLAds::Ads::AdsProviderBase::OnRewardedVideoAdStarted(VLAds::Ads::CoreAdImpressionData("u", "reward", "revive", {}));
    VLAds::Ads::AdsProviderBase::OnRewardedVideoAdRewarded();
    VLAds::Ads::AdsProviderBase::OnRewardedVideoAdShowFailed(1, "late");
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_FALSE(AdSystemBase::IsAdShowing());
}

TEST_F(RewardedTest, APauseDuringTheVideoStillEndsWithOneAnswer) {
    script = [](adstest::ScriptedAdsProvider& p) { p.latency = 0.2; p.adLength = 2.0; };
    BootAds();
    ZUDiru::Umbrella::Ads()->ShowRewardAd("revive", Recorder());
    // The video started at 0.2 s and lasts 2.0 s, so the pause falls in the middle of it.
    Step(0.5);
    Manager()->DoOnApplicationPause(true);
    EXPECT_TRUE(Provider()->JournalHas("Pause"));
    // One frame of 30 s is far beyond the time after which a silent provider counts as failed, yet
    // the result must still be Finished.
    engine::Engine::Step(30.0);  // a long frame: the application was away
    Manager()->DoOnApplicationPause(false);
    Step(3.0);
    EXPECT_EQ(answers, std::vector<Result>{Result::Finished});
}

TEST_F(RewardedTest, ASkippedVideoStartsTheInterstitialCoolDownAfterARewardedVideo) {
    adstest::AdsTreeSpec spec;
    spec.rewardCooldown = 30000;
    script = [](adstest::ScriptedAdsProvider& p) { p.rewardedOutcome = ShowOutcome::Skip; p.adLength = 0.5; };
    BootAds(spec);
    std::vector<std::string> shown;
    VLAds::Ads::AdEvents::RewardAdShown.Subscribe([&](const std::string& l) { shown.push_back(l); });
    EXPECT_TRUE(ZUDiru::Umbrella::Ads()->CanShowInterstitialAd("level_end"));
    ZUDiru::Umbrella::Ads()->ShowRewardAd("revive", Recorder());
    Step(1.0);
    EXPECT_EQ(answers, std::vector<Result>{Result::Skipped});
    // A skipped video counts as shown: it raises RewardAdShown with its location and blocks the
    // interstitial that was allowed a moment before.
    EXPECT_EQ(shown, std::vector<std::string>{"revive"});
    EXPECT_FALSE(ZUDiru::Umbrella::Ads()->CanShowInterstitialAd("level_end"));
    auto skipped = journal->Named("ad_reward");
    ASSERT_FALSE(skipped.empty());
    EXPECT_EQ(skipped.back().Text("app_ad_type"), "skipped");
}

TEST_F(RewardedTest, NoAdsBoughtDuringAVideoKeepsRewardedVideos) {
    script = [](adstest::ScriptedAdsProvider& p) { p.adLength = 1.0; };
    BootAds();
    ZUDiru::Umbrella::Ads()->ShowRewardAd("revive", Recorder());
    // The casts give both pointers the same type, which the braced list needs. The switch is
    // thrown while the video is running, so the open request must survive it as well as later
    // ones.
    for (auto* system : {static_cast<VLAds::Ads::AdSystemBase*>(Manager()->Interstitials()),
                         static_cast<VLAds::Ads::AdSystemBase*>(Manager()->RewardVideos())})
        system->SetAdsEnabled(false);
    Step(2.0);
    EXPECT_EQ(answers, std::vector<Result>{Result::Finished});
    ZUDiru::Umbrella::Ads()->ShowRewardAd("revive", Recorder());
    Step(2.0);
    EXPECT_EQ(answers, (std::vector<Result>{Result::Finished, Result::Finished}));
}

TEST_F(RewardedTest, AnswersWhenTheSystemHasNoProvider) {
    adstest::AdsTreeSpec spec;
    spec.withPlacement = false;
    BootAds(spec);
    ZUDiru::Umbrella::Ads()->ShowRewardAd("revive", Recorder());
    EXPECT_EQ(answers, std::vector<Result>{Result::Failed});
    int calls = 0;
    // Interstitial callers are called back too, and at once, so game flow that waits for the
    // callback cannot hang when no provider is there.
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ZUDiru::Umbrella::Ads()->GetBannersHeight(), 0.0f);
}

TEST_F(RewardedTest, EveryFifthWatchedAdIsLoggedForTheAnalyticsSuite) {
    script = [](adstest::ScriptedAdsProvider& p) { p.adLength = 0.2; };
    BootAds();
    auto watched = [] {
        int n = 0;
        // rfind with position 0 matches only at the start of the name, so the sum counts events
        // that begin with the prefix.
        for (const auto& e : platform::crash::CrashSuite::LoggedEvents()) n += e.name.rfind("ads_watched_", 0) == 0;
        return n;
    };
    for (int i = 0; i < 4; ++i) {
        ZUDiru::Umbrella::Ads()->ShowRewardAd("revive", Recorder());
        Step(0.5);
    }
    EXPECT_EQ(watched(), 0);
    // The fifth ad is an interstitial after four rewarded videos, so the count is shared between
    // the two formats.
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", [] {});
    Step(0.5);
    EXPECT_EQ(watched(), 1);
    EXPECT_EQ(platform::crash::CrashSuite::LoggedEvents().back().name, "ads_watched_5");
    EXPECT_EQ(answers.size(), 4u);
}

}  // namespace
