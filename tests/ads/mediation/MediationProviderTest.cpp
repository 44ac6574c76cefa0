/*
 * Tests the mediation provider directly against the scripted SDK, without the ads manager above
 * it. Each test publishes remote settings, scripts the SDK's loads and shows, starts the provider
 * for chosen formats and then runs frames. Results are read in three places: the provider events
 * counted by Heard, the SDK's journal of calls, and the impression events sent to analytics.
 * Scripts and listeners are set up before the start, because the first loads and their events
 * follow right after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ads/CoreAdImpressionData.h"
#include "core/ads/CoreMediatorImpressionData.h"
#include "engine/runtime/Screen.h"
#include "engine/time/Time.h"
#include "tests/ads/mediation/MediationTestKit.h"

using namespace mediationtest;
using VLAds::Ads::AdEvents;
using VLAds::Ads::AdsProviderBase;
using VLAds::Ads::MAXFullscreenProvider;

namespace {

// Counts the provider events the format systems listen to.
struct Heard {
    int intReady = 0, intLoadFailed = 0, intStarted = 0, intFinished = 0, intShowFailed = 0;
    int rvLoaded = 0, rvStarted = 0, rvRewarded = 0, rvSkipped = 0, rvShowFailed = 0;
    int bannerLoaded = 0, bannerPresented = 0;
    // Holds interstitials and rewarded videos together, in the order they started.
    std::vector<VLAds::Ads::CoreAdImpressionData> started;
    std::vector<VLAds::Ads::CoreMediatorImpressionData> paid;

    // Every listener captures this, so the object must stay where it is and outlive the events
    // raised in the test; a copy would not receive any counts. It is created before Start so that
    // the first loads are counted.
    Heard() {
        AdsProviderBase::OnInterstitialAdReadyEvent.Subscribe([this] { ++intReady; });
        AdsProviderBase::OnInterstitialAdLoadFailedEvent.Subscribe([this](const std::string&) { ++intLoadFailed; });
        AdsProviderBase::OnInterstitialAdStartedEvent.Subscribe([this](const VLAds::Ads::CoreAdImpressionData& d) {
            ++intStarted;
            started.push_back(d);
        });
        AdsProviderBase::OnInterstitialAdFinishedEvent.Subscribe([this](const std::string&) { ++intFinished; });
        AdsProviderBase::OnInterstitialAdShowFailedEvent.Subscribe([this](const std::string&) { ++intShowFailed; });
        AdsProviderBase::OnRewardedVideoAdLoadedEvent.Subscribe([this] { ++rvLoaded; });
        AdsProviderBase::OnRewardedVideoAdStartedEvent.Subscribe([this](const VLAds::Ads::CoreAdImpressionData& d) {
            ++rvStarted;
            started.push_back(d);
        });
        AdsProviderBase::OnRewardedVideoAdRewardedEvent.Subscribe([this] { ++rvRewarded; });
        AdsProviderBase::OnRewardedVideoAdSkippedEvent.Subscribe([this] { ++rvSkipped; });
        AdsProviderBase::OnRewardedVideoAdShowFailedEvent.Subscribe([this](int, const std::string&) { ++rvShowFailed; });
        AdsProviderBase::OnBannerAdLoadedEvent.Subscribe([this] { ++bannerLoaded; });
        AdsProviderBase::OnBannerAdScreenPresentedEvent.Subscribe([this] { ++bannerPresented; });
        AdEvents::OnMediatorRevenuePaidEvent.Subscribe(
            [this](const VLAds::Ads::CoreMediatorImpressionData& d) { paid.push_back(d); });
    }
};

}  // namespace

TEST_F(MediationTest, TheSdkKeyComesFromTheSettingAndIsNeverLogged) {
    // The long run of one letter lets the check for eight of them catch a log line that shows just
    // a part of the key, which a search for the whole key would miss.
    const std::string key = "Zq7-" + std::string(78, 'x') + "_k3y";
    AdsProviderMAX::SetSdkKey(key);
    Publish({});
    Start(true, true, true);
    EXPECT_TRUE(Sdk().HasSdkKey());
    EXPECT_TRUE(provider->IsInitialised());
    EXPECT_EQ(CountLogged(key), 0);
    EXPECT_EQ(CountLogged("xxxxxxxx"), 0);
    for (const auto& line : Sdk().Journal()) EXPECT_EQ(line.find("xxxxxxxx"), std::string::npos) << line;
    // Shows that log lines are being captured at all; without it the zero counts above would also
    // pass on an empty log.
    EXPECT_GT(CountLogged("MAX mediator was initialised, version: "), 0);
}

TEST_F(MediationTest, BeforeTheSdkIsInitialisedNothingIsReadyAndShowsDoNotCallBack) {
    platform::mediation::InitScript silent;
    // The SDK accepts the initialisation but does not report it as done, so the provider stays in
    // its waiting state for the whole test.
    silent.reportsInitialised = false;
    Sdk().ScriptInit(silent);
    Publish(Remote::Of({{"int-a"}}, {{"rv-a"}}));
    Start(true, true, false);
    Run(1.0);
    // The per-format part does not exist yet, so code that reaches for it has to check for null
    // first.
    EXPECT_FALSE(provider->Interstitials());
    EXPECT_FALSE(provider->IsInterstitialReady());
    EXPECT_FALSE(provider->IsRewardedVideoAvailable("revive"));
    int called = 0;
    provider->ShowInterstitial("level_end", [&] { ++called; });
    provider->ShowRewardedVideo("revive", [&] { ++called; });
    // A show that is refused this early leaves the callback alone, so the caller above has to
    // answer its own client by other means.
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(provider->GetCoreInterstitialImpressionData());
}

TEST_F(MediationTest, TwoInterstitialUnitsLoadTogetherAndTheRicherOneShows) {
    Remote remote;
    remote.interstitial = {{"int-a"}, {"int-b"}, {"int-c"}};
    // Double loading takes the first two of the three units; int-c must not be requested.
    remote.doubleInt = true;
    Publish(remote);
    Sdk().ScriptLoads("int-a", {Fill(0.01)});
    Sdk().ScriptLoads("int-b", {Fill(0.03)});
    Heard heard;
    Start(true, false, false);
    Step();
    EXPECT_EQ(Journalled("load INTER int-a"), 1);
    EXPECT_EQ(Journalled("load INTER int-b"), 1);
    EXPECT_EQ(Journalled("load INTER int-c"), 0);
    // Ready is raised for each unit that fills, so listeners can hear it more than once before a
    // single show.
    EXPECT_EQ(heard.intReady, 2);
    // The index points into the list of units: 0.03 from int-b beats 0.01 from int-a, and int-b
    // stands at position 1.
    EXPECT_EQ(provider->GetWaterfallIndex(), 1);
    EXPECT_EQ(Impressions("loaded").size(), 2u);
    auto pending = provider->GetCoreInterstitialImpressionData();
    ASSERT_TRUE(pending);
    EXPECT_DOUBLE_EQ(*pending->Revenue, 0.03);
    EXPECT_EQ(pending->AdFormatStandard, "interstitial");
    // The identifier passed on is the unique ID of this one loaded ad and not the unit's name, so
    // two fills of the same unit can be told apart.
    EXPECT_EQ(pending->AdUnitIdentifier, provider->PendingIntImpressionData()->GetAdUniqueID());

    int called = 0;
    provider->ShowInterstitial("level_end", [&] { ++called; });
    // The callback has run before the ad is on screen; the started and finished events report the
    // real course of the show.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Journalled("show INTER int-b at level_end"), 1);
    Step();
    Step();
    ASSERT_EQ(heard.intStarted, 1);
    EXPECT_EQ(heard.started[0].location, "level_end");
    EXPECT_FLOAT_EQ(*heard.started[0].cost, 0.03f);
    ASSERT_EQ(Impressions("paid").size(), 1u);
    EXPECT_EQ(Impressions("paid")[0].String("app_ad_location"), "level_end");
    Run(30.0);
    EXPECT_EQ(heard.intFinished, 1);
    // One load at the start and one after the close. The count covers the whole test, since the
    // journal was not cleared in between.
    EXPECT_EQ(Journalled("load INTER int-b"), 2);  // reloaded after the close
}

TEST_F(MediationTest, RevenuePaidForTheShownAdCarriesItsOwnFiguresNotTheNextBest) {
    Remote remote;
    remote.reward = {{"rv-a"}, {"rv-b"}};
    remote.multiple = true;
    Publish(remote);
    Sdk().ScriptLoads("rv-a", {Fill(0.02)});
    // The second number is the load time. 0.02 s is longer than a frame of 1/60 s, so after a
    // single step rv-a is ready alone and is the one that gets shown.
    Sdk().ScriptLoads("rv-b", {Fill(0.05, 0.02)});
    Heard heard;
    Start(false, true, false);
    Step();
    ASSERT_TRUE(provider->IsRewardedVideoAvailable("revive"));
    // Read before the show, because afterwards the pending record belongs to rv-b, the new best
    // unit.
    const std::string shownId = provider->PendingRVImpressionData()->GetAdUniqueID();
    provider->ShowRewardedVideo("revive", {});
    Run(1.5);  // rv-b loads as rv-a starts and becomes the best
    EXPECT_EQ(provider->RewardVideos()->BestWaterfallIndex, 1);
    ASSERT_EQ(heard.rvStarted, 1);
    EXPECT_EQ(heard.started[0].adUnitIdentifier, shownId);
    EXPECT_FLOAT_EQ(*heard.started[0].cost, 0.02f);
    // By now rv-b with 0.05 is the best unit, but the money was paid for rv-a. The record must
    // carry 0.02 and the ID saved above, otherwise revenue would be booked on an ad nobody has
    // seen.
    ASSERT_EQ(heard.paid.size(), 1u);
    EXPECT_EQ(heard.paid[0].AdUnitIdentifier, shownId);
    EXPECT_DOUBLE_EQ(*heard.paid[0].Revenue, 0.02);

    // The attempt clears the shown unit's record, and rv-b stays ready.
    Run(20.0);
    EXPECT_EQ(heard.rvRewarded, 1);
    EXPECT_TRUE(provider->RewardVideos()->GetWaterfallStatus()[1].impressionData->IsLoaded());
}

TEST_F(MediationTest, FailedLoadsShareOneRetryTimerThatBacksOff) {
    Remote remote;
    remote.interstitial = {{"int-a"}, {"int-b"}};
    remote.multiple = true;
    Publish(remote);
    // The first four requests fail: the initial one and the retries after 2, 4 and 8 s. The fifth,
    // after 16 s, fills.
    Sdk().ScriptLoads("int-a", {Failure(), Failure(), Failure(), Failure(), Fill(0.01)});
    Sdk().ScriptLoads("int-b", {Failure(), Failure(), Failure(), Failure(), Fill(0.01)});
    Heard heard;
    Start(true, false, false);
    Step();  // both fail in the same frame
    EXPECT_EQ(heard.intLoadFailed, 2);
    auto* ints = provider->Interstitials();
    // Two units failed but the attempt count is 1, as both share the timer. Counting each failure
    // would double the delay too soon.
    EXPECT_EQ(ints->RetryAttempt(), 1);
    EXPECT_TRUE(ints->IsRetryPending());
    // Retries after 2, 4 and 8 s, each asking both units once.
    for (int round = 1; round <= 3; ++round) {
        const double delay = MAXFullscreenProvider::RetryDelaySeconds(round);
        // Cleared in each round so that the loop can wait for the count to leave zero.
        Sdk().ClearJournal();
        double waited = 0.0;
        // Counts frames of 1/60 s until the request appears. The limit of 100 s ends the loop if
        // no retry comes, and the comparison below then fails.
        while (Journalled("load INTER int-a") == 0 && waited < 100.0) {
            Step();
            waited += 1.0 / 60.0;
        }
        EXPECT_NEAR(waited, delay, 0.05) << round;
        // One more frame lets the failures of this round come back, which raises the attempt count
        // and arms the next timer.
        Step();
        EXPECT_EQ(Journalled("load INTER int-a"), 1) << round;
        EXPECT_EQ(Journalled("load INTER int-b"), 1) << round;
        EXPECT_EQ(ints->RetryAttempt(), round + 1) << round;
    }
    // The fourth delay is 16 s, with 0.1 s for the fills to be reported.
    Run(16.1);
    EXPECT_EQ(ints->RetryAttempt(), 0);  // a success resets the back-off
    EXPECT_EQ(heard.intReady, 2);
    EXPECT_FALSE(ints->IsRetryPending());
}

TEST_F(MediationTest, ALoadWhileAUnitIsStillLoadingDoesNotAskTheSdkAgain) {
    Publish(Remote::Of({{"int-a"}}));
    // The load takes 5 s, so the direct call and the settings update below both arrive while it is
    // under way.
    Sdk().ScriptLoads("int-a", {Fill(0.01, 5.0)});
    Start(true, false, false);
    provider->Interstitials()->LoadAd();
    VLGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    Run(6.0);
    EXPECT_EQ(Journalled("load INTER int-a"), 1);
    // The SDK would log an ignored line if it were asked twice. Its absence shows that the
    // provider itself drops the second request.
    EXPECT_EQ(Journalled("load INTER int-a ignored: still loading"), 0);
    EXPECT_TRUE(provider->IsInterstitialReady());
}

TEST_F(MediationTest, AClosedRewardedVideoWaitsHalfASecondOfRealTimeForItsReward) {
    using platform::mediation::ShowScript;
    struct Case {
        const char* name;
        ShowScript::RewardTiming timing;
        double delay;
        // With 0 the game clock is frozen; the skip must still be reported, so the half second has
        // to be measured in real time.
        float timeScale;
        bool rewarded;
    };
    const Case cases[] = {
        {"reward before the close", ShowScript::RewardTiming::BeforeHidden, 0.0, 1.0f, true},
        {"reward 0.3 s after the close", ShowScript::RewardTiming::AfterHidden, 0.3, 1.0f, true},
        {"no reward", ShowScript::RewardTiming::Never, 0.0, 1.0f, false},
        {"reward too late", ShowScript::RewardTiming::AfterHidden, 0.8, 1.0f, false},
        {"game paused behind the video", ShowScript::RewardTiming::Never, 0.0, 0.0f, false},
    };
    Publish(Remote::Of({}, {{"rv-a"}}));
    Heard heard;
    Start(false, true, false);
    for (const auto& c : cases) {
        ShowScript show;
        // The video runs to its end in every row, so the result depends on when the reward comes
        // and not on an early close.
        show.closeAfterSeconds = Sdk().GetTiming().rewardedSeconds;
        show.reward = c.timing;
        show.rewardDelaySeconds = c.delay;
        Sdk().ScriptShows("rv-a", {show});
        // Time for the unit to load again after the row before.
        Run(0.1);
        ASSERT_TRUE(provider->IsRewardedVideoAvailable("revive")) << c.name;
        // The counters run on through all rows, so each row compares against its own starting
        // values.
        const int rewarded = heard.rvRewarded, skipped = heard.rvSkipped;
        engine::Time::SetTimeScale(c.timeScale);
        provider->ShowRewardedVideo("revive", {});
        // The extra 1.5 s covers the half-second wait and the latest reward, which comes 0.8 s
        // after the close.
        Run(Sdk().GetTiming().rewardedSeconds + 1.5);
        engine::Time::SetTimeScale(1.0f);
        EXPECT_EQ(heard.rvRewarded - rewarded, c.rewarded ? 1 : 0) << c.name;
        // Each video ends in either a reward or a skip and never in both, even when the reward
        // still turns up after the skip.
        EXPECT_EQ(heard.rvSkipped - skipped, c.rewarded ? 0 : 1) << c.name;
    }
}

TEST_F(MediationTest, ALateRewardDoesNotPayTheNextVideo) {
    using platform::mediation::ShowScript;
    Publish(Remote::Of({}, {{"rv-a"}}));
    Heard heard;
    Start(false, true, false);
    ShowScript late;
    late.closeAfterSeconds = Sdk().GetTiming().rewardedSeconds;
    late.reward = ShowScript::RewardTiming::AfterHidden;
    late.rewardDelaySeconds = 0.7;  // after the wait ran out
    ShowScript early;
    early.closeAfterSeconds = 1.0;  // closed before its end: no reward
    // Used in order: the first show gets the late reward, the second is closed early.
    Sdk().ScriptShows("rv-a", {late, early});
    Run(0.1);
    provider->ShowRewardedVideo("revive", {});
    Run(Sdk().GetTiming().rewardedSeconds + 1.0);
    EXPECT_EQ(heard.rvSkipped, 1);
    // The reward came 0.7 s after the close, when the skip had already been reported, and it
    // leaves the flag set. The next show has to clear the flag, or the video closed after 1 s
    // would be paid with the old reward.
    EXPECT_TRUE(provider->RewardVideos()->IsAdRewarded());  // the stray reward
    ASSERT_TRUE(provider->IsRewardedVideoAvailable("revive"));
    provider->ShowRewardedVideo("revive", {});
    // The close at 1.0 s and the half-second wait both fit into this run.
    Run(3.0);
    EXPECT_EQ(heard.rvRewarded, 0);
    EXPECT_EQ(heard.rvSkipped, 2);
}

TEST_F(MediationTest, ADisplayFailureEndsTheAttemptWithAnErrorImpression) {
    Publish(Remote::Of({{"int-a"}}, {{"rv-a"}}));
    platform::mediation::ShowScript failing;
    failing.displayFails = true;
    Sdk().ScriptShows("int-a", {failing});
    Sdk().ScriptShows("rv-a", {failing});
    Heard heard;
    int finished = 0;
    AdEvents::OnFullscreenAdFinishedEvent.Subscribe([&](VLAds::AdType) { ++finished; });
    Start(true, true, false);
    Step();
    provider->ShowInterstitial("level_end", {});
    // This failure has another cause than the scripted one: the interstitial holds the screen, so
    // the SDK turns the request down.
    provider->ShowRewardedVideo("revive", {});  // refused by the SDK: one full-screen ad at a time
    Run(1.0);
    EXPECT_EQ(heard.intShowFailed, 1);
    EXPECT_EQ(heard.rvShowFailed, 1);
    // Both attempts end with a finished event as well as a show failure, so listeners that paused
    // something for the ad can resume. Just one error impression is recorded for the two.
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(Impressions("error").size(), 1u);
    Run(1.0);
    EXPECT_TRUE(provider->IsInterstitialReady());  // loaded again
}

TEST_F(MediationTest, BannersShowTheBestUnitAndStayOffScreenBehindAFullScreenAd) {
    Remote remote;
    remote.banner = {{"ban-a"}};
    remote.interstitial = {{"int-a"}};
    Publish(remote);
    Heard heard;
    Start(true, false, true);
    Step();
    ASSERT_EQ(Sdk().Banners().size(), 1u);
    EXPECT_EQ(Sdk().Banners()[0].background, (platform::mediation::Rgba{1, 1, 1, 1}));
    EXPECT_TRUE(Sdk().Banners()[0].visible);
    Step();
    EXPECT_EQ(heard.bannerLoaded, 1);
    EXPECT_EQ(heard.bannerPresented, 1);
    ASSERT_EQ(Impressions("paid").size(), 1u);
    // Kept for the end of the test, where a newly created banner must report a different ID.
    const std::string firstId = Impressions("paid")[0].String("app_ad_unique_id");

    provider->SetBannerPosition(VLAds::Ads::BannerPosition::TOP);
    provider->SetBannerPosition(VLAds::Ads::BannerPosition::TOP);
    // The second call asks for the position the banner already has, so nothing is sent to the SDK.
    EXPECT_EQ(Journalled("position BANNER ban-a top"), 1);

    // Behind an interstitial a refreshed banner is recorded but not shown.
    platform::mediation::ShowScript longAd;
    // Long enough to keep the ad open through a banner refresh; the test closes it by hand.
    longAd.closeAfterSeconds = 100.0;
    Sdk().ScriptShows("int-a", {longAd});
    provider->ShowInterstitial("level_end", {});
    EXPECT_TRUE(provider->Banners()->IsFullScreenAdShowing());
    // Drops the banner's first show from the journal, so that the zero below speaks for the
    // refresh alone.
    Sdk().ClearJournal();
    Run(Sdk().GetTiming().bannerRefreshSeconds + 1.0);
    EXPECT_EQ(Journalled("refresh BANNER ban-a"), 1);
    EXPECT_EQ(Journalled("show BANNER ban-a"), 0);
    EXPECT_TRUE(Sdk().CloseFullscreen());
    Run(0.1);
    EXPECT_FALSE(provider->Banners()->IsFullScreenAdShowing());

    provider->DestroyBanner();
    EXPECT_TRUE(Sdk().Banners().empty());
    Run(10.0);
    provider->LoadBanner();
    ASSERT_EQ(Sdk().Banners().size(), 1u);
    // The position set before the banner was destroyed is remembered by the provider and applied
    // to the new one, as is the background.
    EXPECT_EQ(Sdk().Banners()[0].position, platform::mediation::BannerPosition::TopCenter);
    EXPECT_EQ(Sdk().Banners()[0].background, (platform::mediation::Rgba{1, 1, 1, 1}));
    Run(0.1);
    const auto paid = Impressions("paid");
    ASSERT_GE(paid.size(), 2u);
    // The recreated banner is a new ad, so its revenue must not be booked under the first banner's
    // ID.
    EXPECT_NE(paid.back().String("app_ad_unique_id"), firstId);
}

TEST_F(MediationTest, TheBannerHeightIsRoundedUpToTenPixelsAndADpiOfZeroIsAPhone) {
    Publish({});
    Start(false, false, false);
    struct Case {
        int width, height;
        float dpi;
        float expected;
    };
    const Case cases[] = {
        {1080, 1920, 420.0f, 160.0f},  // density 2.625, a 5.2-inch phone: 157.5 up to 160
        {1200, 1920, 320.0f, 180.0f},  // density 2, a 7-inch tablet: 90 dp
        {1080, 1920, 0.0f, 60.0f},     // unknown: a phone at density 1
    };
    // The density is the DPI divided by 160, and a phone banner is 60 dp high: 420 / 160 = 2.625,
    // times 60 is 157.5, rounded up to 160. The tablet has 90 dp at density 2, which is 180
    // without rounding. A DPI of zero cannot give a screen size in inches, so it falls back to a
    // phone at density 1 and 60 pixels.
    for (const auto& c : cases) {
        engine::Screen::SetSize(c.width, c.height);
        engine::Screen::SetDpi(c.dpi);
        EXPECT_FLOAT_EQ(provider->GetBannerHeight(), c.expected) << c.dpi;
    }
    // The last row left the DPI at zero, so this checks that an unknown screen is not taken for a
    // tablet.
    EXPECT_FALSE(AdsProviderMAX::IsTabletOrIpad());
}

TEST_F(MediationTest, ConsentReachesTheSdkOnlyOnceAnswered) {
    Publish({});
    Start(false, false, false);
    provider->SetConsent(true);
    // No source has supplied an answer yet, so the true passed in must not reach the SDK.
    EXPECT_FALSE(Sdk().HasUserConsent());
    AdsProviderMAX::SetConsentSource([] { return std::pair<bool, bool>{true, false}; });
    provider->SetConsent(true);
    // The argument was true, but the SDK ends up with false: the value comes from the source's
    // pair and not from the caller.
    EXPECT_EQ(Sdk().HasUserConsent(), false);
}

TEST_F(MediationTest, TheCompetitorJsonIsCappedAndTheStatusTableListsEveryFormat) {
    Remote remote;
    remote.interstitial = {{"int-a"}};
    remote.jsonMaxCount = 0;
    Publish(remote);
    Start(true, false, false);
    Step();
    // The remote count of 0 is not taken as a cap of zero; the provider falls back to 4000.
    EXPECT_EQ(AdsProviderMAX::GetMediatorJsonMaxCount(), 4000);
    auto record = provider->PendingIntImpressionData();
    ASSERT_TRUE(record->IsLoaded());
    // 5000 characters are over the cap of 4000, so the text is replaced as a whole by a short
    // error that gives its size and is not cut, which would leave broken JSON.
    record->SetCompetitorImpressionData(VLAds::Ads::CoreCompetitorImpressionData(0.5, "Other", std::string(5000, 'j')));
    EXPECT_EQ(provider->ReturnAllCompetitorsAuctionResultJson(*record),
              "{\"Error\": \"Json Size Too Big, Size: 5000 For MAX \"}");

    const auto status = provider->GetWaterfallStatusData();
    ASSERT_TRUE(status);
    const auto* interstitial = status->at("interstitial").AsTable();
    ASSERT_TRUE(interstitial);
    // The row's name holds the position counted from one and the index counted from zero, so the
    // first unit is "1." with index 0.
    ASSERT_NE(interstitial->find("1. waterfall - index: 0"), interstitial->end());
    const auto* row = interstitial->at("1. waterfall - index: 0").AsTable();
    EXPECT_EQ(*row->at("AD unit ID").AsString(), "int-a");
    EXPECT_TRUE(*row->at("Is Loaded").AsBool());
    // Banners were not started, but the format keeps its key with an empty table, so a reader can
    // look up each format without checking first.
    EXPECT_TRUE(status->at("banner").AsTable()->empty());
}
