// The ads manager over the mediation provider over the SDK stand-in: every
// caller hears back once, whatever the SDK does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/mediation/AdsProviderMAX.h"
#include "ads/mediation/MediationSdkHost.h"
#include "core/ads/AdSystemBase.h"
#include "core/facade/AdsAccess.h"
#include "core/facade/Umbrella.h"
#include "engine/time/Time.h"
#include "platform/mediation/MediationSdk.h"
#include "tests/ads/mediation/MediationTestKit.h"
#include "tests/ads/support/AdsTestKit.h"

namespace {

using platform::mediation::LoadScript;
using platform::mediation::MediationSdk;
using platform::mediation::ShowScript;
using Result = VLAds::Ads::AdsManager::VideoResult;
using VLAds::Ads::AdSystemBase;

class MediationEndToEndTest : public adstest::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The SDK host is static, so it is reset before and after each test; scripts and loaded
        // ads would otherwise carry over.
        VLAds::Ads::MediationSdkHost::ResetForTests();
        kinds.clear();
    }
    void TearDown() override {
        AdsTest::TearDown();
        VLAds::Ads::MediationSdkHost::ResetForTests();
    }
    static MediationSdk& Sdk() { return MediationSdk::Instance(); }

    // The ads of the settings over the mediator's waterfalls, started.
    void BootMediation() {
        // The mediation kind and the game's ads manager have to be in place before Boot, which
        // builds the ads from what is registered.
        VLAds::Ads::AdsProviderMAX::RegisterProviderKind();
        VLAds::Ads::GameAdsManager::Install();
        adstest::AdsTreeSpec spec;
        spec.providers = {"MAX"};
        const auto ads = adstest::MakeAdsTree(spec);
        mediationtest::Remote remote;
        remote.interstitial = {{"int-a"}};
        remote.reward = {{"rv-a"}};
        remote.banner = {{"ban-a"}};
        const auto units = mediationtest::Tree(remote);
        // The settings interface serves a single tree, so the ads and cross-promotion parts of one
        // tree are joined with the mediator part of the other.
        const auto tree = VLGameSettings::MakeSnapshot<VLGameSettings::StoredGameSettings>(
            [&](VLGameSettings::StoredGameSettings& t) {
                t.SetAds(ads->Ads());
                t.SetXPromo(ads->XPromo());
                t.SetAdsMediatorMAX(units->AdsMediatorMAX());
            });
        bootstrap = Boot([this, tree](engine::GameObject& go, ZUDiru::Bootstrap& b) {
            engine::Handle<sdktest::FixedSettingsInterface> settings = go.AddComponent<sdktest::FixedSettingsInterface>();
            settings->source->tree = tree;
            b.SetGameSettingsInterface(settings);
            journal = go.AddComponent<adstest::EventJournal>();
            b.SetAnalyticsProvider(journal);
        });
        // Gives the SDK time to initialise and the first loads time to finish, so the tests begin
        // with ads ready unless a load was scripted to fail.
        Step(0.5);
    }
    // The defaults describe the common case, in which the reward is reported before the video is
    // hidden. A close before the video's full length earns no reward, whatever the timing says.
    static ShowScript Closing(double after, ShowScript::RewardTiming timing = ShowScript::RewardTiming::BeforeHidden,
                              double rewardDelay = 0.0) {
        ShowScript show;
        show.closeAfterSeconds = after;
        show.reward = timing;
        show.rewardDelaySeconds = rewardDelay;
        return show;
    }
};

}  // namespace

