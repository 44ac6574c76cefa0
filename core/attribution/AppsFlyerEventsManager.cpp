/*
 * Decides which in-app events reach the attribution SDK and keeps the counters behind them. Game,
 * ad and timer triggers end in SendAppsFlyerEvent, which drops what the remote settings do not
 * list or have turned off, and sends a name with a placeholder only for listed values. Mediator
 * revenue feeds a running total that fires an event per step of cents and, separately, a log of
 * single impressions behind a switch. Two tasks share m_gameplayTime: one counts seconds up, the
 * other zeroes it when the player is idle, as a pause does. The destructor undoes the
 * subscriptions and stops the tasks.
 */
#include "core/attribution/AppsFlyerEventsManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/ads/AdEvents.h"
#include "core/ads/AdsProviderBase.h"
#include "core/ads/CoreMediatorImpressionData.h"
#include "core/analytics/AnalyticsCommonParameters.h"
#include "core/attribution/AppsFlyerEvents.h"
#include "core/attribution/AttributionSettings.h"
#include "core/attribution/CustomEvents.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/events/GameCoreEvents.h"
#include "core/facade/AdsAccess.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/GameCoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/json/JsonSerializer.h"
#include "core/save/VendorID.h"
#include "core/settings/services/AppsFlyerCustomEvents.h"
#include "core/utils/ActionsDispatcher.h"
#include "core/utils/CoroutineHelper.h"
#include "core/utils/TextFormat.h"
#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/time/Time.h"
#include "platform/attribution/AttributionSdk.h"

