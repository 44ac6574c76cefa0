/*
 * Checks how a conversion value is worked out, reported and saved by an
 * AppsFlyerConversionValueManager that runs over booted services. The fixture's Boot takes a
 * lambda that fills the remote attribution section, starts the services with it and then starts
 * the attribution SDK. A test builds its own manager after that, so the manager meets finished
 * settings and a running SDK. Results are read from the manager, from the SDK's recorded JSON,
 * from the save data and from the log. The last test replaces the booted facade by hand to run the
 * manager without save data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ads/AdEvents.h"
#include "core/ads/CoreMediatorImpressionData.h"
#include "core/attribution/AppsFlyerConversionValueManager.h"
#include "core/attribution/AppsFlyerEventsManager.h"
#include "core/attribution/FirebaseAdsTracker.h"
#include "core/facade/CoreAccess.h"
#include "core/save/buckets/services/BucketAttribution.h"
#include "core/settings/GameSettingsEvents.h"
#include "core/settings/GameSettingsManager.h"
#include "core/stats/UseStatsManager.h"
#include "engine/time/Time.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/crash/CrashSuite.h"
#include "tests/core/consent/ConsentTestSupport.h"
#include "tests/core/startup/BootedSdk.h"

using platform::attribution::AttributionSdk;
using VLAttribution::Attribution::AppsFlyerConversionValueManager;
using VLAttribution::Attribution::AppsFlyerEventsManager;
using Method = AppsFlyerConversionValueManager::ConversionMethod;

namespace {

// Only revenue, format and mediator can vary; the other fields are fixed filler that no check in
// these tests reads.
VLAds::Ads::CoreMediatorImpressionData Impression(double revenue, VLAds::Ads::AdFormat format,
                                                  std::string mediator = "AppLovin") {
    return VLAds::Ads::CoreMediatorImpressionData("unit", format, "", "", revenue, "{}", std::move(mediator),
                                                  "network", "placement", "segment");
}

// The services booted, the attribution SDK running (so what reaches it is recorded).
class AttributionRulesTest : public sdktest::BootedSdkTest {
protected:
    // An empty lambda still creates an attribution section, just with nothing set in it. The SDK
    // is started last, so a test has to build its manager after this returns if it wants to find
    // the manager's events in Sent.
    void Boot(std::function<void(VLGameSettings::StoredAppsFlyer&)> attribution) {
        consenttest::Remote remote;
        remote.attribution = std::move(attribution);
        bootstrap = BootWithSettings(consenttest::Tree(remote));
        AttributionSdk::InitSdk("AbCdEfGhIjKlMnOpQrStUv", "", {});
        AttributionSdk::StartSdk();
        AttributionSdk::StartRevenueSdk();
    }
    // Picks out the recorded events by a text match on the name field and keeps their recorded
    // order. The closing quote is part of the match, so a longer name that merely starts the same
    // way is not picked up.
    static std::vector<std::string> Sent(const std::string& name) {
        std::vector<std::string> out;
        for (const std::string& json : AttributionSdk::Recorded())
            if (json.find("\"name\":\"" + name + "\"") != std::string::npos) out.push_back(json);
        return out;
    }
    engine::Handle<ZUDiru::Bootstrap> bootstrap;
};

}  // namespace

TEST_F(AttributionRulesTest, TheTablesAreReadAsTheRulesSayAndNeverGoAbove63) {
    Boot([](VLGameSettings::StoredAppsFlyer&) {});
    AppsFlyerConversionValueManager manager;
    struct Case {
        float metric;
        int32_t value;
    };
    // The step from 1 to 2 lies between the metrics 2.0 and 2.5: 2.0 still gives 1. The metric
    // 3000 shows the top value of 63.
    for (const Case& c : {Case{0.0f, 0}, Case{1.0f, 1}, Case{2.0f, 1}, Case{2.5f, 2}, Case{3000.0f, 63}})
        EXPECT_EQ(manager.CalculateConversionValue(c.metric), c.value) << c.metric;
    // The country lookup is case-sensitive: "US" gives 1, while "us" gives 0 just as the unknown
    // "XX" does.
    for (const auto& [code, value] : std::vector<std::pair<std::string, int32_t>>{
             {"US", 1}, {"AL", 63}, {"OTHER", 0}, {"us", 0}, {"XX", 0}})
        EXPECT_EQ(manager.CalculateConversionValue(code), value) << code;

    // A remote table of 100 steps still answers at most 63.
    Restart();
    // The steps are 0 to 99, so a metric of 90.5 is past the entry for 90. Only the cap can bring
    // the answer down to 63.
    Boot([](VLGameSettings::StoredAppsFlyer& section) {
        std::vector<float> steps(100);
        for (size_t i = 0; i < steps.size(); ++i) steps[i] = static_cast<float>(i);
        section.SetConversionTable(VLGameSettings::MakeList(std::move(steps)));
    });
    // Built after the second Boot, so that it works with the remote table.
    AppsFlyerConversionValueManager remote;
    EXPECT_EQ(remote.CalculateConversionValue(90.5f), 63);
}

TEST_F(AttributionRulesTest, WithoutARemoteMethodTheRevenueMethodStaysAndRevenueKeepsDoublePrecision) {
    // The section is present but names no method, so the REVENUE checked below is the manager's
    // own default.
    Boot([](VLGameSettings::StoredAppsFlyer& section) {
        section.SetAttributionWindow(86400000);
        section.SetSendConversionData(true);
    });
    AppsFlyerConversionValueManager manager;
    EXPECT_EQ(manager.GetConversionMethod(), Method::REVENUE);
    // Ten additions of 0.1 in float would end near 1.00000012, far outside the tolerance of 1e-12.
    // In double the error is about 1e-16.
    for (int i = 0; i < 10; ++i) manager.AddRevenue(0.1);
    EXPECT_NEAR(manager.TotalRevenue(), 1.0, 1e-12);
    // 1.0 dollar is past entry 0 and 1 (both 0): value 1, reported once.
    EXPECT_EQ(manager.CurrentConversionValue(), 1);
    // The ASSERT has to come first because front() on an empty vector is undefined. The first
    // event carries the first 0.1, written with eight decimals.
    ASSERT_FALSE(Sent("af_skad_revenue").empty());
    EXPECT_NE(Sent("af_skad_revenue").front().find("\"af_revenue\":\"0.10000000\""), std::string::npos);

    // A banner adds revenue but no impression.
    VLAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Invoke(Impression(0.5, VLAds::Ads::AdFormat::BANNER));
    // The 0.5 reaches the total through the event, with no direct call on the manager: 1.0 + 0.5 =
    // 1.5.
    EXPECT_NEAR(manager.TotalRevenue(), 1.5, 1e-12);
    EXPECT_EQ(ZUDiru::Umbrella::Core()->GetInt(ZUDiru::SaveData::BucketAttribution::ATTR_TOTAL_IMPRESSIONS, 0), 0);
}

TEST_F(AttributionRulesTest, SessionTimeSendsItsRevenueWithEightDecimalsAndAnEqualValueSendsNothing) {
    Boot([](VLGameSettings::StoredAppsFlyer& section) {
        section.SetConversionMethod(std::string("session_time"));
        section.SetAttributionWindow(86400000);
        section.SetSendConversionData(true);
    });
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    // The total is read once and the saved mark is put 600 seconds behind it. Both must happen
    // before the manager is built, because building it already sends the event.
    const int64_t total = core->GetUseStats()->GetAccumulativeSessionTimeSeconds();
    // As if 600 seconds more had been played than were sent.
    core->SetLong(ZUDiru::SaveData::BucketAttribution::SESSION_TIME_SINCE_LAST_CV_UPDATE, total - 600);
    AppsFlyerConversionValueManager manager;
    EXPECT_EQ(manager.GetConversionMethod(), Method::SESSION_TIME);
    ASSERT_EQ(Sent("af_skad_revenue").size(), 1u) << AttributionSdk::Recorded().front();
    // The 600 unsent seconds come out as a revenue of 6.00000000, which is 0.01 for each second.
    EXPECT_NE(Sent("af_skad_revenue")[0].find("\"af_revenue\":\"6.00000000\""), std::string::npos) << Sent("af_skad_revenue")[0];
    // The mark has moved up to the total, so the same seconds are not paid out a second time.
    EXPECT_EQ(core->GetLong(ZUDiru::SaveData::BucketAttribution::SESSION_TIME_SINCE_LAST_CV_UPDATE, 0), total);
    // The same value again: no event, no report.
    const int reports = CountLogged("Conversion value changed to:");
    // A pause is another occasion to send. No time has been played since, so the number of events
    // and the number of reports must both stay as they were.
    manager.DoOnApplicationPause(true);
    EXPECT_EQ(Sent("af_skad_revenue").size(), 1u);
    EXPECT_EQ(CountLogged("Conversion value changed to:"), reports);
}

TEST_F(AttributionRulesTest, TheConversionValueIsReportedOnceEvenWithoutSaveData) {
    Boot([](VLGameSettings::StoredAppsFlyer&) {});
    ZUDiru::Umbrella::ResetForTests();
    // Puts up a core facade whose services are null, so the manager finds no save data to read or
    // write.
    ZUDiru::Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, {}, nullptr, nullptr, nullptr, {},
                                             nullptr, {});
    engine::Handle<sdktest::FixedSettingsInterface> settings =
        engine::GameObject::Create("Settings")->AddComponent<sdktest::FixedSettingsInterface>();
    consenttest::Remote remote;
    remote.attribution = [](VLGameSettings::StoredAppsFlyer& section) { section.SetAttributionWindow(86400000); };
    // The tree is put in place before Initialise gets the interface, so the settings are there
    // when the settings manager asks for them.
    settings->source->tree = consenttest::Tree(remote);
    VLGameSettings::GameSettingsManager settingsManager;
    settingsManager.Initialise(settings);
    ZUDiru::Umbrella::InitialiseGameSettingsUmbrella(&settingsManager);

    AppsFlyerConversionValueManager manager;
    manager.SendConversionValue();
    manager.SendConversionValue();
    // A first value of 0 still counts as a change and is logged; sending it again is not.
    EXPECT_EQ(CountLogged("Conversion value changed to: 0"), 1);
    // The facade was given the address of the local settingsManager, so it is reset before that
    // object goes out of scope.
    ZUDiru::Umbrella::ResetForTests();
}
