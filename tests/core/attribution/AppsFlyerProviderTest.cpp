/*
 * Boots the SDK for a given region and follows AppsFlyerProvider from boot through consent, start,
 * sending and withdrawal. Events are sent through the public attribution facade, and the results
 * are read from the attribution SDK's recorded calls and JSON, the log, or a local HTTP server.
 * The developer key, endpoint and consent form presenter are set before Start(), because booting
 * is what sets the provider going. Frames must then run before events count, since the SDK reports
 * its start later than the boot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include "core/attribution/AppsFlyerEventsManager.h"
#include "core/attribution/AppsFlyerProvider.h"
#include "core/attribution/AttributionManager.h"
#include "core/attribution/CrossPromoAttributionInfo.h"
#include "core/device/DeviceSettings.h"
#include "core/facade/AttributionAccess.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/GDPRAccess.h"
#include "core/save/buckets/services/BucketAttribution.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/consent/ConsentSdk.h"
#include "tests/core/consent/ConsentTestSupport.h"
#include "tests/core/startup/BootedSdk.h"
#include "tests/platform/http/LoopbackServer.h"

using platform::attribution::AttributionSdk;
using platform::consent::ConsentSdk;
using platform::consent::FormChoice;
using VLAttribution::Attribution::AppsFlyerProvider;
using VLAttribution::Attribution::CrossPromoAttributionInfo;

namespace {

// One shared constant, because tests also search the log and the request body for it to prove it
// does not appear there.
constexpr const char* kDevKey = "AbCdEfGhIjKlMnOpQrStUv";

class AppsFlyerProviderTest : public sdktest::BootedSdkTest {
protected:
    // The region is set twice on purpose: once for the device and once as the consent SDK's
    // answer, so the two agree. Attribution settings passed in by the caller win; otherwise the
    // purchase and level events are listed, as an unlisted event would be turned off.
    void Start(const std::string& region, consenttest::Remote remote = {}) {
        ZUDiru::Utils::DeviceSettings::SetRegionOverride(region);
        ConsentSdk::SetRegionAnswer(ConsentSdk::RegionAnswerForCountry(region));
        if (!remote.attribution)
            remote.attribution = [](VLGameSettings::StoredAppsFlyer& section) {
                section.SetSystemDisableAfterHours(2500);
                section.SetCustomEvents(VLGameSettings::MakeList<VLGameSettings::Section<VLGameSettings::AppsFlyerCustomEvents>>(
                    {consenttest::CustomEvent("af_purchase"), consenttest::CustomEvent("af_level_achieved")}));
            };
        bootstrap = BootWithSettings(consenttest::Tree(remote));
    }
    // Returns null when there is no bootstrap or no manager, or when the provider is of another
    // type, so tests can assert on it before using it.
    AppsFlyerProvider* Provider() {
        auto* manager = bootstrap ? bootstrap->GetAttributionManager() : nullptr;
        return manager ? dynamic_cast<AppsFlyerProvider*>(manager->GetProvider()) : nullptr;
    }
    static bool Called(const std::string& call) {
        const auto& calls = AttributionSdk::Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // The search text includes the closing quote, so af_purchase does not also match a longer name
    // that starts the same way.
    static size_t RecordedNamed(const std::string& name) {
        return std::count_if(AttributionSdk::Recorded().begin(), AttributionSdk::Recorded().end(),
                             [&](const std::string& json) { return json.find("\"name\":\"" + name + "\"") != std::string::npos; });
    }
    // Goes through the facade as game code would, so the start and consent rules apply to it.
    void Purchase() {
        ZUDiru::Umbrella::Attribution()->SendPurchaseEvent("coins_small", 0.99f, "USD", false, 1, "");
    }

    engine::Handle<ZUDiru::Bootstrap> bootstrap;
};

}  // namespace

TEST_F(AppsFlyerProviderTest, OutsideTheRegulatedRegionsItStartsAndSendsOnceTheSdkHasReportedItsStart) {
    AppsFlyerProvider::SetDevKey(kDevKey);
    Start("US");
    ASSERT_TRUE(Provider());
    // Started means the provider has asked for the start; HasReportedStart() turns true only after
    // some frames, and sending waits for that.
    EXPECT_TRUE(Provider()->IsStarted());
    EXPECT_TRUE(ZUDiru::Umbrella::Core()->GetBool(ZUDiru::SaveData::BucketAttribution::MIGRATED_TO_APPSFLYER, false));
    // Before the SDK reported its start, events are dropped.
    Purchase();
    EXPECT_EQ(RecordedNamed("af_purchase"), 0u);
    Frames(3);
    ASSERT_TRUE(Provider()->HasReportedStart());
    EXPECT_TRUE(Logged("AppsFlyer - SDK Started"));
    Purchase();
    // One, not two: the purchase made before the start report was dropped, not queued for later.
    EXPECT_EQ(RecordedNamed("af_purchase"), 1u);
    EXPECT_NE(AttributionSdk::Recorded().back().find("\"af_revenue\":\"0.99000\""), std::string::npos);
    // The key is a secret: it is never logged.
    for (const std::string& line : Lines()) EXPECT_EQ(line.find(kDevKey), std::string::npos) << line;
}

TEST_F(AppsFlyerProviderTest, InARegulatedRegionNothingStartsOrIsSentWithoutConsentAndAWithdrawalStopsIt) {
    AppsFlyerProvider::SetDevKey(kDevKey);
    std::optional<platform::consent::FormView> form;
    // Keeps the form instead of showing it, so the test decides when the user answers.
    ConsentSdk::SetFormPresenter([&](const platform::consent::FormView& view) {
        form = view;
        return true;
    });
    Start("DE");
    Frames(4);
    ASSERT_TRUE(form);
    EXPECT_FALSE(Called("StartSdk"));
    EXPECT_FALSE(AttributionSdk::IsRunning());
    // A form that is still unanswered counts as declined.
    EXPECT_TRUE(Provider()->IsUserDeclined());
    Purchase();
    EXPECT_TRUE(AttributionSdk::Recorded().empty());

    // Consent given: the mark is cleared and it starts.
    form->answer(FormChoice::ConsentAll);
    Frames(4);
    EXPECT_FALSE(Provider()->IsUserDeclined());
    EXPECT_TRUE(AttributionSdk::IsRunning());
    // Extra frames give the SDK time to report its start; without that report the purchase would
    // be dropped.
    Frames(2);
    Purchase();
    EXPECT_EQ(RecordedNamed("af_purchase"), 1u);

    // Withdrawn: stopped, and nothing more is sent.
    ZUDiru::Umbrella::GDPR()->RevokeConsent("1.0");
    // Checked without running a frame, so the stop has to happen within the revoke call itself.
    EXPECT_FALSE(AttributionSdk::IsRunning());
    EXPECT_TRUE(Logged("AppsFlyer stopped because user declined GDPR"));
    Purchase();
    EXPECT_EQ(RecordedNamed("af_purchase"), 1u);
}

TEST_F(AppsFlyerProviderTest, WithoutADeveloperKeyItNeverStarts) {
    Start("US");
    Frames(3);
    // The start is still requested, but without a key the SDK does not run and never reports back,
    // so events are dropped. The test depends on no key being left set by another test.
    EXPECT_TRUE(Called("StartSdk"));
    EXPECT_FALSE(AttributionSdk::IsRunning());
    EXPECT_FALSE(Provider()->HasReportedStart());
    Purchase();
    EXPECT_TRUE(AttributionSdk::Recorded().empty());
}

TEST_F(AppsFlyerProviderTest, TheFirstBootsMarkIsWrittenAtOnceAndAnOlderInstallWithoutItNeverStarts) {
    AppsFlyerProvider::SetDevKey(kDevKey);
    Start("US");
    EXPECT_TRUE(Provider()->IsStarted());
    // Written before any pause or quit: a first run that ends without a save keeps it.
    EXPECT_TRUE(store->HasKey(ZUDiru::SaveData::BucketAttribution::BUCKET_KEY));

    // An install from before attribution: a later boot without the mark.
    ZUDiru::Umbrella::Core()->DeleteKey(ZUDiru::SaveData::BucketAttribution::MIGRATED_TO_APPSFLYER);
    // The deletion must be saved before the restart, or the next boot would load the mark again.
    ZUDiru::Umbrella::Core()->SaveBucketData();
    Restart();
    // Clears the calls recorded by the first boot, so the InitSdk check below speaks only for the
    // second.
    AttributionSdk::ResetForTests();
    ZUDiru::Utils::DeviceSettings::SetRegionOverride("US");
    bootstrap = BootWithSettings(consenttest::Tree({}));
    ASSERT_TRUE(Provider());
    EXPECT_FALSE(Provider()->IsStarted());
    EXPECT_FALSE(Called("InitSdk"));
    // The later boot does not write the mark either, so such an install would not start on a
    // following boot.
    EXPECT_FALSE(ZUDiru::Umbrella::Core()->GetBool(ZUDiru::SaveData::BucketAttribution::MIGRATED_TO_APPSFLYER, false));
}

TEST_F(AppsFlyerProviderTest, ACrossPromotionClickSucceedsOnlyOnceTheStoreLinkWasMade) {
    AppsFlyerProvider::SetDevKey(kDevKey);
    Start("US");
    Frames(3);
    // The app id comes from the URL path and the campaign from the second argument, not from the c
    // parameter. When a parameter is repeated the last value wins, so c ends as summer, not
    // spring.
    std::optional<CrossPromoAttributionInfo> info = CrossPromoAttributionInfo::GetInfoFromCampaignUrl(
        "https://app.appsflyer.com/com.example.game?pid=xpromo&c=spring&af_siteid=tt&c=summer", "cmp1");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->AppId, "com.example.game");
    EXPECT_EQ(info->Campaign, "cmp1");
    EXPECT_EQ(info->Params.at("pid"), "xpromo");
    EXPECT_EQ(info->Params.at("c"), "summer");
    EXPECT_EQ(info->Params.at("af_siteid"), "tt");

    // The outer optional tells "not answered yet" apart from an answer of false.
    std::optional<std::pair<bool, std::optional<std::string>>> answer;
    ZUDiru::Umbrella::Attribution()->AttributeCrossPromoClick(
        info, [&](bool success, const std::optional<std::string>& link) { answer = std::make_pair(success, link); });
    EXPECT_FALSE(answer) << "answered before the link was made";
    Frames(2);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->first);
    ASSERT_TRUE(answer->second);

    // A link with another host and no app id in its path gives an empty result and a log line.
    EXPECT_FALSE(CrossPromoAttributionInfo::GetInfoFromCampaignUrl("https://example.org/?pid=x", "c"));
    EXPECT_TRUE(Logged("Failed to create cross promo attribute info from campaign url"));
}

TEST_F(AppsFlyerProviderTest, TheCustomerUserIdListsTheIdsInOrdinalKeyOrder) {
    Start("US");
    const std::string id = AppsFlyerProvider::BuildCustomerUserId();
    const size_t install = id.find("\"app_install_id\"");
    const size_t vendor = id.find("\"vendorID\"");
    ASSERT_NE(install, std::string::npos);
    ASSERT_NE(vendor, std::string::npos);
    // Ordinal order compares character codes, so a comes before v. Searching for the quoted keys
    // avoids matching the same text inside a value.
    EXPECT_LT(install, vendor);
    EXPECT_NE(id.find('\n'), std::string::npos) << "pretty-printed";
}

TEST_F(AppsFlyerProviderTest, WithAnEndpointRecordedEventsGoThroughTheRequestQueue) {
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    server.server().Post("/events", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    AppsFlyerProvider::SetDevKey(kDevKey);
    // Set before the boot, like the key; recorded events are then also posted to this address.
    AppsFlyerProvider::SetEventEndpoint(server.Url("/events"));
    Start("US");
    Frames(3);
    Purchase();
    // The request travels over a real socket, so the wait is bounded by real time. Each pass
    // advances the engine by 0.25 seconds to move the queue along, and the short sleep lets the
    // server thread run. If nothing arrives within 10 seconds the assertion below fails instead of
    // the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.Requests().empty() && std::chrono::steady_clock::now() < deadline) {
        engine::Engine::Step(0.25);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(server.Requests().size(), 1u);
    const LoopbackServer::Seen seen = server.Requests()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_NE(seen.body.find("\"name\":\"af_purchase\""), std::string::npos);
    EXPECT_EQ(seen.body.find(kDevKey), std::string::npos);
}
