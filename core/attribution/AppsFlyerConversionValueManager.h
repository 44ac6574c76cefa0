#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/runtime/Event.h"

namespace VLAds::Ads {
struct CoreMediatorImpressionData;
}

namespace VLAttribution::Attribution {

// Turns an install's early value (ad revenue, impressions, sessions, session
// time or country, as the remote settings choose) into a conversion value
// from 0 to 63. The highest value reached is kept in save data; each rise is
// reported to analytics, and the raw amount since the previous rise goes to
// the attribution SDK as an event. Main thread.
class AppsFlyerConversionValueManager {
public:
    enum class ConversionMethod : int32_t { REVENUE = 0, IMPRESSION = 1, SESSION = 2, SESSION_TIME = 3, COUNTRY = 4 };

    static constexpr const char* APPSFLYER_REVENUE_EVENT = "af_skad_revenue";
    static constexpr const char* APPSFLYER_REVENUE_PARAM = "af_revenue";
    static constexpr const char* APPSFLYER_IMPRESSIONS_EVENT = "ad_impressions";
    static constexpr const char* APPSFLYER_IMPRESSIONS_PARAM = "impressions_count";
    static constexpr const char* APPSFLYER_SESSIONS_EVENT = "game_sessions";
    static constexpr const char* APPSFLYER_SESSIONS_PARAM = "sessions_count";
    static constexpr float SESSION_TIME_TO_REVENUE_COEFFICIENT = 0.01f;
    static constexpr int32_t MAX_CONVERSION_VALUE = 63;
    static constexpr int32_t DEFAULT_ATTRIBUTION_WINDOW = 86400000;

    static const std::array<float, 64>& DEFAULT_SESSION_TIME_CONVERSION_TABLE();
    static const std::array<const char*, 64>& DEFAULT_COUNTRY_CONVERSION_TABLE();
    static const char* MethodName(ConversionMethod method);

    // Subscribes to settings updates and ad revenue.
    AppsFlyerConversionValueManager();
    ~AppsFlyerConversionValueManager();
    AppsFlyerConversionValueManager(const AppsFlyerConversionValueManager&) = delete;
    AppsFlyerConversionValueManager& operator=(const AppsFlyerConversionValueManager&) = delete;

    void DoOnApplicationPause(bool pause);
    void UpdateConversionSettings();
    void SetConversionMethod();
    void SendConversionValue();
    void OnAdImpressionPaidEvent(const VLAds::Ads::CoreMediatorImpressionData& data);
    void AddRevenue(double revenue);
    void AddImpression();
    void SendRawValueSinceLastCVUpdate();
    // False when the SDK did not take it (not running).
    bool SendRevenueToAppsFlyer(double revenue);
    // Never above 63, whatever the table's length.
    int32_t CalculateConversionValue(float value) const;
    int32_t CalculateConversionValue(const std::string& value) const;

    ConversionMethod GetConversionMethod() const { return m_conversionMethod; }
    // The stored conversion value; -1 before the first.
    int32_t CurrentConversionValue() const;
    double TotalRevenue() const;

private:
    void SendConversionValueUpdatedAnalyticEvent(std::optional<float> metricValue, int32_t conversionValue);
    double ReadRevenue(const char* key) const;
    void WriteRevenue(const char* key, double value);

    ConversionMethod m_conversionMethod = ConversionMethod::REVENUE;
    bool m_appsFlyerSettingsReceived = false;
    // Without save data the value reached is kept for the process, so it is reported once.
    int32_t m_currentCvInMemory = -1;
    engine::EventToken m_settingsToken = 0;
    engine::EventToken m_revenueToken = 0;
};

}  // namespace VLAttribution::Attribution
