/*
 * Decides whether an interstitial may show at a location, by one of two interchangeable rule sets.
 * The manager builds both, starts with the one the settings at hand select, and settles the choice
 * once remote settings have arrived; the loser then stops listening to ad events. The fixed rules
 * compare clock stamps, written by ad-shown events, with cool-downs from the settings. The
 * adaptive rules compare a weighted score, drawn from the session timeline and stored impression
 * totals, with a threshold picked by how many locations were reached. Settings are fetched again
 * on each check.
 */
#include "ads/cooldown/AdsCoolDownSystems.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <sstream>

#include "core/ads/AdEvents.h"
#include "core/ads/CoreMediatorImpressionData.h"
#include "core/analytics/schemas/AdAnalyticsEvents.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/save/buckets/services/BucketAds.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/GameSettingsEvents.h"
#include "core/settings/ads/Ads.h"
#include "core/settings/ads/AdsInterstitial.h"
#include "core/settings/ads/AdsInterstitialLocation.h"
#include "core/settings/ads/AdsPlayerAdScore.h"
#include "core/settings/ads/AdsRewardAds.h"
#include "core/settings/ads/AdsScoreCoeficient.h"
#include "core/settings/game/XPromo.h"
#include "core/stats/TimeEvent.h"
#include "core/stats/UseStatsManager.h"
#include "engine/time/Time.h"