TEST_F(MediationEndToEndTest, EveryRewardedOutcomeIsAnsweredOnce) {
    struct Case {
        const char* what;
        ShowScript show;
        Result expected;
        // At 0 the game clock stands still; the row that uses it shows that the wait for a late
        // reward does not depend on that clock.
        float timeScale = 1.0f;
    };
    ShowScript failing;
    failing.displayFails = true;
    // Taken from the SDK's own timing, so closing at this moment means the video was watched in
    // full. A reward 0.3 s after the close still counts, while one after 0.9 s finds the request
    // already answered as skipped.
    const double length = MediationSdk::Timing{}.rewardedSeconds;
    const Case cases[] = {
        {"watched to the end", Closing(length), Result::Finished},
        {"closed early", Closing(2.0), Result::Skipped},
        {"reward 0.3 s after the close", Closing(length, ShowScript::RewardTiming::AfterHidden, 0.3), Result::Finished},
        {"reward after the wait ran out", Closing(length, ShowScript::RewardTiming::AfterHidden, 0.9), Result::Skipped},
        {"display failure", failing, Result::Failed},
        {"game paused behind the video", Closing(2.0), Result::Skipped, 0.0f},
    };
    BootMediation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The script applies to the next show of the unit. The same unit serves every row, so it
        // has to load again after each video.
        Sdk().ScriptShows("rv-a", {c.show});
        Step(0.5);
        std::vector<Result> answers;
        engine::Time::SetTimeScale(c.timeScale);
        ZUDiru::Umbrella::Ads()->ShowRewardAd("revive", [&](Result r) { answers.push_back(r); });
        Step(length + 2.0);
        // Restored before the long step below, so the next row starts with the clock running.
        engine::Time::SetTimeScale(1.0f);
        EXPECT_EQ(answers, std::vector<Result>{c.expected});
        EXPECT_FALSE(AdSystemBase::IsAdShowing());
        // Long enough for a leftover time-out or a late reward to produce a second answer, if one
        // were possible.
        Step(12.0);
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(MediationEndToEndTest, NoFillAndLoadFailuresAnswerAtOnceAndTheRetryFillsLater) {
    LoadScript noFill;
    noFill.outcome = LoadScript::Outcome::NoFill;
    LoadScript failure;
    failure.outcome = LoadScript::Outcome::Failure;
    failure.error = platform::mediation::ErrorCode::NetworkTimeout;
    // Scripted before the boot because the first loads start during it. The entries are used in
    // order, and once they run out the unit fills as usual.
    Sdk().ScriptLoads("rv-a", {noFill, failure});
    Sdk().ScriptLoads("int-a", {noFill});
    BootMediation();
    std::vector<Result> answers;
    int interstitials = 0;
    ZUDiru::Umbrella::Ads()->ShowRewardAd("revive", [&](Result r) { answers.push_back(r); });
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", [&] { ++interstitials; });
    Step(1.0);
    // Neither format had an ad, yet both callers have been answered: the video as failed, the
    // interstitial with its single callback.
    EXPECT_EQ(answers, std::vector<Result>{Result::Failed});
    EXPECT_EQ(interstitials, 1);
    // Retries after 2 s (a time-out again) and 4 s more, then the video is there.
    Step(7.0);
    ZUDiru::Umbrella::Ads()->ShowRewardAd("revive", [&](Result r) { answers.push_back(r); });
    // The video, its end card and a second of slack; without a scripted show the ad closes by
    // itself.
    Step(MediationSdk::Timing{}.rewardedSeconds + MediationSdk::Timing{}.endCardSeconds + 1.0);
    EXPECT_EQ(answers, (std::vector<Result>{Result::Failed, Result::Finished}));
}

TEST_F(MediationEndToEndTest, AnInterstitialAnswersOnceWhenItCloses) {
    BootMediation();
    Sdk().ScriptShows("int-a", {Closing(3.0)});
    int calls = 0;
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", [&] { ++calls; });
    Step(1.0);
    // The ad is still up after one second, so the manager holds the game's callback back until the
    // close. The provider's own show callback, by contrast, runs as soon as the show is requested.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(AdSystemBase::IsAdShowing());
    // Four seconds in total, one past the scripted close at 3.0.
    Step(3.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(AdSystemBase::IsAdShowing());
    Step(12.0);
    EXPECT_EQ(calls, 1);
}
