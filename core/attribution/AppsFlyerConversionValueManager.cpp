/*
 * Turns revenue, impressions, sessions, session time or the region into a conversion value and
 * reports it when it rises. Settings updates, paid ad impressions and app pauses lead to
 * SendConversionValue, which takes the metric of the current method, maps it through a table to an
 * index and compares that with the stored value. A higher index is stored, then raw data goes to
 * the AppsFlyer SDK and an event to the game's analytics. The running totals live in the save
 * data.
 */
#include "core/attribution/AppsFlyerConversionValueManager.h"

#include <charconv>
#include <cstdio>

#include "core/ads/AdEvents.h"
#include "core/ads/CoreMediatorImpressionData.h"
#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/attribution/AttributionSettings.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/save/buckets/services/BucketAttribution.h"
#include "core/settings/GameSettingsEvents.h"
#include "core/stats/UseStatsManager.h"
#include "core/time/TimeUtils.h"
#include "core/utils/TextFormat.h"
#include "platform/attribution/AttributionSdk.h"

namespace VLAttribution::Attribution {

using ZUDiru::Debugging::Debugger;
using ZUDiru::SaveData::BucketAttribution;
using Method = AppsFlyerConversionValueManager::ConversionMethod;

namespace {

void Log(const std::string& line) { Debugger::Log(line, SharedSystems::ATTRIBUTION); }

ZUDiru::Umbrella::CoreAccess* SaveData() {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    // Null covers both a missing core and save data that is not there yet, so callers need a
    // single check.
    return core && core->HasSaveData() ? core : nullptr;
}

ZUDiru::Stats::UseStatsManager* Stats() {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    return core ? core->GetUseStats() : nullptr;
}

std::string Region() {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    return core ? core->DeviceGetRegion().value_or("") : "";
}

std::string Number(double value) { return ZUDiru::Utils::TextFormat::ToString(value); }

}  // namespace

const std::array<float, 64>& AppsFlyerConversionValueManager::DEFAULT_SESSION_TIME_CONVERSION_TABLE() {
    // The index is the conversion value and the entry is the threshold the metric must exceed.
    // Entries must not descend, because the lookup scans from the top. Without a remote table this
    // one serves every numeric method, not just session time.
    static const std::array<float, 64> table = {
        0,    0,    2,    3,    5,    6,    8,    11,   15,   22,   29,   40,   51,   62,   73,   85,
        98,   112,  126,  139,  153,  166,  180,  195,  211,  227,  244,  260,  277,  293,  310,  326,
        343,  360,  378,  396,  414,  434,  455,  477,  500,  525,  551,  579,  610,  641,  674,  709,
        747,  787,  832,  880,  931,  987,  1050, 1121, 1202, 1295, 1402, 1537, 1700, 1914, 2213, 2665};
    return table;
}

const std::array<const char*, 64>& AppsFlyerConversionValueManager::DEFAULT_COUNTRY_CONVERSION_TABLE() {
    // The position is the conversion value: "US" gives 1 and "AL" gives 63, while a region not
    // listed gives 0, the place of "OTHER". Reordering the entries changes the values reported.
    static const std::array<const char*, 64> table = {
        "OTHER", "US", "GB", "CA", "SA", "RU", "FR", "AU", "JP", "DE", "IT", "MX", "TR", "BR", "IN", "NL",
        "KR",    "SE", "ES", "AE", "KW", "PL", "BE", "DK", "VN", "UA", "TW", "CH", "IE", "IQ", "NO", "IL",
        "RO",    "PH", "NZ", "TH", "CZ", "AT", "MY", "ZA", "CL", "PT", "QA", "CN", "ID", "CO", "PR", "KZ",
        "RS",    "AR", "HK", "IR", "GR", "HU", "BG", "FI", "SG", "OM", "PK", "EG", "LT", "GE", "SK", "AL"};
    return table;
}

const char* AppsFlyerConversionValueManager::MethodName(ConversionMethod method) {
    switch (method) {
        case Method::REVENUE: return "REVENUE";
        case Method::IMPRESSION: return "IMPRESSION";
        case Method::SESSION: return "SESSION";
        case Method::SESSION_TIME: return "SESSION_TIME";
        case Method::COUNTRY: return "COUNTRY";
    }
    return "REVENUE";
}

AppsFlyerConversionValueManager::AppsFlyerConversionValueManager() {
    Log("AppsFlyerConversionValue Initialising");
    // The subscription below brings only later updates, so settings that are already present are
    // read here.
    UpdateConversionSettings();
    m_settingsToken = VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Subscribe([this] { UpdateConversionSettings(); });
    m_revenueToken = VLAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Subscribe(
        [this](const VLAds::Ads::CoreMediatorImpressionData& data) { OnAdImpressionPaidEvent(data); });
}

AppsFlyerConversionValueManager::~AppsFlyerConversionValueManager() {
    // Both callbacks capture this, so they must be removed before the object goes away.
    VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Unsubscribe(m_settingsToken);
    VLAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Unsubscribe(m_revenueToken);
}

void AppsFlyerConversionValueManager::UpdateConversionSettings() {
    Log("Updating conversion settings");
    // Evaluated anew on each update, so the flag falls back to false if the settings are absent
    // again.
    m_appsFlyerSettingsReceived = static_cast<bool>(CurrentAttributionSettings());
    SetConversionMethod();
    // A new method or table can raise the value although no metric has changed, so it is worked
    // out again.
    SendConversionValue();
}

void AppsFlyerConversionValueManager::SetConversionMethod() {
    if (!m_appsFlyerSettingsReceived) return;
    VLGameSettings::Section<VLGameSettings::AppsFlyer> settings = CurrentAttributionSettings();
    VLGameSettings::Text remote = settings ? settings->ConversionMethod() : std::nullopt;
    // Without a remote name the method stays as it is (revenue at first).
    if (remote) {
        static constexpr std::pair<const char*, Method> kNames[] = {{"revenue", Method::REVENUE},
                                                                  {"impression", Method::IMPRESSION},
                                                                  {"session", Method::SESSION},
                                                                  {"session_time", Method::SESSION_TIME},
                                                                  {"country", Method::COUNTRY}};
        // Names must match exactly, case included; an unknown name also keeps the current method.
        for (const auto& [name, method] : kNames)
            if (*remote == name) m_conversionMethod = method;
    }
    Log(std::string("SetConversionMethod() conversionMethod: ") + MethodName(m_conversionMethod));
}

int32_t AppsFlyerConversionValueManager::CurrentConversionValue() const {
    // The default of -1 lets a first value of 0 count as a rise. Without save data the copy in
    // memory stands in.
    if (ZUDiru::Umbrella::CoreAccess* core = SaveData()) return core->GetInt(BucketAttribution::CURRENT_CV, -1);
    return m_currentCvInMemory;
}

// Revenue is kept as decimal text of a double; an older float value still reads.
double AppsFlyerConversionValueManager::ReadRevenue(const char* key) const {
    ZUDiru::Umbrella::CoreAccess* core = SaveData();
    if (!core) return 0.0;
    const std::string text = core->GetString(key, "");
    double value = 0.0;
    // from_chars ignores the locale, so the decimal separator is a point on every device. Empty or
    // unreadable text falls through to the float read below.
    if (!text.empty() && std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc()) return value;
    return core->GetFloat(key, 0.0f);
}

void AppsFlyerConversionValueManager::WriteRevenue(const char* key, double value) {
    ZUDiru::Umbrella::CoreAccess* core = SaveData();
    if (!core) return;
    char text[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so storing the sum after each ad adds no rounding. That takes at most 24 characters, well
    // within the buffer.
    const auto written = std::to_chars(text, text + sizeof text, value);
    core->SetString(key, std::string(text, written.ptr));
}

double AppsFlyerConversionValueManager::TotalRevenue() const { return ReadRevenue(BucketAttribution::ATTR_TOTAL_REVENUE); }

void AppsFlyerConversionValueManager::SendConversionValue() {
    if (!m_appsFlyerSettingsReceived) {
        Log("SendConversionValue() Attribution settings are not received");
        return;
    }
    VLGameSettings::Section<VLGameSettings::AppsFlyer> settings = CurrentAttributionSettings();
    const int64_t window = settings ? settings->AttributionWindow() : DEFAULT_ATTRIBUTION_WINDOW;
    ZUDiru::Stats::UseStatsManager* stats = Stats();
    // Without statistics the install time is taken as now, so the elapsed time is about zero. The
    // window is compared with a difference of milliseconds and so must be in milliseconds too.
    const int64_t installTime = stats ? stats->GetInstallTime() : ZUDiru::Utils::TimeUtils::GetEpochTimeMills();
    if (ZUDiru::Utils::TimeUtils::GetEpochTimeMills() - installTime > window) {
        Log("SendConversionValue() Attribution window is not satisfied");
        return;
    }
    // Stays empty only for COUNTRY, which has no number to measure. That choice selects the
    // overload below: a number goes to the threshold table, the region text to the country table.
    std::optional<float> metric;
    int32_t value = 0;
    ZUDiru::Umbrella::CoreAccess* core = SaveData();
    switch (m_conversionMethod) {
        case Method::REVENUE: metric = static_cast<float>(TotalRevenue()); break;
        case Method::IMPRESSION:
            metric = static_cast<float>(core ? core->GetInt(BucketAttribution::ATTR_TOTAL_IMPRESSIONS, 0) : 0);
            break;
        case Method::SESSION: metric = static_cast<float>(stats ? stats->GetNumberOfSessions() : 0); break;
        case Method::SESSION_TIME:
            metric = static_cast<float>(stats ? stats->GetAccumulativeSessionTimeSeconds() : 0);
            break;
        case Method::COUNTRY: break;
    }
    value = metric ? CalculateConversionValue(*metric) : CalculateConversionValue(Region());
    Log(std::string("SendConversionValue method: ") + MethodName(m_conversionMethod) +
        " metricValue: " + (metric ? Number(*metric) : std::string("?")) + ", conversionValue: " +
        std::to_string(value) + ".");
    // The value never goes down, and each rise is reported once. With 5 stored, a result of 5 or 3
    // ends here, while 7 is stored and reported. This holds across a change of method too.
    if (value <= CurrentConversionValue()) return;
    Log("Conversion value changed to: " + std::to_string(value));
    // Stored before anything is sent, so a failed send does not bring the same value through here
    // again; unsent revenue stays pending for a later rise instead.
    m_currentCvInMemory = value;
    if (core) core->SetInt(BucketAttribution::CURRENT_CV, value);
    SendRawValueSinceLastCVUpdate();
    SendConversionValueUpdatedAnalyticEvent(metric, value);
}

int32_t AppsFlyerConversionValueManager::CalculateConversionValue(float value) const {
    VLGameSettings::Section<VLGameSettings::AppsFlyer> settings = CurrentAttributionSettings();
    VLGameSettings::List<float> remote = settings ? settings->ConversionTable() : nullptr;
    const float* table = remote ? remote->data() : DEFAULT_SESSION_TIME_CONVERSION_TABLE().data();
    const int32_t size = remote ? static_cast<int32_t>(remote->size()) : 64;
    // Finds the highest threshold strictly below the value. With the default table, 10 is not
    // above 11 at index 7 but is above 8 at index 6, so it gives 6; exactly 8 gives 5. Zero,
    // negative values and an empty remote table give 0. A longer remote table is searched in full
    // and its index cut to the maximum.
    for (int32_t i = size - 1; i >= 0; --i)
        if (table[i] < value) return std::min(i, MAX_CONVERSION_VALUE);
    return 0;
}

int32_t AppsFlyerConversionValueManager::CalculateConversionValue(const std::string& value) const {
    VLGameSettings::Section<VLGameSettings::AppsFlyer> settings = CurrentAttributionSettings();
    VLGameSettings::List<VLGameSettings::Text> remote = settings ? settings->ConversionTableWithStrings() : nullptr;
    if (remote) {
        // Unlike in the numeric table, entries past the maximum value are not searched at all.
        const int32_t size = static_cast<int32_t>(std::min<size_t>(remote->size(), MAX_CONVERSION_VALUE + 1));
        // A null entry matches nothing but keeps its place, so later indexes do not shift. The
        // first of two equal entries wins.
        for (int32_t i = 0; i < size; ++i)
            if ((*remote)[i] && *(*remote)[i] == value) return i;
        // A remote list replaces the default table entirely; a region it lacks is not looked up
        // there.
        return 0;
    }
    const auto& table = DEFAULT_COUNTRY_CONVERSION_TABLE();
    for (int32_t i = 0; i < static_cast<int32_t>(table.size()); ++i)
        if (value == table[i]) return i;
    return 0;
}

void AppsFlyerConversionValueManager::DoOnApplicationPause(bool pause) {
    Log(std::string("DoOnApplicationPause() paused: ") + (pause ? "True" : "False"));
    // Session time is checked on both pause and resume, the session count only on resume. Revenue
    // and impressions are driven by ad events instead, and the country is checked only when
    // settings update.
    if (m_conversionMethod == Method::SESSION_TIME || (m_conversionMethod == Method::SESSION && !pause))
        SendConversionValue();
}

void AppsFlyerConversionValueManager::OnAdImpressionPaidEvent(const VLAds::Ads::CoreMediatorImpressionData& data) {
    // An ad without a format counts as no banner and therefore as an impression.
    const bool banner = data.AdFormat && *data.AdFormat == VLAds::Ads::AdFormat::BANNER;
    Log("OnImpressionPaid() ad revenue received: " + (data.Revenue ? Number(*data.Revenue) : std::string()) +
        ", banner: " + (banner ? "True" : "False"));
    // Banner revenue is added too, although banners are left out of the impression count. Missing
    // revenue adds zero.
    AddRevenue(data.Revenue.value_or(0.0));
    if (!banner) AddImpression();
}

void AppsFlyerConversionValueManager::AddRevenue(double revenue) {
    // Two sums are kept: the total sets the conversion value, the other is what the SDK has not
    // yet received. Both must be written before SendConversionValue, which may send and clear the
    // second. With the default table, value 2 stored, a total of 2.5 and 0.4 pending, an ad worth
    // 0.75 makes the total 3.25, the value rises to 3 and 1.15 is sent.
    WriteRevenue(BucketAttribution::ATTR_TOTAL_REVENUE, ReadRevenue(BucketAttribution::ATTR_TOTAL_REVENUE) + revenue);
    WriteRevenue(BucketAttribution::REVENUE_SINCE_LAST_CV_UPDATE,
                 ReadRevenue(BucketAttribution::REVENUE_SINCE_LAST_CV_UPDATE) + revenue);
    if (m_conversionMethod == Method::REVENUE) SendConversionValue();
}

void AppsFlyerConversionValueManager::AddImpression() {
    // Counted whatever the current method is, so a later switch to impressions starts from the
    // full total. Without save data nothing is counted.
    if (ZUDiru::Umbrella::CoreAccess* core = SaveData())
        core->SetInt(BucketAttribution::ATTR_TOTAL_IMPRESSIONS, core->GetInt(BucketAttribution::ATTR_TOTAL_IMPRESSIONS, 0) + 1);
    if (m_conversionMethod == Method::IMPRESSION) SendConversionValue();
}

void AppsFlyerConversionValueManager::SendRawValueSinceLastCVUpdate() {
    VLGameSettings::Section<VLGameSettings::AppsFlyer> settings = CurrentAttributionSettings();
    // Missing settings do not block sending; only a setting of false does. Pending revenue is not
    // cleared here, so it keeps growing while sending is off.
    if (settings && !settings->SendConversionData()) {
        Log("Will not send data to AppsFlyer, sendDataToAppsFlyer is set to false");
        return;
    }
    ZUDiru::Umbrella::CoreAccess* core = SaveData();
    ZUDiru::Stats::UseStatsManager* stats = Stats();
    switch (m_conversionMethod) {
        case Method::REVENUE: {
            if (!core) return;
            const double pending = ReadRevenue(BucketAttribution::REVENUE_SINCE_LAST_CV_UPDATE);
            // Possible when a settings update, not an ad, raised the value.
            if (pending <= 0.0) return;
            Log("Sending revenue to AppsFlyer: " + Number(pending));
            // Kept for the next rise when the SDK did not take it.
            if (SendRevenueToAppsFlyer(pending)) WriteRevenue(BucketAttribution::REVENUE_SINCE_LAST_CV_UPDATE, 0.0);
            return;
        }
        case Method::IMPRESSION: {
            // The full total is sent, not the change since the last report, so there is no counter
            // to reset afterwards.
            const int32_t count = core ? core->GetInt(BucketAttribution::ATTR_TOTAL_IMPRESSIONS, 0) : 0;
            Log("Sending impressions to AppsFlyer: " + std::to_string(count));
            platform::attribution::AttributionSdk::SendEvent(APPSFLYER_IMPRESSIONS_EVENT,
                                                             {{APPSFLYER_IMPRESSIONS_PARAM, std::to_string(count)}});
            return;
        }
        case Method::SESSION: {
            const int32_t count = stats ? stats->GetNumberOfSessions() : 0;
            Log("Sending sessions to AppsFlyer: " + std::to_string(count));
            platform::attribution::AttributionSdk::SendEvent(APPSFLYER_SESSIONS_EVENT,
                                                             {{APPSFLYER_SESSIONS_PARAM, std::to_string(count)}});
            return;
        }
        case Method::SESSION_TIME: {
            const int64_t total = stats ? stats->GetAccumulativeSessionTimeSeconds() : 0;
            // Despite its key, this holds the accumulated total at the last accepted send, not a
            // duration. With a total of 300 and 180 stored, 120 seconds are turned into revenue.
            const int64_t last = core ? core->GetLong(BucketAttribution::SESSION_TIME_SINCE_LAST_CV_UPDATE, 0) : 0;
            const float revenue = static_cast<float>(total - last) * SESSION_TIME_TO_REVENUE_COEFFICIENT;
            Log("Sending session time to AppsFlyer, timeSinceLastUpdate: " + std::to_string(total - last) +
                " revenue: " + Number(revenue));
            // The mark moves only when the SDK took the event; otherwise the same seconds are
            // included in the next report.
            if (SendRevenueToAppsFlyer(revenue) && core)
                core->SetLong(BucketAttribution::SESSION_TIME_SINCE_LAST_CV_UPDATE, total);
            return;
        }
        // Only the raw data is held back; the value is already stored and the analytics event
        // still follows.
        case Method::COUNTRY:
            Log("Country conversion values will not be send to AppsFlyer by default, country: " + Region());
            return;
    }
}

bool AppsFlyerConversionValueManager::SendRevenueToAppsFlyer(double revenue) {
    // The result decides whether callers clear what they sent, so it must be passed on unchanged.
    return platform::attribution::AttributionSdk::SendEvent(APPSFLYER_REVENUE_EVENT,
                                                     {{APPSFLYER_REVENUE_PARAM, ZUDiru::Utils::TextFormat::Fixed(revenue, 8)}});
}

void AppsFlyerConversionValueManager::SendConversionValueUpdatedAnalyticEvent(std::optional<float> metricValue,
                                                                            int32_t conversionValue) {
    ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics();
    // The value is already stored by now, so an event dropped here is not sent later for the same
    // value.
    if (!analytics) return;
    VLAnalytics::Analytics::AppsFlyerConversionSchema schema("conversion_value");
    schema.SetDescription(MethodName(m_conversionMethod));
    schema.SetValue(conversionValue);
    // Empty for the COUNTRY method.
    schema.SetCummulativeValue(metricValue);
    analytics->AddEvent(schema);
}

}  // namespace VLAttribution::Attribution
