/*
 * Drives the attribution SDK through its life: a one-time decision whether to use it, setup, a
 * start that waits for consent, and a stop when consent is gone. Initialise wires the callbacks
 * and the event sender, then CheckGDPRState leads to StartAppsFlyer or CheckUserDeclined, and runs
 * again on each consent event. Starting has two stages: the start call creates the cross-promo
 * manager, while the SDK's own start report creates the events and conversion-value managers.
 * Purchase, level and custom events are therefore dropped until that report has come. The
 * developer key and endpoint are shared by all providers and must be set before Initialise, which
 * reads them once.
 */
#include "core/attribution/AppsFlyerProvider.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>

#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/attribution/AppsFlyerConversionValueManager.h"
#include "core/attribution/AppsFlyerCrossPromoManager.h"
#include "core/attribution/AppsFlyerEventsListener.h"
#include "core/attribution/AppsFlyerEventsManager.h"
#include "core/attribution/AttributionSettings.h"
#include "core/consent/GDPREvents.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/events/CoreEvents.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/GDPRAccess.h"
#include "core/facade/Umbrella.h"
#include "core/json/JsonSerializer.h"
#include "core/requests/CoreRequest.h"
#include "core/save/VendorID.h"
#include "core/save/buckets/services/BucketAttribution.h"
#include "core/stats/UseStatsManager.h"
#include "core/time/TimeUtils.h"
#include "engine/runtime/FrameHooks.h"
#include "platform/attribution/AttributionSdk.h"

