/*
 * Checks how the ads manager takes providers into use and passes consent and pause on to them,
 * then covers the banner and native systems it owns. Requests enter through the Umbrella facade,
 * direct calls or static events, and their effect is read mainly from a scripted provider's
 * journal, where entries such as LoadBanner can be counted. kinds lists the provider types that
 * can be created, while spec.providers names those the settings ask for; both, like script and
 * wire, are set before BootAds. The retry and delay tests run on simulated time, so the length of
 * their steps matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/systems/AdSystemBanners.h"
#include "ads/systems/AdSystemNative.h"
#include "core/ads/AdEvents.h"
#include "core/events/CoreEvents.h"
#include "core/facade/Umbrella.h"
#include "core/gdpr/GDPREvents.h"
#include "core/ads/AdsInterface.h"
#include "engine/scene/Templates.h"
#include "core/json/JsonSerializer.h"
#include "tests/ads/support/AdsTestKit.h"

namespace {

using adstest::AdsTest;
using adstest::AdsTreeSpec;
using adstest::LoadOutcome;

class ManagerTest : public AdsTest {};

TEST_F(ManagerTest, AProviderNamedTwiceOrByEveryListIsTakenIntoUseOnce) {
    kinds = {"Scripted", "Other"};
    AdsTreeSpec spec;
    // Scripted is named twice, Unknown matches no kind, and Other is a kind that is not named,
    // which leaves one provider.
    spec.providers = {"Scripted", "Unknown", "Scripted"};
    BootAds(spec);
    ASSERT_EQ(Manager()->GetProvidersInProject().size(), 1u);
    auto provider = Provider();
    EXPECT_EQ(provider->initCalls, 1);
    EXPECT_TRUE(provider->IsProvidingInterstitials() && provider->IsProvidingRewardVideo() &&
                provider->IsProvidingBanner() && provider->IsProvidingNative());
    // Five frames of 0.1 s give five ticks. A provider registered twice would tick ten times, even
    // if it had been initialised just once.
    const int ticks = provider->tickCalls;
    Step(0.5, 0.1);
    EXPECT_EQ(provider->tickCalls - ticks, 5);
    auto mediators = journal->Named("active_mediators");
    ASSERT_EQ(mediators.size(), 1u);
    // The event carries a JSON table that maps a provider name to 1 or 0. Other is listed with 0
    // because it exists but is not in use.
    ZUDiru::Utils::JsonValue table = ZUDiru::Utils::JsonSerializer::JsonDecode(mediators[0].Text("very_long_string"));
    ASSERT_TRUE(table.AsTable());
    EXPECT_EQ(*table.AsTable()->find("Scripted")->second.AsInt32(), 1);
    EXPECT_EQ(*table.AsTable()->find("Other")->second.AsInt32(), 0);
}

TEST_F(ManagerTest, ConsentReachesEveryProviderAndStopsWithTheManager) {
    kinds = {"Scripted", "Second"};
    AdsTreeSpec spec;
    spec.providers = {"Scripted", "Second"};
    // Scripted comes first in the list and throws, so Second gets its consent only if the
    // exception is caught for that one provider and the loop goes on.
    script = [](adstest::ScriptedAdsProvider& p) { p.throwOnConsent = p.GetProviderName() == "Scripted"; };
    BootAds(spec);
    DEZEZO::GDPR::GDPREvents::SendGDPRCanTrackEvent(true);
    EXPECT_TRUE(Provider("Scripted")->JournalHas("Consent True"));
    EXPECT_TRUE(Provider("Second")->JournalHas("Consent True"));
    EXPECT_TRUE(Logged("Failed to set consent for provider Scripted"));
    // The manager subscribes once and hands the value on itself, so two providers still mean one
    // handler.
    EXPECT_EQ(DEZEZO::GDPR::GDPREvents::GDPRCanTrackEvent.HandlerCount(), 1u);
    // Fetched while the manager exists, so that the journal can still be read after the manager is
    // gone.
    auto second = Provider("Second");
    // Destroys at once and not at the end of the frame, so the handler count can be checked on the
    // next line. A handler left behind would call into a destroyed manager.
    engine::Object::DestroyImmediate(Manager()->gameObject());
    EXPECT_EQ(DEZEZO::GDPR::GDPREvents::GDPRCanTrackEvent.HandlerCount(), 0u);
    DEZEZO::GDPR::GDPREvents::SendGDPRCanTrackEvent(false);
    EXPECT_FALSE(second->JournalHas("Consent False"));
}

TEST_F(ManagerTest, PauseGoesToTheProvidersAndBannerRequestsToTheBannerSystem) {
    BootAds();
    Manager()->DoOnApplicationPause(true);
    Manager()->DoOnApplicationPause(false);
    auto provider = Provider();
    EXPECT_TRUE(provider->JournalHas("Pause") && provider->JournalHas("Resume"));
    EXPECT_FALSE(ZUDiru::Umbrella::Ads()->GetBannerAdsEnabled());
    ZUDiru::Umbrella::Ads()->SetBannerSizeToRectangular();
    ZUDiru::Umbrella::Ads()->SetBannerSizeToRegular();
    EXPECT_TRUE(provider->JournalHas("SetBannerSize 3"));
    EXPECT_TRUE(provider->JournalHas("SetBannerSize 1"));
    EXPECT_EQ(ZUDiru::Umbrella::Ads()->GetBannersHeight(), 150.0f);
}

class BannerTest : public AdsTest {};

TEST_F(BannerTest, FailedLoadsWaitTenTwentyFortySecondsAndALoadedBannerResetsTheWait) {
    script = [](adstest::ScriptedAdsProvider& p) { p.bannerLoad = LoadOutcome::Failure; };
    BootAds();
    auto* banners = Manager()->Banners();
    auto provider = Provider();
    EXPECT_FALSE(provider->JournalHas("LoadBanner"));  // no banner until the game asks
    ZUDiru::Umbrella::Ads()->SetBannerAdsEnabled(true);
    EXPECT_TRUE(ZUDiru::Umbrella::Ads()->GetBannerAdsEnabled());
    // The first load starts inside the switch itself, before any simulated time passes.
    EXPECT_EQ(provider->Count("LoadBanner"), 1);
    std::vector<double> waits;
    // Adds up simulated time in quarter seconds until load number 2, 3 or 4 appears. The 200 s
    // limit ends the loop if no load comes, and the recorded wait then misses its expected value.
    for (int load = 2; load <= 4; ++load) {
        double waited = 0.0;
        while (provider->Count("LoadBanner") < load && waited < 200.0) {
            Step(0.25, 0.25);
            waited += 0.25;
        }
        waits.push_back(waited);
    }
    ASSERT_EQ(waits.size(), 3u);
    // The tolerance of 0.6 s leaves room for the 0.25 s steps and for the time a load takes to
    // fail.
    EXPECT_NEAR(waits[0], 10.0, 0.6);
    EXPECT_NEAR(waits[1], 20.0, 0.6);
    EXPECT_NEAR(waits[2], 40.0, 0.6);
    provider->bannerLoad = LoadOutcome::Fill;
    // The wait has doubled again to 80 s, so 81 s reaches the fifth load, the first one that
    // fills. Its success sets the wait back to 10 s.
    Step(81.0, 0.25);
    EXPECT_TRUE(banners->IsBannerLoaded());
    EXPECT_DOUBLE_EQ(banners->ReloadTime(), 10.0);
    // However many loads started, the background waits with one listener.
    EXPECT_LE(banners->BackgroundWaits(), 1);
}

TEST_F(BannerTest, TheBackgroundWaitIsAddedOnceHoweverManyLoadsStart) {
    // A silent load neither fills nor fails, so no result ends the background's wait while banners
    // are switched on and off.
    script = [](adstest::ScriptedAdsProvider& p) { p.bannerLoad = LoadOutcome::Silent; };
    BootAds();
    auto* banners = Manager()->Banners();
    const size_t before = VLAds::Ads::AdsProviderBase::OnBannerAdLoadedEvent.HandlerCount();
    for (int i = 0; i < 5; ++i) {
        ZUDiru::Umbrella::Ads()->SetBannerAdsEnabled(true);
        ZUDiru::Umbrella::Ads()->SetBannerAdsEnabled(false);
    }
    ZUDiru::Umbrella::Ads()->SetBannerAdsEnabled(true);
    // Five times on and off plus a last switch on give six loads, which share a single wait and
    // add at most one event handler.
    EXPECT_EQ(Provider()->Count("LoadBanner"), 6);
    EXPECT_EQ(banners->BackgroundWaits(), 1);
    EXPECT_LE(VLAds::Ads::AdsProviderBase::OnBannerAdLoadedEvent.HandlerCount(), before + 1);
}

TEST_F(BannerTest, ASwitchWhileAFullScreenAdIsPendingOnlyRaisesTheStatus) {
    script = [](adstest::ScriptedAdsProvider& p) { p.interstitialOutcome = adstest::ShowOutcome::Silent; };
    BootAds();
    int statuses = 0;
    VLAds::Ads::AdEvents::OnBannersStatusChangedEvent.Subscribe([&] { ++statuses; });
    // The silent interstitial keeps the showing flag up, as no simulated time passes in which its
    // time-out could clear it.
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", [] {});
    ASSERT_TRUE(VLAds::Ads::AdSystemBase::IsAdShowing());
    ZUDiru::Umbrella::Ads()->SetBannerAdsEnabled(true);
    EXPECT_EQ(statuses, 1);
    EXPECT_FALSE(ZUDiru::Umbrella::Ads()->GetBannerAdsEnabled());
    EXPECT_FALSE(Provider()->JournalHas("LoadBanner"));
}

TEST_F(BannerTest, TheBackgroundShowsWithTheBannerAndGoesWithNoAds) {
    // Registered before BootAds, because the wire hook loads this template while booting.
    engine::Templates::Register("Prefabs/Test/BannerBackground",
                                [] { return engine::GameObject::Create("BannerBackground"); });
    wire = [](engine::GameObject& go, ZUDiru::Bootstrap& b) {
        auto adsInterface = go.AddComponent<VLAds::Interface::AdsInterface>();
        adsInterface->SetBannerBackgroundPrefab(engine::Templates::Load("Prefabs/Test/BannerBackground"));
        b.SetAdsInterface(adsInterface);
    };
    BootAds();
    auto* banners = Manager()->Banners();
    int statuses = 0;
    VLAds::Ads::AdEvents::OnBannersStatusChangedEvent.Subscribe([&] { ++statuses; });
    ZUDiru::Umbrella::Ads()->SetBannerAdsEnabled(true);
    // No background exists right after the switch; it appears once the banner has loaded, within
    // 0.2 s here.
    EXPECT_FALSE(banners->Background());
    Step(0.2);
    ASSERT_TRUE(banners->Background());
    EXPECT_TRUE(banners->Background()->activeSelf());
    // Taken as a baseline, so that a banner destroyed earlier in the test does not count.
    const int destroyed = Provider()->Count("DestroyBanner");
    banners->SetAdsEnabled(false);
    // The background object is kept and only hidden when ads are switched off, so Background() can
    // still be dereferenced.
    EXPECT_FALSE(banners->Background()->activeSelf());
    EXPECT_EQ(Provider()->Count("DestroyBanner"), destroyed + 1);
    EXPECT_FALSE(ZUDiru::Umbrella::Ads()->GetBannerAdsEnabled());
    EXPECT_EQ(statuses, 2);
}

TEST_F(BannerTest, AnotherProvidersFullScreenAdTakesTheBannerAwayUntilItEnds) {
    BootAds();
    ZUDiru::Umbrella::Ads()->SetBannerAdsEnabled(true);
    Step(0.2);
    auto provider = Provider();
    ASSERT_EQ(provider->Count("LoadBanner"), 1);
    const int destroyed = provider->Count("DestroyBanner");
    VLAds::Ads::AdEvents::SendFullscreenAdStartedEvent("Scripted");  // its own: the banner stays
    EXPECT_EQ(provider->Count("DestroyBanner"), destroyed);
    // The event names the provider whose ad starts. A name other than that of the banner's own
    // provider takes the banner away with one more DestroyBanner.
    VLAds::Ads::AdEvents::SendFullscreenAdStartedEvent("Other");
    EXPECT_EQ(provider->Count("DestroyBanner"), destroyed + 1);
    // The finish event carries an ad type but no provider. The banner returns through a new load,
    // without the game switching banners on again.
    VLAds::Ads::AdEvents::SendFullscreenAdFinishedEvent(VLAds::AdType::INTERSTITIAL);
    EXPECT_EQ(provider->Count("LoadBanner"), 2);
}

class NativeTest : public AdsTest {};

TEST_F(NativeTest, DestroyingTwiceRunsOneDelayAndOneLoad) {
    BootAds();
    auto* native = Manager()->Native();
    native->DestroyNativeAd();
    Step(1.0);
    // The second call restarts the 3 s delay at 1.0 s, so the load is due at 4.0 s. At 3.5 s
    // nothing has loaded, although a delay from the first call would have ended at 3.0 s; at 4.1 s
    // there is one load.
    native->DestroyNativeAd();
    Step(2.5);
    EXPECT_EQ(Provider()->Count("LoadNativeAd"), 0);
    Step(0.6);
    EXPECT_EQ(Provider()->Count("LoadNativeAd"), 1);
    Step(10.0);
    EXPECT_EQ(Provider()->Count("LoadNativeAd"), 1);
}

TEST_F(NativeTest, EveryShowRequestIsAnsweredOnce) {
    AdsTreeSpec spec;
    // Without a placement no provider takes the request, so the callback runs before ShowNativeAd
    // returns.
    spec.withPlacement = false;
    BootAds(spec);
    int calls = 0;
    ZUDiru::Umbrella::Ads()->ShowNativeAd<int>("home", 1, [&] { ++calls; });
    EXPECT_EQ(calls, 1);  // no provider: no fill, answered
    auto fills = journal->Named("no_fill");
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.back().Text("app_ad_unit_format"), "native");
    EXPECT_EQ(fills.back().Text("app_ad_rejection_cause_mediator"), "NO_FILL");
    Manager()->Native()->SetAdsEnabled(false);
    // The caller is answered with ads switched off as well, so a screen can wait for the callback
    // without asking first.
    ZUDiru::Umbrella::Ads()->ShowNativeAd<int>("home", 1, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
}

TEST_F(NativeTest, ALoadFailureAnswersTheWaitingRequestOnceAndRetries) {
    BootAds();
    int calls = 0, failed = 0;
    VLAds::Ads::AdEvents::AdFailedShow.Subscribe([&] { ++failed; });
    ZUDiru::Umbrella::Ads()->ShowNativeAd<int>("home", 1, [&] { ++calls; });
    EXPECT_TRUE(Provider()->JournalHas("ShowNativeAd home"));
    EXPECT_EQ(calls, 0);
    // The report answers the waiting caller, raises AdFailedShow once and starts the delay before
    // a new load.
    VLAds::Ads::AdsProviderBase::OnNativeAdLoadFailed("no fill");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(failed, 1);
    // 3.2 s is just past the 3 s delay. The retry is the first LoadNativeAd entry, since the show
    // request is journalled under its own name.
    Step(3.2);
    EXPECT_EQ(Provider()->Count("LoadNativeAd"), 1);
}

}  // namespace