namespace VLAds::Ads {

using ZUDiru::Debugging::Debugger;
using ZUDiru::SaveData::BucketAds;
using ZUDiru::Stats::TimeEvent;
using ZUDiru::Stats::TimeEventType;

namespace {

std::shared_ptr<const VLGameSettings::GameSettings> Settings() {
    ZUDiru::Umbrella::GameSettingsAccess* access = ZUDiru::Umbrella::GameSettings();
    return access ? access->GetGameSettings() : nullptr;
}

std::shared_ptr<const VLGameSettings::Ads> AdsSection() {
    std::shared_ptr<const VLGameSettings::GameSettings> settings = Settings();
    return settings ? settings->Ads() : nullptr;
}

const char* Flag(bool value) { return value ? "True" : "False"; }

void Log(const std::string& line) { Debugger::Log(line, SharedSystems::ADS); }

std::string Num(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

ZUDiru::Stats::UseStatsManager* UseStats() {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    return core ? core->GetUseStats() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- fixed rules

FixedAdsCoolDownSystem::FixedAdsCoolDownSystem() {
    // The handlers capture this, so they must be gone before the object is; the destructor sees to
    // that through Dispose. Interstitials and cross promotions share their stamps, so either
    // starts the same cool-downs.
    m_tokens.push_back(AdEvents::RewardAdShown.Subscribe(
        [this](const std::string& location) { UpdateLastRewardAdTime(location); }));
    m_tokens.push_back(AdEvents::InterstitialAdShown.Subscribe(
        [this](const std::string& location) { UpdateLastInterstialAdTime(location); }));
    m_tokens.push_back(AdEvents::CrossPromotionAdShown.Subscribe(
        [this](const std::string& location) { UpdateLastInterstialAdTime(location); }));
}

FixedAdsCoolDownSystem::~FixedAdsCoolDownSystem() { Dispose(); }

void FixedAdsCoolDownSystem::Dispose() {
    for (engine::EventToken token : m_tokens) {
        AdEvents::RewardAdShown.Unsubscribe(token);
        AdEvents::InterstitialAdShown.Unsubscribe(token);
        AdEvents::CrossPromotionAdShown.Unsubscribe(token);
    }
    m_tokens.clear();
}

int64_t FixedAdsCoolDownSystem::NowMs() {
    const double ms = engine::Time::realtimeSinceStartup() * 1000.0;
    // Casting NaN or infinity to an integer is undefined behaviour, so a non-finite clock reading
    // is replaced before the cast.
    if (!std::isfinite(ms)) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(ms);
}

// A missing stamp counts as over, so the first ad is not held back by this test. The comparison is
// strict: with a cool-down of 30000 and a stamp of 10000, 40000 is still too early and 40001
// passes.
bool FixedAdsCoolDownSystem::IsOver(const std::optional<int64_t>& stamp, int64_t now, int64_t cooldown) {
    return !stamp || now - *stamp > cooldown;
}

void FixedAdsCoolDownSystem::UpdateLastInterstialAdTime(const std::optional<std::string>& location) {
    if (!location) return;
    const int64_t now = NowMs();
    // Despite the field names these hold the moment of the ad on the NowMs clock, not a time
    // elapsed. One reading serves both, so the global and the location cool-down start from the
    // same instant.
    m_timeSinceLastInterstitial = now;
    m_timeSinceLastInterstitialAtLocation[*location] = now;
}

void FixedAdsCoolDownSystem::UpdateLastRewardAdTime(const std::optional<std::string>&) {
    m_timeSinceLastRewardAd = NowMs();
    Log("timeSinceLastRewardAd =  " + std::to_string(*m_timeSinceLastRewardAd));
}

int64_t FixedAdsCoolDownSystem::GetInterstitialGlobalCoolDown() {
    std::shared_ptr<const VLGameSettings::Ads> ads = AdsSection();
    if (!ads || !ads->Interstitials()) return 0;
    return ads->Interstitials()->GlobalCooldown();
}

int64_t FixedAdsCoolDownSystem::GetXPromoNoFillCooldown() {
    std::shared_ptr<const VLGameSettings::GameSettings> settings = Settings();
    // Zero is taken as not set and hands over to the global cool-down.
    if (settings && settings->XPromo() && settings->XPromo()->NoFillCooldown() != 0)
        return settings->XPromo()->NoFillCooldown();
    return GetInterstitialGlobalCoolDown();
}

bool FixedAdsCoolDownSystem::CanShowXPromoNoFillInterstitial() {
    return IsOver(m_timeSinceLastInterstitial, NowMs(), GetXPromoNoFillCooldown());
}

// Works out three waits, names the first unmet one as the cause and lets isConsecutiveAd waive
// only the global cool-down. In that waived case the result is true while the cause still reads
// GLOBAL_COOLDOWN, so a caller must go by the result; CheckIntLocationAndCoolDown overwrites the
// cause later.
bool FixedAdsCoolDownSystem::IsIntCoolDownOver(bool isConsecutiveAd, std::optional<std::string>& rejectionCause) {
    std::shared_ptr<const VLGameSettings::Ads> ads = AdsSection();
    if (!ads) {
        rejectionCause = "GAME_SETTINGS_MISSING";
        return false;
    }
    const int64_t now = NowMs();
    const int64_t runMs = now;
    const auto interstitials = ads->Interstitials();
    const int64_t startDelay = interstitials ? interstitials->StartDelay() : 0;
    const int64_t startDelayFirst = interstitials ? interstitials->StartDelayFirst() : 0;
    bool isOverStartDelay = runMs > startDelay;
    ZUDiru::Stats::UseStatsManager* stats = UseStats();
    const int32_t boots = stats ? stats->GetNumberOfBoots() : 0;
    // On the first boot both delays must have passed, so the longer one decides. With a StartDelay
    // of 30000 and a StartDelayFirst of 90000, a run of 45000 fails this test on boot 1 and passes
    // it on boot 2. Without statistics boots is 0, which counts as a first boot.
    if (boots <= 1) isOverStartDelay = isOverStartDelay && runMs > startDelayFirst;
    const int64_t rewardCooldown = ads->RewardAds() ? ads->RewardAds()->InterstitialCoolDown() : 0;
    const bool isOverRewardInterstitialCooldown = IsOver(m_timeSinceLastRewardAd, now, rewardCooldown);
    const bool isOverInterstitialGlobalCooldown =
        IsOver(m_timeSinceLastInterstitial, now, GetInterstitialGlobalCoolDown());
    if (!isOverStartDelay)
        rejectionCause = "START_DELAY";
    else if (!isOverRewardInterstitialCooldown)
        rejectionCause = "REWARD_AD_COOLDOWN";
    else if (!isOverInterstitialGlobalCooldown)
        rejectionCause = "GLOBAL_COOLDOWN";
    else
        rejectionCause.reset();
    Log(std::string("isOverInterstitialGlobalCooldown ") + Flag(isOverInterstitialGlobalCooldown) +
        ", isOverStartDelay " + Flag(isOverStartDelay) + ", isOverRewardInterstitialCooldown " +
        Flag(isOverRewardInterstitialCooldown));
    return isOverStartDelay && isOverRewardInterstitialCooldown && (isConsecutiveAd || isOverInterstitialGlobalCooldown);
}

// The gates run in a fixed order: provider no-fill, start-up and shared cool-downs, the location's
// switch, then the location's own cool-down. The first refusal ends the check, so a disabled
// location can still report GLOBAL_COOLDOWN. The unnamed revenue parameter has no effect under
// these rules.
bool FixedAdsCoolDownSystem::CheckIntLocationAndCoolDown(const std::string& location, bool& canShowAdBreakPopup,
                                                         std::optional<std::string>& rejectionCause,
                                                         bool isConsecutiveAd, double, bool isProviderNoFill,
                                                         bool skipCooldown) {
    canShowAdBreakPopup = false;
    rejectionCause.reset();
    const int64_t now = NowMs();
    // This stands before the skipCooldown tests, so skipping cool-downs does not lift the no-fill
    // wait.
    if (isProviderNoFill && !IsOver(m_timeSinceLastInterstitial, now, GetXPromoNoFillCooldown())) {
        rejectionCause = "XPROMO_NO_FILL_COOLDOWN";
        return false;
    }
    std::shared_ptr<const VLGameSettings::Ads> ads = AdsSection();
    const auto interstitials = ads ? ads->Interstitials() : nullptr;
    const auto locations = interstitials ? interstitials->Locations() : nullptr;
    if (locations && !locations->empty()) {
        if (!skipCooldown && !IsIntCoolDownOver(isConsecutiveAd, rejectionCause)) return false;
        for (const auto& entry : *locations) {
            if (!entry || entry->Location() != location) continue;
            Log("Interstitial found location " + location + ", can show = " + Flag(entry->CanShow()));
            if (!entry->CanShow()) {
                rejectionCause = "LOCATION_DISABLED";
                return false;
            }
            // Set before the location cool-down is tested, so it can be true although the answer
            // is no.
            canShowAdBreakPopup = entry->EnableAdBreakPopup();
            auto last = m_timeSinceLastInterstitialAtLocation.find(location);
            // A location without a stamp has no recorded ad in this run, so there is nothing to
            // wait for. The reset clears the GLOBAL_COOLDOWN that a consecutive ad may have
            // brought along.
            if (skipCooldown || last == m_timeSinceLastInterstitialAtLocation.end()) {
                rejectionCause.reset();
                return true;
            }
            const bool over = now - last->second > entry->Cooldown();
            if (over)
                rejectionCause.reset();
            else
                rejectionCause = "LOCATION_COOLDOWN";
            return over;
        }
    }
    // Reached when settings are missing, when the list is empty and when no entry has this name,
    // so all three give the same cause.
    rejectionCause = "LOCATION_NOT_FOUND";
    Debugger::Error("No interstitial ad locations set in game settings");
    return false;
}

// ------------------------------------------------------- metric-adaptive rules

MetricAdaptiveAdsCoolDownSystem::MetricAdaptiveAdsCoolDownSystem() {
    m_token = AdEvents::OnMediatorRevenuePaidEvent.Subscribe(
        [](const CoreMediatorImpressionData& data) { SetIntImpressionsDataToBucket(data); });
}

MetricAdaptiveAdsCoolDownSystem::~MetricAdaptiveAdsCoolDownSystem() { Dispose(); }

void MetricAdaptiveAdsCoolDownSystem::Dispose() {
    AdEvents::OnMediatorRevenuePaidEvent.Unsubscribe(m_token);
    m_token = 0;
}

std::shared_ptr<const VLGameSettings::AdsInterstitialLocation> MetricAdaptiveAdsCoolDownSystem::GetInterstitialLocation(
    const std::string& location) {
    std::shared_ptr<const VLGameSettings::Ads> ads = AdsSection();
    const auto interstitials = ads ? ads->Interstitials() : nullptr;
    const auto locations = interstitials ? interstitials->Locations() : nullptr;
    if (!locations) return nullptr;
    for (const auto& entry : *locations) {
        if (!entry || entry->Location() != location) continue;
        Log("CheckIntLocationAndCoolDown - Location found: " + location + ", can show : " + Flag(entry->CanShow()));
        return entry;
    }
    return nullptr;
}

// Unlike the fixed rules, this is not a pure query: each call that passes the location tests
// without skipCooldown raises the counter, even when the answer is no. Asking twice for one
// opportunity therefore moves on to the next threshold. The unnamed consecutive flag has no
// effect.
bool MetricAdaptiveAdsCoolDownSystem::CheckIntLocationAndCoolDown(const std::string& location,
                                                                  bool& canShowAdBreakPopup,
                                                                  std::optional<std::string>& rejectionCause, bool,
                                                                  double impressionRevenue, bool isProviderNoFill,
                                                                  bool skipCooldown) {
    rejectionCause.reset();
    canShowAdBreakPopup = false;
    std::shared_ptr<const VLGameSettings::AdsInterstitialLocation> entry = GetInterstitialLocation(location);
    if (!entry) {
        Debugger::Error("No interstitial ad locations set in game settings");
        rejectionCause = "LOCATION_NOT_FOUND";
        return false;
    }
    if (!entry->CanShow()) {
        rejectionCause = "LOCATION_DISABLED";
        return false;
    }
    canShowAdBreakPopup = entry->EnableAdBreakPopup();
    if (skipCooldown) return true;
    ++m_numIntLocationsReached;
    Log("CheckIntLocationAndCoolDown - interstitial locations reached : " + std::to_string(m_numIntLocationsReached));
    std::shared_ptr<const VLGameSettings::Ads> ads = AdsSection();
    if (!ads || !ads->PlayerAdScore()) {
        rejectionCause = "PLAYER_AD_SCORE_SETTINGS_MISSING";
        return false;
    }
    const double score = PlayerAdScoreCalculator::CalculatePlayerAdScore(*ads->PlayerAdScore(), impressionRevenue);
    const bool passed = IsPlayerAdScoreAboveThreshold(score, entry->ImpressionsThreshold(),
                                                      entry->NoFillImpressionsThreshold(),
                                                      ads->PlayerAdScore()->NoFillThresholdScaleFactor(),
                                                      isProviderNoFill, location);
    if (!passed) rejectionCause = "PAS_VALUE_IS_SMALLER";
    return passed;
}

bool MetricAdaptiveAdsCoolDownSystem::IsPlayerAdScoreAboveThreshold(
    double playerAdScore, const VLGameSettings::List<float>& impressionsThreshold,
    const VLGameSettings::List<float>& noFillImpressionsThreshold, float noFillThresholdScaleFactor,
    bool isProviderNoFill, const std::string& adLocation) {
    // The counter is one-based, and the floor of one keeps the index valid when this public method
    // is called before any location was counted. With thresholds 0.25, 0.5 and 0.75 the second
    // opportunity needs 0.5, and the third and all later ones 0.75.
    const size_t n = static_cast<size_t>(std::max(1, m_numIntLocationsReached));
    auto pick = [n](const std::vector<float>& list) { return list[std::min(n, list.size()) - 1]; };
    const bool hasRegular = impressionsThreshold && !impressionsThreshold->empty();
    const bool hasNoFill = noFillImpressionsThreshold && !noFillImpressionsThreshold->empty();
    std::optional<float> threshold;
    // With a fill only the regular list counts. Without one the no-fill list comes first, and the
    // scaled regular one stands in for it: a regular threshold of 0.8 with a factor of 0.5 asks
    // for 0.4.
    if (!isProviderNoFill) {
        if (hasRegular) threshold = pick(*impressionsThreshold);
    } else if (hasNoFill) {
        threshold = pick(*noFillImpressionsThreshold);
    } else if (hasRegular) {
        threshold = pick(*impressionsThreshold) * noFillThresholdScaleFactor;
    }
    if (!threshold) {
        // Nothing to reach: no list is set for this case.
        Log("CheckIntLocationAndCoolDown - no threshold set for " + adLocation);
        return false;
    }
    Log(std::string("CheckIntLocationAndCoolDown - is provider no fill ? : ") + Flag(isProviderNoFill) + ", " +
        "player ad score : " + Num(playerAdScore) + ", threshold : " + Num(*threshold) + ", ");
    if (ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics()) {
        VLAnalytics::Analytics::AdInterstitialOpportunitySchema schema(adLocation, playerAdScore,
                                                                      static_cast<double>(*threshold));
        analytics->AddEvent(schema);
    }
    return playerAdScore >= static_cast<double>(*threshold);
}

void MetricAdaptiveAdsCoolDownSystem::SetIntImpressionsDataToBucket(const CoreMediatorImpressionData& impressionData) {
    if (!impressionData.AdFormat || *impressionData.AdFormat != AdFormat::INTERSTITIAL) return;
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    if (!core) return;
    // An impression without revenue still counts, which lowers the average: 0.04 from one
    // impression and nothing from a second give 0.02.
    core->SetInt(BucketAds::TOTAL_INT_IMPRESSIONS_WATCHED, core->GetInt(BucketAds::TOTAL_INT_IMPRESSIONS_WATCHED, 0) + 1);
    core->SetFloat(BucketAds::TOTAL_INT_IMPRESSIONS_REVENUE,
                   core->GetFloat(BucketAds::TOTAL_INT_IMPRESSIONS_REVENUE, 0.0f) +
                       static_cast<float>(impressionData.Revenue.value_or(0.0)));
}

// -------------------------------------------------------------- the ad score

double PlayerAdScoreCalculator::CalculatePlayerAdScore(const VLGameSettings::AdsPlayerAdScore& settings,
                                                       double impressionRevenue) {
    // The score is a weighted mean of the metric ratios, so the weights need not add up to one.
    // Ratios of 0.9 and 0.6 with weights 2 and 1 give 0.6 + 0.2 = 0.8. The sum of weights has to
    // be complete before the first share can be taken, hence two passes.
    const auto coefficients = settings.Coefficients();
    if (!coefficients) return 0.0;
    double weightsSum = 0.0;
    for (const auto& c : *coefficients)
        if (c) weightsSum += static_cast<double>(c->Weight());
    double score = 0.0;
    for (const auto& c : *coefficients)
        if (c) score += CalculateMetricAdScore(*c, weightsSum, impressionRevenue, settings.MaxAdTimeCompensationMs());
    return score;
}

double PlayerAdScoreCalculator::CalculateMetricAdScore(const VLGameSettings::AdsScoreCoeficient& coefficient,
                                                       double weightsSum, double impressionRevenue,
                                                       int64_t maxAdTimeCompensation) {
    const double ratio = CalculateMetricRatio(coefficient, maxAdTimeCompensation, impressionRevenue);
    // Weights that add up to nothing give no share to any metric.
    const double share = weightsSum > 0.0 ? static_cast<double>(coefficient.Weight()) / weightsSum : 0.0;
    // Each part is rounded to hundredths before the sum, so three equal weights at ratio 1 give
    // 0.33 each and 0.99 together.
    const double score = std::round(ratio * share * 100.0) / 100.0;
    Log("CalculatePlayerAdScore - Metric: " + coefficient.Metric().value_or("") + ", ratio: " + Num(ratio) +
        ", score: " + Num(score));
    return score;
}

double PlayerAdScoreCalculator::CalculateMetricRatio(const VLGameSettings::AdsScoreCoeficient& coefficient,
                                                     int64_t maxAdTimeCompensation, double impressionRevenue) {
    std::string metric = coefficient.Metric().value_or("");
    std::transform(metric.begin(), metric.end(), metric.begin(), [](unsigned char ch) { return std::toupper(ch); });
    if (metric == "APR") return CalculateAdPlayRatio(coefficient.TimeInterval(), maxAdTimeCompensation);
    if (metric == "RAPR") return CalculateRewardAdPlayRatio(coefficient.TimeInterval());
    if (metric == "LARV")
        return CalculateLoadedAdRelativeValueRatio(impressionRevenue, static_cast<double>(coefficient.RelativeWeight()));
    // An unknown metric gives 0 while its weight stays in weightsSum, so it pulls the score down
    // rather than dropping out.
    return 0.0;
}

// Adds up the parts of matching events that fall inside the window. For a window of 100 to 200, an
// event from 80 to 120 gives 20 and one from 190 to 250 gives 10. Events are summed one by one, so
// overlapping ones of the same type count twice.
int64_t PlayerAdScoreCalculator::GetEventTotalDuration(const std::vector<TimeEvent>& eventsTimeline,
                                                       TimeEventType evenType, int64_t windowStartTime,
                                                       int64_t windowEndTime) {
    int64_t total = 0;
    for (auto it = eventsTimeline.rbegin(); it != eventsTimeline.rend(); ++it) {
        // Walking from the newest, the first event that ended before the window stops the search.
        // This needs a timeline ordered by finish time; otherwise events further back would be
        // missed.
        if (it->finishTime < windowStartTime) break;
        if (it->startTime > windowEndTime || it->type != evenType) continue;
        total += std::min(it->finishTime, windowEndTime) - std::max(it->startTime, windowStartTime);
    }
    return total;
}

namespace {

// Borrows the timeline from the statistics manager or from a static empty list, so use it within
// one calculation and do not store it. All times are milliseconds.
struct Window {
    int64_t now = 0;
    int64_t pause = 0;
    int64_t start = 0;  // widened by the pauses
    int64_t session = 0;
    const std::vector<TimeEvent>* timeline = nullptr;
};

// The session timeline is kept in device time, so the window is too.
Window MakeWindow(int64_t windowLength) {
    static const std::vector<TimeEvent> kEmpty;
    Window w;
    ZUDiru::Stats::UseStatsManager* stats = UseStats();
    w.timeline = stats ? &stats->GetEventsTimeline() : &kEmpty;
    w.session = stats ? stats->GetTotalSessionDuration() : 0;
    w.now = engine::Time::EpochMilliseconds();
    const int64_t start = w.now - windowLength;
    // Pauses are measured in the plain window first, and the start moves back by that much. A
    // window of 600000 with 120000 of pause reaches 720000 back; pauses inside the added stretch
    // do not widen it again.
    w.pause = PlayerAdScoreCalculator::GetEventTotalDuration(*w.timeline, TimeEventType::PAUSE, start, w.now);
    w.start = start - w.pause;
    return w;
}

std::string Secs(int64_t ms) { return std::to_string(ms / 1000); }

}  // namespace

// Gives the share of the window free of interstitials. A session shorter than the window is topped
// up with assumed ad time, which keeps the ratio low at the start. For a 600 s window, a 200 s
// session, a 120 s limit and 20 s of interstitials, compensation is 120 s, length is 320 s and the
// result is 1 - 140 / 320 = 0.5625. At a session of zero, compensation equals length and the
// result is 0. From a 600 s session on there is no compensation.
double PlayerAdScoreCalculator::CalculateAdPlayRatio(int64_t windowLength, int64_t maxAdTimeCompensation) {
    const Window w = MakeWindow(windowLength);
    const int64_t ints = GetEventTotalDuration(*w.timeline, TimeEventType::INTERSTITIAL, w.start, w.now);
    const int64_t compensation =
        w.session < windowLength ? std::min(windowLength - w.session, maxAdTimeCompensation) : 0;
    const int64_t totalAdsDuration = ints + compensation;
    const int64_t length = std::min(windowLength, w.session + maxAdTimeCompensation);
    if (length <= 0) {
        Log("CalculatePlayerAdScore - window length: 0s, APR: 0");
        return 0.0;
    }
    const double ratio = static_cast<double>(totalAdsDuration) / static_cast<double>(length);
    Log("CalculatePlayerAdScore - APR: interval: " + Secs(length) + "s, pause: " + Secs(w.pause) +
        "s,  window: " + Secs(windowLength + w.pause) + "s, ints: " + Secs(ints) +
        "s, ad time compensation: " + Secs(compensation) + "s,totalAdsDuration: " + Secs(totalAdsDuration) +
        "s, totalAdsDuration/windowLength: " + Num(ratio));
    // The window reaches back over pauses while length does not, so ad time can exceed length; the
    // floor keeps the result from going negative.
    return std::max(1.0 - ratio, 0.0);
}

double PlayerAdScoreCalculator::CalculateRewardAdPlayRatio(int64_t windowLength) {
    const Window w = MakeWindow(windowLength);
    const int64_t rvs = GetEventTotalDuration(*w.timeline, TimeEventType::REWARD, w.start, w.now);
    // No compensation here, so a short session is measured by itself: 30 s of rewarded ads in a
    // 300 s session give 0.9 even with a 600 s window. A session of zero leaves nothing to divide
    // by and gives 0.
    const int64_t length = std::min(windowLength, w.session);
    if (length <= 0) {
        Log("CalculatePlayerAdScore - window length: 0s, RAPR: 0");
        return 0.0;
    }
    Log("CalculatePlayerAdScore - RAPR: interval: " + Secs(length) + "s, pause: " + Secs(w.pause) +
        "s,  window: " + Secs(windowLength + w.pause) + "s, rvs: " + Secs(rvs) + "s");
    return std::max(1.0 - static_cast<double>(rvs) / static_cast<double>(length), 0.0);
}

double PlayerAdScoreCalculator::CalculateLoadedAdRelativeValueRatio(double impressionRevenue, double relativeWeight) {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    const int32_t count = core ? core->GetInt(BucketAds::TOTAL_INT_IMPRESSIONS_WATCHED, 0) : 0;
    const float revenue = core ? core->GetFloat(BucketAds::TOTAL_INT_IMPRESSIONS_REVENUE, 0.0f) : 0.0f;
    if (count <= 0) return 1.0;
    const float average = revenue / static_cast<float>(count);
    Log("CalculatePlayerAdScore - LARV: total int impressions watched: " + std::to_string(count) +
        ", total int impressions revenue: " + Num(revenue) + ", ad bid: " + Num(impressionRevenue) +
        ", average ad revenue: " + Num(average) + ",  relative weight: " + Num(relativeWeight));
    // Impressions that paid nothing give no average to compare with: the waiting ad counts in full.
    if (!(average > 0.0f)) return 1.0;
    // An average of 0.02 and a waiting ad of 0.01 give 0.5 at a relative weight of 1. A better ad
    // is capped at 1, so it cannot make up for the other metrics.
    return std::min(impressionRevenue / static_cast<double>(average) * relativeWeight, 1.0);
}

// ------------------------------------------------------------------ manager

AdsCoolDownManager::AdsCoolDownManager()
    : m_fixedAdsCoolDownSystem(std::make_unique<FixedAdsCoolDownSystem>()),
      m_metricAdaptiveAdsCoolDownSystem(std::make_unique<MetricAdaptiveAdsCoolDownSystem>()) {
    // Both rule sets are listening by now, so whichever wins later has its own record of the
    // events since. This first choice also sets m_coolDownSystem before any check can arrive.
    SelectBakedCoolDownSystem();
    ZUDiru::Umbrella::GameSettingsAccess* access = ZUDiru::Umbrella::GameSettings();
    if (access && access->HasRemoteSettings())
        SelectLiveCooldownSystem();
    else
        m_settingsToken = VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Subscribe(
            [this] { SelectLiveCooldownSystem(); });
}

AdsCoolDownManager::~AdsCoolDownManager() {
    VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Unsubscribe(m_settingsToken);
}

// Both systems stay subscribed after this provisional choice, as the live settings may still pick
// the other. Missing settings select the fixed rules.
void AdsCoolDownManager::SelectBakedCoolDownSystem() {
    std::shared_ptr<const VLGameSettings::Ads> ads = AdsSection();
    if (ads && ads->EnableMetricAdaptiveAdSystem())
        m_coolDownSystem = m_metricAdaptiveAdsCoolDownSystem.get();
    else
        m_coolDownSystem = m_fixedAdsCoolDownSystem.get();
}

// Makes the final choice. Disposing of the loser ends its event handling, so with the fixed rules
// in force revenue events no longer feed the impression totals. Fixed() and MetricAdaptive() still
// return the loser, with the state it had then.
void AdsCoolDownManager::SelectLiveCooldownSystem() {
    std::shared_ptr<const VLGameSettings::Ads> ads = AdsSection();
    if (ads && ads->EnableMetricAdaptiveAdSystem()) {
        m_coolDownSystem = m_metricAdaptiveAdsCoolDownSystem.get();
        m_fixedAdsCoolDownSystem->Dispose();
    } else {
        m_coolDownSystem = m_fixedAdsCoolDownSystem.get();
        m_metricAdaptiveAdsCoolDownSystem->Dispose();
    }
    // Later updates must not switch again, because the other system has stopped listening and its
    // stamps or totals would be stale.
    VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Unsubscribe(m_settingsToken);
    m_settingsToken = 0;
}

bool AdsCoolDownManager::CanShowInterstitialAtLocation(const std::string& location, bool isConsecutiveAd,
                                                       std::optional<std::string>& rejectionCause,
                                                       bool& canShowAdBreakPopup, double impressionRevenue,
                                                       bool isProviderNoFill, bool skipCoolDown) {
    return m_coolDownSystem->CheckIntLocationAndCoolDown(location, canShowAdBreakPopup, rejectionCause,
                                                         isConsecutiveAd, impressionRevenue, isProviderNoFill,
                                                         skipCoolDown);
}

}  // namespace VLAds::Ads