namespace VLAttribution::Attribution {

using platform::attribution::AttributionSdk;
using ZUDiru::Debugging::Debugger;
using ZUDiru::SaveData::BucketAttribution;

namespace {

struct Configured {
    std::mutex mutex;
    std::string devKey;
    std::string endpoint;
};

// Built on first use, so the static setters work however early they are called. The mutex is not
// recursive: a caller that already holds it must not call DevKey or Endpoint.
Configured& Config() {
    static Configured config;
    return config;
}

// Returns a copy made while the lock is held, so a later SetDevKey cannot change the string under
// the caller.
std::string DevKey() {
    std::lock_guard lock(Config().mutex);
    return Config().devKey;
}

std::string Endpoint() {
    std::lock_guard lock(Config().mutex);
    return Config().endpoint;
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// "%g" keeps six significant digits and drops trailing zeros: 2500.0 becomes "2500" and 1.5 stays
// "1.5".
std::string Hours(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

// The SDK is pumped every frame for as long as the provider lives, even when Initialise decides
// against using it. The lambda captures nothing, so it does not depend on this object's state.
AppsFlyerProvider::AppsFlyerProvider() {
    m_frameToken = engine::FrameHooks::On(engine::FramePhase::AfterLateUpdate).Subscribe([] { AttributionSdk::Update(); });
}

// The start, consent and player handlers capture this, so they have to be unsubscribed before the
// object goes.
AppsFlyerProvider::~AppsFlyerProvider() {
    engine::FrameHooks::On(engine::FramePhase::AfterLateUpdate).Unsubscribe(m_frameToken);
    AppsFlyerEventsListener::OnAppsFlyerStartedEvent.Unsubscribe(m_startedToken);
    for (auto& [event, token] : m_plainTokens) event->Unsubscribe(token);
    for (auto& [event, token] : m_textTokens) event->Unsubscribe(token);
    DEZEZO::GDPR::GDPREvents::GDPRCanTrackEvent.Unsubscribe(m_consentToken);
    // The sender belongs to the SDK, not to this object. Only a provider that got through the
    // decision in Initialise clears it, so one that was turned down leaves another's sender in
    // place.
    if (m_initialised) AttributionSdk::SetSender(nullptr);
}

void AppsFlyerProvider::SetDevKey(std::string devKey) {
    std::lock_guard lock(Config().mutex);
    Config().devKey = std::move(devKey);
}

bool AppsFlyerProvider::HasDevKey() { return !DevKey().empty(); }

void AppsFlyerProvider::SetEventEndpoint(std::string url) {
    std::lock_guard lock(Config().mutex);
    Config().endpoint = std::move(url);
}

// Resets only the stored strings; a sender that is already installed keeps the endpoint it
// captured.
void AppsFlyerProvider::ResetForTests() {
    SetDevKey("");
    SetEventEndpoint("");
}

// Two tests must pass: the install is new or was marked on an earlier boot, and it is younger than
// the limit. Despite being const it has a lasting effect, as it writes the mark to save data.
// Without stats, boots is 0 and the install time is the present, so the install counts as brand
// new.
bool AppsFlyerProvider::ShouldInitialise() const {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    ZUDiru::Stats::UseStatsManager* stats = core ? core->GetUseStats() : nullptr;
    const int32_t boots = stats ? stats->GetNumberOfBoots() : 0;
    const bool migrated = core && core->GetBool(BucketAttribution::MIGRATED_TO_APPSFLYER, false);
    VLGameSettings::Section<VLGameSettings::AppsFlyer> settings = CurrentAttributionSettings();
    // Worked out in 64 bits because the default does not fit in 32: 2500 hours * 3600000 =
    // 9000000000 milliseconds.
    const int64_t limit =
        static_cast<int64_t>(settings ? settings->SystemDisableAfterHours() : DISABLE_AFTER_HOURS_DEFAULT) *
        HOURS_TO_MILLIS_COEFF;
    const int64_t installTime = stats ? stats->GetInstallTime() : ZUDiru::Utils::TimeUtils::GetEpochTimeMills();
    const int64_t sinceInstall = ZUDiru::Utils::TimeUtils::GetEpochTimeMills() - installTime;
    Debugger::Log("AppsFlyer - ShouldInitialise(), boots: " + std::to_string(boots) +
                      " migratedToAppsFlyer: " + TrueFalse(migrated) +
                      " timeSinceInstall: " + Hours(static_cast<double>(sinceInstall) / HOURS_TO_MILLIS_COEFF) +
                      "h disableAfterTime: " + Hours(static_cast<double>(limit) / HOURS_TO_MILLIS_COEFF) + "h",
                  SharedSystems::ATTRIBUTION);
    // Installs from before attribution came never start it.
    if (boots > 1 && !migrated) return false;
    // The mark is set before the age test, so an install past its limit is marked too. On boot 1
    // the mark is missing but boots > 1 is false, so it is set here; on boot 2 the saved mark lets
    // the install pass the test above.
    if (core) {
        core->SetBool(BucketAttribution::MIGRATED_TO_APPSFLYER, true);
        // Written at once: a first boot that ends without a save must not lock this install out.
        core->SaveBucketOfKey(BucketAttribution::MIGRATED_TO_APPSFLYER);
    }
    // The limit itself is excluded: with 2500 hours, an install exactly 2500 hours old is refused.
    return sinceInstall < limit;
}

// Call once per provider: a second call would overwrite the start and consent tokens that the
// destructor needs. The order matters, since callbacks, sender and customer id must all be in
// place before CheckGDPRState, which may start the SDK at once.
void AppsFlyerProvider::Initialise() {
    const bool shouldInitialise = ShouldInitialise();
    Debugger::Log(std::string("AppsFlyer shouldInitialise: ") + TrueFalse(shouldInitialise), SharedSystems::ATTRIBUTION);
    VLGameSettings::Section<VLGameSettings::AppsFlyer> settings = CurrentAttributionSettings();
    // Set even when the SDK will not be used; StartAppsFlyer and OnAppsFlyerStarted read it later.
    m_enableAppsFlyerRevenueSdk = settings && settings->SendRevenueData();
    Debugger::Log(std::string("AppsFlyer Revenue SDK Initialise: ") + TrueFalse(m_enableAppsFlyerRevenueSdk),
                  SharedSystems::ATTRIBUTION);
    if (!shouldInitialise) return;
    m_initialised = true;

    AttributionSdk::SetIsDebug(false);
    AttributionSdk::SetRevenueDebug(false);
    // Subscribed before anything can start the SDK, so the start report cannot be missed. A
    // declined player's stop and the creation of the events manager both hang on it.
    m_startedToken = AppsFlyerEventsListener::OnAppsFlyerStartedEvent.Subscribe([this](int32_t status) { OnAppsFlyerStarted(status); });
    // Subscribes one text event to the log and stores its token for the destructor. The handler
    // keeps method and line as bare pointers, so pass string literals, which outlive every
    // subscription.
    auto logCallback = [this](engine::Event<const std::string&>& event, const char* method, const char* line) {
        m_textTokens.emplace_back(&event, event.Subscribe([method, line](const std::string& data) {
            AttributionSdk::SendDebugLog(method, data);
            Debugger::Log(line + data, SharedSystems::ATTRIBUTION);
        }));
    };
    logCallback(AppsFlyerEventsListener::OnConversionDataSuccessEvent, "onConversionDataSuccess", "OnConversionDataSuccess data: ");
    logCallback(AppsFlyerEventsListener::OnConversionDataFailEvent, "onConversionDataFail", "OnConversionDataFail error: ");
    logCallback(AppsFlyerEventsListener::OnAppOpenAttributionSuccessEvent, "onAppOpenAttribution",
                "OnAppOpenAttributionSuccess attributionData: ");
    logCallback(AppsFlyerEventsListener::OnAppOpenAttributionFailEvent, "onAppOpenAttributionFailure",
                "OnAppOpenAttributionFail error: ");
    AppsFlyerEventsListener::Initialise();
    AttributionSdk::InitSdk(DevKey(), m_appID, AppsFlyerEventsListener::SdkCallbacks());
    AttributionSdk::EnableTCFDataCollection(true);
    InstallSender();
    SetCustomerUserID();
    // Covers consent given before this point, for which no event may follow; the subscription on
    // the next line handles later changes. The argument has no effect.
    CheckGDPRState(false);
    m_consentToken = DEZEZO::GDPR::GDPREvents::GDPRCanTrackEvent.Subscribe([this](bool canTrack) { CheckGDPRState(canTrack); });
    // The player id is part of the customer id, so the id is built and set again whenever the
    // player is created or updated.
    for (engine::Event<>* event : {&ZUDiru::Events::CoreEvents::PlayerCreated, &ZUDiru::Events::CoreEvents::PlayerUpdated})
        m_plainTokens.emplace_back(event, event->Subscribe([this] { SetCustomerUserID(); }));
}

// Recorded events go to the endpoint through the request queue, kept offline until sent.
void AppsFlyerProvider::InstallSender() {
    const std::string endpoint = Endpoint();
    if (endpoint.empty()) {
        AttributionSdk::SetSender(nullptr);
        return;
    }
    // The endpoint is captured by value, so a later SetEventEndpoint does not reach this sender.
    // Core is looked up for each event rather than held, and an event that arrives while there is
    // no core is dropped.
    AttributionSdk::SetSender([endpoint](const std::string& json) {
        ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
        if (!core) return;
        std::vector<ZUDiru::CoreRequests::CoreRequestHeader> headers;
        headers.emplace_back(ZUDiru::CoreRequests::RequestHeader::CONTENT_TYPE, "application/json");
        core->AddNewCoreServerRequest(std::make_shared<ZUDiru::CoreRequests::CoreRequest>(
            ZUDiru::CoreRequests::RequestMethod::POST, "", endpoint, json, std::nullopt, std::move(headers), nullptr,
            [](const std::string& error) {
                Debugger::Warning("AppsFlyer event upload failed: " + error, SharedSystems::ATTRIBUTION);
            },
            true));
    });
}

// An empty player id is left out, while the other two ids stay in even when empty. Sorting by name
// gives app_install_id, game_player_id, vendorID. If encoding yields nothing, the result is "{}".
std::string AppsFlyerProvider::BuildCustomerUserId() {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    std::vector<std::pair<std::string, std::string>> ids = {{"vendorID", ZUDiru::Utils::VendorID::get()},
                                                             {"app_install_id", core ? core->GetInstallID() : ""}};
    const std::string playerId = core ? core->GetPlayerID() : "";
    if (!playerId.empty()) ids.emplace_back("game_player_id", playerId);
    std::sort(ids.begin(), ids.end());
    ZUDiru::Utils::JsonTable table;
    for (auto& [name, value] : ids) table[name] = ZUDiru::Utils::JsonValue(value);
    return ZUDiru::Utils::JsonSerializer::JsonEncode(ZUDiru::Utils::JsonValue(std::move(table)), true).value_or("{}");
}

void AppsFlyerProvider::SetCustomerUserID() {
    const std::string id = BuildCustomerUserId();
    AttributionSdk::SetCustomerUserId(id);
    Debugger::Log("SetCustomerUserID() id: " + id, SharedSystems::ATTRIBUTION);
}

// Starts only where the rules do not apply or the player has consented; a
// withdrawn consent stops it again.
void AppsFlyerProvider::CheckGDPRState(bool) {
    ZUDiru::Umbrella::GDPRAccess* gdpr = ZUDiru::Umbrella::GDPR();
    const bool applies = gdpr ? gdpr->DoesGDPRApply() : true;
    const bool answered = gdpr && gdpr->HasAnsweredGDPR();
    const bool given = gdpr && gdpr->HasGivenConsent();
    Debugger::Log(std::string("AppsFlyer - CheckGDPRState(), GDPRApplies: ") + TrueFalse(applies) +
                      ", hasAnsweredGDPR: " + TrueFalse(answered) + " hasGivenConsent: " + TrueFalse(given),
                  SharedSystems::ATTRIBUTION);
    if (!applies || given) {
        m_userDeclined = false;
        StartAppsFlyer();
        return;
    }
    m_userDeclined = true;
    CheckUserDeclined();
}

// Does nothing while the SDK is running, but goes on after a stop, so consent given again restarts
// it. When StartSdk fails no flag changes, and the next consent check tries again.
void AppsFlyerProvider::StartAppsFlyer() {
    if (m_appsFlyerStarted && !m_stopped) return;
    if (!AttributionSdk::StartSdk()) return;
    if (m_enableAppsFlyerRevenueSdk) {
        AttributionSdk::StartRevenueSdk();
        Debugger::Log("AppsFlyer Revenue SDK started", SharedSystems::ATTRIBUTION);
    }
    // Taken before the flag is set, to tell a first start from a restart. The analytics event and
    // the cross-promo manager belong to the first start only.
    const bool restart = m_appsFlyerStarted;
    m_appsFlyerStarted = true;
    m_stopped = false;
    Debugger::Log("AppsFlyer - AppsFlyer start called", SharedSystems::ATTRIBUTION);
    if (restart) return;
    if (ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics())
        analytics->AddEvent(VLAnalytics::Analytics::AppsFlyerStartCalledSchema());
    m_appsFlyerCrossPromoManager = std::make_unique<AppsFlyerCrossPromoManager>();
}

// Stops a running SDK: at once when it has reported its start, else as soon as it does.
void AppsFlyerProvider::CheckUserDeclined() {
    if (!m_userDeclined || !m_appsFlyerStarted || m_stopped) return;
    if (!m_appsFlyerStartCallbackCalled) return;
    AttributionSdk::StopSdk(true);
    m_stopped = true;
    Debugger::Log("AppsFlyer - CheckUserDeclined(), AppsFlyer stopped because user declined GDPR",
                  SharedSystems::ATTRIBUTION);
}

void AppsFlyerProvider::OnAppsFlyerStarted(int32_t) {
    // Only the first report counts. A repeat, such as one after a restart, must not replace the
    // managers below.
    if (m_appsFlyerStartCallbackCalled) return;
    Debugger::Log("AppsFlyer - SDK Started", SharedSystems::ATTRIBUTION);
    // Has to be set before CheckUserDeclined, which returns early without it and would leave a
    // pending stop undone.
    m_appsFlyerStartCallbackCalled = true;
    CheckUserDeclined();
    m_appsFlyerEventsManager = std::make_unique<AppsFlyerEventsManager>();
    m_appsFlyerEventsManager->LogAppsFlyerAdRevenue(m_enableAppsFlyerRevenueSdk);
    // Conversion values are the running SDK's business: computed from its start on.
    if (!m_appsFlyerConversionValueManager) {
        m_ownedConversionValueManager = std::make_unique<AppsFlyerConversionValueManager>();
        m_appsFlyerConversionValueManager = m_ownedConversionValueManager.get();
    }
}

// Before the SDK has reported its start there is no events manager, and a conversion-value manager
// only if one was set from outside, so a pause may reach neither.
void AppsFlyerProvider::DoOnApplicationPause(bool pause) {
    if (m_appsFlyerConversionValueManager) m_appsFlyerConversionValueManager->DoOnApplicationPause(pause);
    if (m_appsFlyerEventsManager) m_appsFlyerEventsManager->DoOnApplicationPause(pause);
}

// Dropped, not queued, while there is no events manager; level and custom events follow the same
// rule.
void AppsFlyerProvider::SendPurchaseEvent(const std::string& productId, float price, bool isRestored, int32_t quantity,
                                          const std::string& productCategory, const std::string& currencyCode) {
    if (m_appsFlyerEventsManager)
        m_appsFlyerEventsManager->SendPurchaseEvent(productId, price, isRestored, quantity, productCategory, currencyCode);
}

void AppsFlyerProvider::SendLevelAchievedEvent(int32_t level, std::optional<float> score) {
    if (m_appsFlyerEventsManager) m_appsFlyerEventsManager->SendLevelAchievedEvent(level, score);
}

void AppsFlyerProvider::SendEvent(const std::string& eventName, const EventParameters& parameters, int32_t value) {
    if (m_appsFlyerEventsManager) m_appsFlyerEventsManager->SendAppsFlyerEvent(eventName, parameters, value);
}

void AppsFlyerProvider::AttributeCrossPromoClick(const std::optional<CrossPromoAttributionInfo>& info,
                                                 ClickCallback callback) {
    // The cross-promo manager exists from the first start call, so clicks do not wait for the
    // start report. With no manager, or while stopped, the callback still gets an answer: false
    // and no link.
    if (m_appsFlyerCrossPromoManager && !m_stopped) m_appsFlyerCrossPromoManager->AttributeClick(info, std::move(callback));
    else if (callback) callback(false, std::nullopt);
}

void AppsFlyerProvider::AttributeCrossPromoImpression(const std::optional<CrossPromoAttributionInfo>& info) {
    if (m_appsFlyerCrossPromoManager && !m_stopped) m_appsFlyerCrossPromoManager->AttributeImpression(info);
}

}  // namespace VLAttribution::Attribution
