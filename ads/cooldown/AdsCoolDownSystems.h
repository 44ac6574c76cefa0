#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/settings/GameSettingsProperties.h"
#include "engine/runtime/Event.h"

namespace VLGameSettings {
class AdsInterstitialLocation;
class AdsPlayerAdScore;
class AdsScoreCoeficient;
}  // namespace VLGameSettings

namespace ZUDiru::Stats {
struct TimeEvent;
enum class TimeEventType : int32_t;
}  // namespace ZUDiru::Stats

namespace VLAds {

enum class AdScoreMetric : int32_t { APR = 0, RAPR = 1, LARV = 2 };

namespace Ads {

struct CoreMediatorImpressionData;

// One rule set that decides whether an interstitial may show at a location now.
class IAdsCoolDownSystem {
public:
    virtual ~IAdsCoolDownSystem() = default;
    // rejectionCause is none when the answer is yes.
    virtual bool CheckIntLocationAndCoolDown(const std::string& location, bool& canShowAdBreakPopup,
                                             std::optional<std::string>& rejectionCause, bool isConsecutiveAd,
                                             double impressionRevenue, bool isProviderNoFill, bool skipCooldown) = 0;
    virtual void Dispose() = 0;
};

// Start-up delays, a global cool-down, one after a rewarded video, one per
// location and one while the provider has nothing loaded. Times are taken
// on the monotonic clock, so a change of the device clock bends no interval.
class FixedAdsCoolDownSystem final : public IAdsCoolDownSystem {
public:
    FixedAdsCoolDownSystem();
    ~FixedAdsCoolDownSystem() override;

    bool CheckIntLocationAndCoolDown(const std::string& location, bool& canShowAdBreakPopup,
                                     std::optional<std::string>& rejectionCause, bool isConsecutiveAd,
                                     double impressionRevenue, bool isProviderNoFill, bool skipCooldown) override;
    void Dispose() override;

    bool IsIntCoolDownOver(bool isConsecutiveAd, std::optional<std::string>& rejectionCause);
    static int64_t GetInterstitialGlobalCoolDown();
    static int64_t GetXPromoNoFillCooldown();
    bool CanShowXPromoNoFillInterstitial();
    void UpdateLastInterstialAdTime(const std::optional<std::string>& location);
    void UpdateLastRewardAdTime(const std::optional<std::string>& location);

    // Monotonic milliseconds since start-up.
    static int64_t NowMs();

private:
    // Milliseconds since the last one; none when there was none in this run.
    static bool IsOver(const std::optional<int64_t>& stamp, int64_t now, int64_t cooldown);

    std::optional<int64_t> m_timeSinceLastRewardAd;
    std::optional<int64_t> m_timeSinceLastInterstitial;
    std::map<std::string, int64_t> m_timeSinceLastInterstitialAtLocation;
    std::vector<engine::EventToken> m_tokens;
};

// No timers: a player ad score from recent ad exposure and the value of the
// waiting ad must reach a threshold that rises with the locations reached.
class MetricAdaptiveAdsCoolDownSystem final : public IAdsCoolDownSystem {
public:
    MetricAdaptiveAdsCoolDownSystem();
    ~MetricAdaptiveAdsCoolDownSystem() override;

    bool CheckIntLocationAndCoolDown(const std::string& location, bool& canShowAdBreakPopup,
                                     std::optional<std::string>& rejectionCause, bool isConsecutiveAd,
                                     double impressionRevenue, bool isProviderNoFill, bool skipCooldown) override;
    void Dispose() override;

    static std::shared_ptr<const VLGameSettings::AdsInterstitialLocation> GetInterstitialLocation(
        const std::string& location);
    // An empty threshold list leaves nothing to reach: refused.
    bool IsPlayerAdScoreAboveThreshold(double playerAdScore, const VLGameSettings::List<float>& impressionsThreshold,
                                       const VLGameSettings::List<float>& noFillImpressionsThreshold,
                                       float noFillThresholdScaleFactor, bool isProviderNoFill,
                                       const std::string& adLocation);
    static void SetIntImpressionsDataToBucket(const CoreMediatorImpressionData& impressionData);
    int32_t NumIntLocationsReached() const { return m_numIntLocationsReached; }

private:
    int32_t m_numIntLocationsReached = 0;
    engine::EventToken m_token = 0;
};

// The player ad score and its metrics; every ratio lies in 0..1.
class PlayerAdScoreCalculator {
public:
    PlayerAdScoreCalculator() = delete;
    static double CalculatePlayerAdScore(const VLGameSettings::AdsPlayerAdScore& settings, double impressionRevenue);
    static double CalculateMetricAdScore(const VLGameSettings::AdsScoreCoeficient& coefficient, double weightsSum,
                                         double impressionRevenue, int64_t maxAdTimeCompensation);
    static double CalculateMetricRatio(const VLGameSettings::AdsScoreCoeficient& coefficient,
                                       int64_t maxAdTimeCompensation, double impressionRevenue);
    static double CalculateAdPlayRatio(int64_t windowLength, int64_t maxAdTimeCompensation);
    static double CalculateRewardAdPlayRatio(int64_t windowLength);
    static double CalculateLoadedAdRelativeValueRatio(double impressionRevenue, double relativeWeight);
    static int64_t GetEventTotalDuration(const std::vector<ZUDiru::Stats::TimeEvent>& eventsTimeline,
                                         ZUDiru::Stats::TimeEventType evenType, int64_t windowStartTime,
                                         int64_t windowEndTime);
};

// Picks the rule set from the remote switch, once per run.
class AdsCoolDownManager {
public:
    AdsCoolDownManager();
    ~AdsCoolDownManager();
    AdsCoolDownManager(const AdsCoolDownManager&) = delete;
    AdsCoolDownManager& operator=(const AdsCoolDownManager&) = delete;

    bool CanShowInterstitialAtLocation(const std::string& location, bool isConsecutiveAd,
                                       std::optional<std::string>& rejectionCause, bool& canShowAdBreakPopup,
                                       double impressionRevenue, bool isProviderNoFill, bool skipCoolDown);

    bool UsesMetricAdaptiveSystem() const { return m_coolDownSystem == m_metricAdaptiveAdsCoolDownSystem.get(); }
    FixedAdsCoolDownSystem& Fixed() { return *m_fixedAdsCoolDownSystem; }
    MetricAdaptiveAdsCoolDownSystem& MetricAdaptive() { return *m_metricAdaptiveAdsCoolDownSystem; }

private:
    void SelectBakedCoolDownSystem();
    void SelectLiveCooldownSystem();

    std::unique_ptr<FixedAdsCoolDownSystem> m_fixedAdsCoolDownSystem;
    std::unique_ptr<MetricAdaptiveAdsCoolDownSystem> m_metricAdaptiveAdsCoolDownSystem;
    IAdsCoolDownSystem* m_coolDownSystem = nullptr;
    engine::EventToken m_settingsToken = 0;
};

}  // namespace Ads
}  // namespace VLAds
