#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/attribution/ProviderBase.h"
#include "engine/runtime/Event.h"
#include "engine/tasks/Task.h"

namespace VLAds::Ads {
struct CoreMediatorImpressionData;
}

namespace VLAttribution::Attribution {

// The in-app events of the attribution SDK that the remote settings switch on:
// purchases, levels, ad views and clicks, minutes of active play and steps of
// ad revenue; and, when allowed, every paid impression to the revenue
// companion. Created once the SDK has reported its start. Main thread.
class AppsFlyerEventsManager {
public:
    static constexpr const char* INTERSTITIAL_TYPE_NAME = "interstitial";
    static constexpr const char* REWARD_TYPE_NAME = "reward";
    static constexpr const char* APPSFLYER_AD_TYPE_PARAM = "af_adrev_ad_type";
    static constexpr const char* APPSFLYER_AD_CLICK_EVENT = "af_ad_click";
    static constexpr const char* APPSFLYER_AD_VIEW_EVENT = "af_ad_view";
    static constexpr const char* PLACEHOLDER = "{0}";
    static constexpr int32_t MINUTE_LENGTH_SECONDS = 60;
    static constexpr int32_t DEFAULT_IDLE_THRESHOLD = 20;
    static constexpr const char* IGNORED_MEDIATOR = "TOLVAR";
    // The revenue companion's mediation networks, by value; 12 is custom mediation.
    static constexpr int32_t CUSTOM_MEDIATION = 12;
    static const std::vector<std::pair<int32_t, const char*>>& MediationNetworks();

    AppsFlyerEventsManager();
    ~AppsFlyerEventsManager();
    AppsFlyerEventsManager(const AppsFlyerEventsManager&) = delete;
    AppsFlyerEventsManager& operator=(const AppsFlyerEventsManager&) = delete;

    void SendAppsFlyerEvent(const std::string& eventName, const std::optional<EventParameters>& parameters,
                            int32_t value);
    void SendPurchaseEvent(const std::string& productId, float price, bool isRestored, int32_t quantity,
                           const std::string& productCategory, const std::string& currencyCode);
    void SendLevelAchievedEvent(int32_t level, std::optional<float> score);
    void LogAppsFlyerAdRevenue(bool state);
    void DoOnApplicationPause(bool pause);

    void OnMediatorRevenuePaid(const VLAds::Ads::CoreMediatorImpressionData& data);

    // The mediation network whose name holds the mediator's (any case); custom without one.
    static int32_t MediationNetworkFor(const std::string& mediatorName);
    // Whole cents of a revenue in dollars, halves to even.
    static int32_t RevenueCents(double dollars);

    int32_t GameplayTime() const { return m_gameplayTime; }
    double TotalRevenue() const { return m_totalRevenue; }
    int32_t ThresholdAttempts(int32_t threshold) const;

private:
    void SendAdEvent(const char* eventName, const char* adType);
    void RunRevenueThresholds(const VLAds::Ads::CoreMediatorImpressionData& data);
    void LogRevenue(const VLAds::Ads::CoreMediatorImpressionData& data);
    engine::Task ActivePlayClock();
    engine::Task IdleWatch();

    bool m_canLogAppsFlyerAdRevenue = false;
    int32_t m_gameplayTime = 0;
    double m_totalRevenue = 0.0;
    std::vector<std::string> m_completedEvents;
    std::map<int32_t, int32_t> m_monetaryEventsFired;
    std::unordered_map<std::string, std::string> m_deviceCategory;
    std::vector<std::function<void()>> m_unsubscribe;
    std::vector<engine::Coroutine> m_tasks;
};

}  // namespace VLAttribution::Attribution
