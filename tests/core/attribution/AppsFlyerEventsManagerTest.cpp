/*
 * Boots the SDK with chosen attribution settings, drives AppsFlyerEventsManager and
 * FirebaseAdsTracker, and checks what the platform doubles recorded. Tests that need a manager
 * call Start() first and then build it as a local. Input reaches it by direct calls, by the static
 * ad revenue event, or by engine frames that advance its play clock. Output is read back as JSON
 * from AttributionSdk, whose order of entries is part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ads/AdEvents.h"
#include "core/ads/CoreMediatorImpressionData.h"
#include "core/attribution/AppsFlyerEventsManager.h"
#include "core/attribution/FirebaseAdsTracker.h"
#include "core/attribution/CustomEvents.h"
#include "core/events/GameCoreEvents.h"
#include "core/facade/CoreAccess.h"
#include "core/settings/GameSettingsManager.h"
#include "engine/runtime/Engine.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/crash/CrashSuite.h"
#include "tests/core/consent/ConsentTestSupport.h"
#include "tests/core/startup/BootedSdk.h"

using platform::attribution::AttributionSdk;
using VLAttribution::Attribution::AppsFlyerEventsManager;
using VLAttribution::Attribution::FirebaseAdsTracker;
using VLGameSettings::AppsFlyerCustomEvents;
using VLGameSettings::Section;

namespace {

// A nullopt revenue models an impression the mediator did not price. The default mediator is one
// whose revenue counts towards the steps, so tests name another only when the mediator itself
// matters.
VLAds::Ads::CoreMediatorImpressionData Impression(std::optional<double> revenue,
                                                  std::optional<VLAds::Ads::AdFormat> format,
                                                  std::string mediator = "AppLovin") {
    return VLAds::Ads::CoreMediatorImpressionData("unit", format, "", "", revenue, "{}", std::move(mediator),
                                                  "network", "placement", "segment");
}

class AppsFlyerEventsManagerTest : public sdktest::BootedSdkTest {
protected:
    // Builds the settings tree before booting, then initialises and starts the attribution SDK
    // directly instead of going through a provider, so no consent or start rules stand between the
    // manager and the recorder.
    void Start(std::vector<Section<AppsFlyerCustomEvents>> events, int32_t idleSeconds = 20, bool withSection = true) {
        consenttest::Remote remote;
        if (withSection)
            remote.attribution = [events, idleSeconds](VLGameSettings::StoredAppsFlyer& section) {
                section.SetCustomEvents(VLGameSettings::MakeList(events));
                section.SetIdleThresholdSeconds(idleSeconds);
            };
        tree = consenttest::Tree(remote);
        // The settings component gets its tree inside the boot callback, so the tree is in place
        // before the bootstrap is handed the interface.
        bootstrap = Boot([this](engine::GameObject& go, ZUDiru::Bootstrap& b) {
            settings = go.AddComponent<sdktest::FixedSettingsInterface>();
            settings->source->tree = tree;
            b.SetGameSettingsInterface(settings);
        });
        AttributionSdk::InitSdk("AbCdEfGhIjKlMnOpQrStUv", "", {});
        AttributionSdk::StartSdk();
    }
    // Pulls event names out of the recorded JSON in sending order by plain text search. The marker
    // is 8 characters long, so in {"name":"af_x"} it is found at 1, the value starts at 9, the
    // closing quote is at 13, and 13 - 1 - 8 gives the 4 characters of af_x. Entries without a
    // name are skipped.
    static std::vector<std::string> SentNames() {
        std::vector<std::string> names;
        for (const std::string& json : AttributionSdk::Recorded()) {
            const size_t at = json.find("\"name\":\"");
            if (at == std::string::npos) continue;
            names.push_back(json.substr(at + 8, json.find('"', at + 8) - at - 8));
        }
        return names;
    }

    std::shared_ptr<const VLGameSettings::GameSettings> tree;
    // Kept so a test can swap the tree after boot and announce the change.
    engine::Handle<sdktest::FixedSettingsInterface> settings;
    engine::Handle<ZUDiru::Bootstrap> bootstrap;
};

}  // namespace

TEST_F(AppsFlyerEventsManagerTest, PlaceholderEventsGoOutOncePerListedValue) {
    Start({consenttest::CustomEvent("af_level_achieved"), consenttest::CustomEvent("af_level{0}_completed", {1, 5, 10})});
    AppsFlyerEventsManager manager;
    manager.SendLevelAchievedEvent(0, std::nullopt);
    // The value 1 is in the list {1, 5, 10}, so it replaces {0} and the event goes out as
    // af_level1_completed.
    manager.SendAppsFlyerEvent("af_level{0}_completed", std::nullopt, 1);
    manager.SendLevelAchievedEvent(3, 2.5f);
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"af_level_achieved", "af_level1_completed", "af_level_achieved"}));
    EXPECT_NE(AttributionSdk::Recorded().back().find("\"af_score\":\"2.50000000\""), std::string::npos);
    // Not listed at all: the line names the event and nothing is sent.
    manager.SendPurchaseEvent("coins", 0.99f, false, 1, "", "USD");
    EXPECT_TRUE(Logged("event is turned off and will not be sent: af_purchase"));
    // Still three, which shows the purchase was dropped and not merely logged.
    EXPECT_EQ(SentNames().size(), 3u);
}

TEST_F(AppsFlyerEventsManagerTest, RevenueStepsCountInCentsSkipAZeroStepAndIgnoreBannersAndTheHouseMediator) {
    Start({consenttest::CustomEvent("af_{0}c_ads", {0, 100})});
    AppsFlyerEventsManager manager;
    using VLAds::Ads::AdFormat;
    // 60 cents stay below the step of 100, so nothing goes out yet.
    VLAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Invoke(Impression(0.6, AdFormat::INTERSTITIAL));
    EXPECT_TRUE(SentNames().empty());
    // The running total is now 120 cents, and 120 / 100 gives the first whole step.
    VLAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Invoke(Impression(0.6, AdFormat::REWARD));
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"af_100c_ads"}));
    // None of the next three impressions may count: a banner, the house mediator and a missing
    // revenue. Either 5.0 leaking in would lift the total to at least 6.2.
    VLAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Invoke(Impression(5.0, AdFormat::BANNER));
    VLAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Invoke(Impression(5.0, AdFormat::INTERSTITIAL, "TOLVAR"));
    VLAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Invoke(Impression(std::nullopt, AdFormat::INTERSTITIAL));
    EXPECT_NEAR(manager.TotalRevenue(), 1.2, 1e-12);
    // The second 1.2 dollars reach 240 cents: one more step of 100, the same name again.
    VLAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Invoke(Impression(1.2, AdFormat::INTERSTITIAL));
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"af_100c_ads", "af_100c_ads"}));
    // Attempts are cumulative over the manager's life: 240 / 100 is 2. The listed step of 0 stays
    // at no attempts and never produces an event.
    EXPECT_EQ(manager.ThresholdAttempts(100), 2);
    EXPECT_EQ(manager.ThresholdAttempts(0), 0);
}

TEST_F(AppsFlyerEventsManagerTest, CentsAndMediationNetworksAreFoundSoundly) {
    // Single precision would lose the last cent here.
    EXPECT_EQ(AppsFlyerEventsManager::RevenueCents(167772.17), 16777217);
    // 0.125 is exact in binary, so 12.5 is a true tie and goes to the even 12, not up to 13.
    EXPECT_EQ(AppsFlyerEventsManager::RevenueCents(0.125), 12);  // halves to even
    EXPECT_EQ(AppsFlyerEventsManager::MediationNetworkFor(""), AppsFlyerEventsManager::CUSTOM_MEDIATION);
    EXPECT_EQ(AppsFlyerEventsManager::MediationNetworkFor("max"), 3);
    EXPECT_EQ(AppsFlyerEventsManager::MediationNetworkFor("ironsource"), 2);
    // An unknown name falls back to the same value as an empty one.
    EXPECT_EQ(AppsFlyerEventsManager::MediationNetworkFor("Somebody"), AppsFlyerEventsManager::CUSTOM_MEDIATION);
}

TEST_F(AppsFlyerEventsManagerTest, ImpressionsReachTheRevenueCompanionOnlyWhenAllowed) {
    Start({});
    AttributionSdk::StartRevenueSdk();
    AppsFlyerEventsManager manager;
    using VLAds::Ads::AdFormat;
    // Revenue logging is off in a new manager, so this impression is not recorded even though the
    // revenue SDK is running.
    VLAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Invoke(Impression(0.01, AdFormat::BANNER, ""));
    EXPECT_TRUE(AttributionSdk::Recorded().empty());
    manager.LogAppsFlyerAdRevenue(true);
    VLAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Invoke(Impression(0.01, AdFormat::BANNER, ""));
    // Exactly one entry: the earlier impression is not replayed once logging is allowed. Banners
    // do count here, unlike in the revenue steps.
    ASSERT_EQ(AttributionSdk::Recorded().size(), 1u);
    EXPECT_NE(AttributionSdk::Recorded()[0].find("\"mediation_network\":12"), std::string::npos);
    EXPECT_NE(AttributionSdk::Recorded()[0].find("\"ad_unit\":\"banner\""), std::string::npos);
}

TEST_F(AppsFlyerEventsManagerTest, ActivePlayCountsWholeMinutesAndTheIdleThresholdFollowsTheSettings) {
    Start({consenttest::CustomEvent("af_{0}mins_gameplay", {1, 2})}, 20);
    AppsFlyerEventsManager manager;
    // Five frames of one second each.
    Frames(5, 1.0);
    EXPECT_EQ(manager.GameplayTime(), 5);
    // No minute yet, and no line for the zero count.
    EXPECT_FALSE(Logged("turned off and will not be sent: af_{0}mins_gameplay"));
    Frames(15, 1.0);
    // Nobody touched the screen for 20 seconds: the clock went back to 0.
    EXPECT_TRUE(Logged("Idle observed - Resetting non idle gameplay timer"));

    // Settings that arrive later count: with no idle limit the clock runs to a full minute.
    consenttest::Remote remote;
    remote.attribution = [](VLGameSettings::StoredAppsFlyer& section) {
        section.SetCustomEvents(VLGameSettings::MakeList<Section<AppsFlyerCustomEvents>>(
            {consenttest::CustomEvent("af_{0}mins_gameplay", {1, 2})}));
        section.SetIdleThresholdSeconds(0);
    };
    // Replacing the tree alone tells nobody; the updated event on the next line is what announces
    // it.
    settings->source->tree = consenttest::Tree(remote);
    VLGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    manager.DoOnApplicationPause(true);
    // Confirms the clock stands at 0, so the frames below count from a known start.
    EXPECT_EQ(manager.GameplayTime(), 0);
    // 61 seconds pass one whole minute but not two, so only the value 1 is sent, and only once.
    // Under the old limit of 20 seconds the clock would have been reset before reaching 60.
    Frames(61, 1.0);
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"af_1mins_gameplay"}));
}

TEST_F(AppsFlyerEventsManagerTest, EveryFifthWatchedAdIsReportedToTheSuite) {
    Start({});
    // These events go to the crash suite, not to AttributionSdk, and need no manager instance.
    for (int i = 0; i < 15; ++i) FirebaseAdsTracker::FirebaseAdWatchedEvent();
    std::vector<std::string> names;
    for (const auto& event : platform::crash::CrashSuite::LoggedEvents()) names.push_back(event.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ads_watched_5", "ads_watched_10", "ads_watched_15"}));
    // The count lives in the core save data, and 15 shows that every call is counted, not just the
    // reported ones.
    EXPECT_EQ(ZUDiru::Umbrella::Core()->GetInt("custom_firebase_ad", 0), 15);
}