namespace VLAttribution::Attribution {

using ZUDiru::Debugging::Debugger;

namespace {

// The parameter is unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Fills in the first placeholder only; the 3 is the length of "{0}". For example "x_{0}" with 5
// becomes "x_5", and a name without a placeholder comes back unchanged.
std::string Formatted(const std::string& name, int32_t value) {
    std::string out = name;
    const size_t at = out.find(AppsFlyerEventsManager::PLACEHOLDER);
    if (at != std::string::npos) out.replace(at, 3, std::to_string(value));
    return out;
}

// Returns the first entry whose name matches exactly, case included, or null when the settings,
// the list or the entry is missing. Callers treat null as turned off.
VLGameSettings::Section<VLGameSettings::AppsFlyerCustomEvents> RemoteEntry(const std::string& name) {
    VLGameSettings::Section<VLGameSettings::AppsFlyer> settings = CurrentAttributionSettings();
    auto list = settings ? settings->CustomEvents() : nullptr;
    if (!list) return nullptr;
    for (const auto& entry : *list)
        if (entry && entry->EventName() && *entry->EventName() == name) return entry;
    return nullptr;
}

// Without ads access no ad counts as showing, so the play clock and the idle watch keep running.
bool AdShowing() {
    ZUDiru::Umbrella::AdsAccess* ads = ZUDiru::Umbrella::Ads();
    return ads && ads->IsAdShowing();
}

const char* FormatName(const std::optional<VLAds::Ads::AdFormat>& format) {
    if (!format) return "";
    switch (*format) {
        case VLAds::Ads::AdFormat::INTERSTITIAL: return "interstitial";
        case VLAds::Ads::AdFormat::REWARD: return "reward";
        case VLAds::Ads::AdFormat::BANNER: return "banner";
        case VLAds::Ads::AdFormat::MREC: return "mrec";
        case VLAds::Ads::AdFormat::NATIVE: return "native";
    }
    return "";
}

// Each value is written as a JSON string, and a failed encode yields an empty object, so callers
// get text to send either way.
std::string CompactJson(const std::vector<std::pair<std::string, std::string>>& entries) {
    ZUDiru::Utils::JsonTable table;
    for (const auto& [name, value] : entries) table[name] = ZUDiru::Utils::JsonValue(value);
    return ZUDiru::Utils::JsonSerializer::JsonEncode(ZUDiru::Utils::JsonValue(std::move(table))).value_or("{}");
}

}  // namespace

const std::vector<std::pair<int32_t, const char*>>& AppsFlyerEventsManager::MediationNetworks() {
    static const std::vector<std::pair<int32_t, const char*>> networks = {
        {1, "GoogleAdMob"}, {2, "IronSource"},     {3, "ApplovinMax"}, {4, "Fyber"},      {5, "Appodeal"},
        {6, "Admost"},      {7, "Topon"},          {8, "Tradplus"},    {9, "Yandex"},     {10, "ChartBoost"},
        {11, "Unity"},      {12, "CustomMediation"}, {13, "DirectMonetization"}};
    return networks;
}

AppsFlyerEventsManager::AppsFlyerEventsManager() {
    Debugger::Log("AppsFlyerEventsManager initialised", SharedSystems::ATTRIBUTION);
    // Subscribes and stores the matching removal in one step, so the destructor needs no list of
    // events. The closure holds the event by reference, which works because the events passed here
    // are static; keep must not be given a shorter-lived one.
    auto keep = [this](auto& event, auto handler) {
        const engine::EventToken token = event.Subscribe(std::move(handler));
        m_unsubscribe.push_back([&event, token] { event.Unsubscribe(token); });
    };
    keep(VLGameCore::Events::GameCoreEvents::LevelCompleted, [this] {
        ZUDiru::Umbrella::GameCoreAccess* gameCore = ZUDiru::Umbrella::GameCore();
        auto* progress = gameCore ? gameCore->ProgressManager() : nullptr;
        // The level just completed is taken to be one below the current one: with current level 8,
        // level 7 is reported.
        const int32_t current = progress ? progress->GetCurrentLevel() : 0;
        SendLevelAchievedEvent(current - 1, std::nullopt);
    });
    using Provider = VLAds::Ads::AdsProviderBase;
    keep(Provider::OnInterstitialAdShowSucceededEvent, [this] { SendAdEvent(APPSFLYER_AD_VIEW_EVENT, INTERSTITIAL_TYPE_NAME); });
    keep(Provider::OnInterstitialAdClickedEvent,
         [this](const std::string&) { SendAdEvent(APPSFLYER_AD_CLICK_EVENT, INTERSTITIAL_TYPE_NAME); });
    keep(Provider::OnRewardedVideoAdStartedEvent,
         [this](const VLAds::Ads::CoreAdImpressionData&) { SendAdEvent(APPSFLYER_AD_VIEW_EVENT, REWARD_TYPE_NAME); });
    keep(Provider::OnRewardedVideoAdClickedEvent,
         [this](const std::string&) { SendAdEvent(APPSFLYER_AD_CLICK_EVENT, REWARD_TYPE_NAME); });
    keep(VLAds::Ads::AdEvents::OnMediatorRevenuePaidEvent,
         [this](const VLAds::Ads::CoreMediatorImpressionData& data) { OnMediatorRevenuePaid(data); });

    // Without a coroutine host neither task starts, so no minutes of play are counted for this
    // object.
    if (ZUDiru::Utils::CoroutineHelper* host = ZUDiru::Utils::CoroutineHelper::Instance()) {
        m_tasks.push_back(host->Run(ActivePlayClock()));
        m_tasks.push_back(host->Run(IdleWatch()));
    }
    // These facts are read once and reused for each logged impression.
    const auto device = VLAnalytics::Analytics::AnalyticsCommonParameters::GetDeviceFacts();
    m_deviceCategory = {{"os_version", device.operatingSystem},
                        {"device_model", device.model},
                        {"app_name", engine::Application::productName()},
                        {"sdk_version", "9.0.1"}};
}

// The handlers and both tasks use this, so they have to be detached before the members go. The
// host is looked up again because it may no longer exist, and then there is nothing to stop.
AppsFlyerEventsManager::~AppsFlyerEventsManager() {
    for (auto& unsubscribe : m_unsubscribe) unsubscribe();
    if (ZUDiru::Utils::CoroutineHelper* host = ZUDiru::Utils::CoroutineHelper::Instance())
        for (const engine::Coroutine& task : m_tasks) host->Stop(task);
}

void AppsFlyerEventsManager::SendAppsFlyerEvent(const std::string& eventName,
                                                const std::optional<EventParameters>& parameters, int32_t value) {
    // The lookup uses the name as passed, placeholder included, so the settings must list the
    // template and not a filled-in name.
    VLGameSettings::Section<VLGameSettings::AppsFlyerCustomEvents> entry = RemoteEntry(eventName);
    if (!entry || !entry->Enabled()) {
        Debugger::Log("AppsFlyerEventsManager event is turned off and will not be sent: " + eventName,
                      SharedSystems::ATTRIBUTION);
        return;
    }
    EventParameters sent = parameters.value_or(EventParameters{});
    std::string name = eventName;
    if (eventName.find(PLACEHOLDER) != std::string::npos) {
        name = Formatted(eventName, value);
        auto values = entry->EventValues();
        // A name with a placeholder needs its value in the remote list: with 5 and 10 listed, a
        // value of 7 sends nothing, and neither does a missing or empty list.
        if (!values || values->empty() || std::find(values->begin(), values->end(), value) == values->end()) return;
        // Each filled-in name goes out once in this object's lifetime, since the record is kept in
        // memory only. RunRevenueThresholds removes its own names again so that they can repeat.
        if (std::find(m_completedEvents.begin(), m_completedEvents.end(), name) != m_completedEvents.end()) return;
        m_completedEvents.push_back(name);
    }
    Debugger::Log("AppsFlyerEventsManager - Sending event: " + name, SharedSystems::ATTRIBUTION);
    platform::attribution::AttributionSdk::SendEvent(name, sent);
    AppsFlyerEvents::SendAppsFlyerRegisteredEvent(name, sent);
}

void AppsFlyerEventsManager::SendPurchaseEvent(const std::string& productId, float price, bool isRestored,
                                               int32_t quantity, const std::string& productCategory,
                                               const std::string& currencyCode) {
    // A restored purchase brings in no new money, so it is not reported as revenue.
    if (isRestored) return;
    EventParameters parameters = {{"af_content_id", productId},
                                  {"af_revenue", ZUDiru::Utils::TextFormat::Fixed(price, 5)},
                                  {"af_currency", currencyCode},
                                  {"af_quantity", std::to_string(quantity)}};
    if (!productCategory.empty()) parameters["af_content_type"] = productCategory;
    // The 0 has no effect, because the value is used only for names with a placeholder.
    SendAppsFlyerEvent("af_purchase", parameters, 0);
}

void AppsFlyerEventsManager::SendLevelAchievedEvent(int32_t level, std::optional<float> score) {
    EventParameters parameters = {{"af_level", std::to_string(level)}};
    if (score) parameters["af_score"] = ZUDiru::Utils::TextFormat::Fixed(*score, 8);
    SendAppsFlyerEvent("af_level_achieved", parameters, 0);
    // The number here is one above af_level: a level of 7 sends "7" in the plain event and 8 as
    // the value of this one.
    SendAppsFlyerEvent(CustomEvents::X_LEVEL_ACHIEVED, std::nullopt, level + 1);
}

void AppsFlyerEventsManager::SendAdEvent(const char* eventName, const char* adType) {
    SendAppsFlyerEvent(eventName, EventParameters{{APPSFLYER_AD_TYPE_PARAM, adType}, {"af_currency", "USD"}}, 0);
}

void AppsFlyerEventsManager::LogAppsFlyerAdRevenue(bool state) {
    m_canLogAppsFlyerAdRevenue = state;
    Debugger::Log(std::string("AppsFlyer Revenue SDK is Logging : ") + (state ? "True" : "False"),
                  SharedSystems::ATTRIBUTION);
}

// Only entering a pause resets the count, and not while an ad shows, so a pause brought on by an
// ad costs no counted play time. After 150 seconds of play a real pause means the third minute
// needs a full 180 seconds again.
void AppsFlyerEventsManager::DoOnApplicationPause(bool pause) {
    if (!pause || AdShowing()) return;
    Debugger::Log("Pause observed - Resetting non idle gameplay timer", SharedSystems::ATTRIBUTION);
    m_gameplayTime = 0;
}

// An ignored mediator is left out of both the running total and the impression log.
void AppsFlyerEventsManager::OnMediatorRevenuePaid(const VLAds::Ads::CoreMediatorImpressionData& data) {
    if (data.MediatorName == IGNORED_MEDIATOR) return;
    RunRevenueThresholds(data);
    LogRevenue(data);
}

// Halves go to the even cent: 0.125 dollars is 12.5 and gives 12, while 0.375 is 37.5 and gives
// 38.
int32_t AppsFlyerEventsManager::RevenueCents(double dollars) {
    return static_cast<int32_t>(ZUDiru::Utils::TextFormat::RoundHalfEven(dollars * 100.0));
}

int32_t AppsFlyerEventsManager::ThresholdAttempts(int32_t threshold) const {
    // Uses find because operator[] would insert an entry for a threshold that has not come up yet.
    auto found = m_monetaryEventsFired.find(threshold);
    return found == m_monetaryEventsFired.end() ? 0 : found->second;
}

// Counts interstitial and rewarded revenue and sends one event for each multiple of a threshold
// that the total has reached. The thresholds are the remote event values, in cents.
void AppsFlyerEventsManager::RunRevenueThresholds(const VLAds::Ads::CoreMediatorImpressionData& data) {
    using VLAds::Ads::AdFormat;
    if (!data.AdFormat || !data.Revenue) return;
    if (*data.AdFormat != AdFormat::INTERSTITIAL && *data.AdFormat != AdFormat::REWARD) return;
    // The total grows before the settings are looked at, so revenue earned before they arrive
    // still counts towards the steps afterwards.
    m_totalRevenue += *data.Revenue;
    Debugger::Log("AppsFlyerEventsManager - totalRevenue: " + ZUDiru::Utils::TextFormat::ToString(m_totalRevenue),
                  SharedSystems::ATTRIBUTION);
    // The total is rounded, not each payment, so fractions of a cent add up: three payments of
    // 0.004 dollars make 1 cent, though each alone would round to 0.
    const int32_t cents = RevenueCents(m_totalRevenue);
    VLGameSettings::Section<VLGameSettings::AppsFlyerCustomEvents> entry = RemoteEntry(CustomEvents::X_C_ADS);
    auto values = entry ? entry->EventValues() : nullptr;
    if (!values) return;
    for (int32_t threshold : *values) {
        // A zero or negative step has no multiples to reach.
        if (threshold <= 0) continue;
        // This is a reference into the map, so the increment below is what remembers the steps
        // already handled.
        int32_t& fired = m_monetaryEventsFired[threshold];
        // With a threshold of 10, a total of 35 cents and 1 step handled, 35 / 10 is 3, so 2 are
        // due. When no new multiple has been reached the result is 0 and the loop does not run.
        const int32_t due = cents / threshold - fired;
        for (int32_t i = 0; i < due; ++i) {
            SendAppsFlyerEvent(CustomEvents::X_C_ADS, std::nullopt, threshold);
            const std::string name = Formatted(CustomEvents::X_C_ADS, threshold);
            // SendAppsFlyerEvent has just recorded this name as sent and would hold back the next
            // step, so the record is removed after each one.
            m_completedEvents.erase(std::remove(m_completedEvents.begin(), m_completedEvents.end(), name),
                                    m_completedEvents.end());
            // This counts attempts, not events sent: steps passed while the event is turned off
            // are used up and do not go out once it is turned on.
            ++fired;
        }
    }
}

int32_t AppsFlyerEventsManager::MediationNetworkFor(const std::string& mediatorName) {
    // An empty name would be found in every network's name.
    if (mediatorName.empty()) return CUSTOM_MEDIATION;
    // The network's name must contain the mediator's, not the other way round: "max" is found in
    // "applovinmax" and gives 3. When several networks match, the first in the list wins, so the
    // order of MediationNetworks matters.
    const std::string wanted = Lower(mediatorName);
    for (const auto& [value, name] : MediationNetworks())
        if (Lower(name).find(wanted) != std::string::npos) return value;
    return CUSTOM_MEDIATION;
}

void AppsFlyerEventsManager::LogRevenue(const VLAds::Ads::CoreMediatorImpressionData& data) {
    // The switch starts off and gates only this log; the revenue steps run regardless.
    if (!m_canLogAppsFlyerAdRevenue) return;
    // An impression without a revenue is still logged, as 0, whereas the revenue steps skip it.
    const double revenue = data.Revenue.value_or(0.0);
    const int32_t network = MediationNetworkFor(data.MediatorName);
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    // Three identifiers travel as JSON text inside the single customer_user_id parameter; the
    // first two are empty when there is no core access.
    const std::string customer = CompactJson({{"app_install_id", core ? core->GetInstallID() : ""},
                                              {"game_player_id", core ? core->GetPlayerID() : ""},
                                              {"vendorID", ZUDiru::Utils::VendorID::get()}});
    // The unordered map has no fixed order, so its entries are copied and sorted before they are
    // encoded.
    std::vector<std::pair<std::string, std::string>> device(m_deviceCategory.begin(), m_deviceCategory.end());
    std::sort(device.begin(), device.end());
    EventParameters parameters = {{"customer_user_id", customer},
                                  {"ad_unit", FormatName(data.AdFormat)},
                                  {"placement", data.AdNetworkPlacementID},
                                  {"segment", data.AdSegmentName},
                                  {"device_category", CompactJson(device)}};
    platform::attribution::AttributionSdk::LogAdRevenue(data.AdNetworkName, network, revenue, "USD", parameters);
    // Turns the network's value back into its name, for the log line only.
    std::string networkName = "CustomMediation";
    for (const auto& [value, name] : MediationNetworks())
        if (value == network) networkName = name;
    std::vector<std::pair<std::string, std::string>> listed(parameters.begin(), parameters.end());
    const std::string line = "Logging AppsFlyer ad impression: " + data.AdNetworkName + " / " + networkName + " / " +
                             ZUDiru::Utils::TextFormat::ToString(revenue) + " / " + CompactJson(listed);
    if (ZUDiru::Utils::ActionsDispatcher* dispatcher = ZUDiru::Utils::ActionsDispatcher::Instance())
        dispatcher->RunOnMainThread([line] { Debugger::Log(line, SharedSystems::ATTRIBUTION); });
    else
        Debugger::Log(line, SharedSystems::ATTRIBUTION);
}

// One second of real time at a time; the minutes count only while no ad shows.
engine::Task AppsFlyerEventsManager::ActivePlayClock() {
    while (true) {
        // Measured in real time, so a changed time scale does not stretch or shorten the counted
        // second.
        co_await engine::WaitForSecondsRealtime(1.0f);
        if (AdShowing()) continue;
        ++m_gameplayTime;
        // True at 60, 120, 180 and so on, so 120 seconds send a value of 2. After a reset the same
        // minutes come round again, and SendAppsFlyerEvent holds back filled-in names it has
        // already sent.
        if (m_gameplayTime % MINUTE_LENGTH_SECONDS == 0)
            SendAppsFlyerEvent(CustomEvents::X_MINS_GAMEPLAY, std::nullopt, m_gameplayTime / MINUTE_LENGTH_SECONDS);
    }
}

// The threshold is read every frame, so settings that arrive later count.
engine::Task AppsFlyerEventsManager::IdleWatch() {
    double idle = 0.0;
    while (true) {
        VLGameSettings::Section<VLGameSettings::AppsFlyer> settings = CurrentAttributionSettings();
        // Until settings exist the default of 20 seconds applies.
        const int32_t threshold = settings ? settings->IdleThresholdSeconds() : DEFAULT_IDLE_THRESHOLD;
        // A threshold of zero or less turns the watch off. While an ad shows, the idle time is
        // frozen, not cleared: 15 idle seconds before the ad are still 15 after it.
        if (threshold > 0 && !AdShowing()) {
            idle += engine::Time::unscaledDeltaTime();
            // A pointer that is held down counts as activity in each frame, not just in the one
            // where it was pressed.
            if (engine::Input::GetPointerDown(0) || engine::Input::GetPointer(0)) idle = 0.0;
            if (idle >= threshold) {
                Debugger::Log("Idle observed - Resetting non idle gameplay timer", SharedSystems::ATTRIBUTION);
                idle = 0.0;
                // Idle time starts over as well, so with a threshold of 20 an untouched game is
                // zeroed about every 20 seconds and does not reach a full minute.
                m_gameplayTime = 0;
            }
        }
        // The wait stands outside the condition because a pass that skips the check must also
        // yield, or the loop would spin without end.
        co_await engine::WaitForNextFrame();
    }
}

}  // namespace VLAttribution::Attribution
