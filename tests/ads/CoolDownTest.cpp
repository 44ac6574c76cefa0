/*
 * Asks the interstitial rules whether an ad may be shown and checks the score arithmetic behind
 * them, without putting an ad on screen. A typical test fills an AdsTreeSpec, boots the ads system
 * from it, queries the cool-down manager about a location and reads back the verdict with its
 * cause. Impressions are simulated by sending ad events or writing saved values, and time moves
 * through Step. Spec delays are in milliseconds, while Step takes seconds. In the metric-adaptive
 * test a check also changes state, because it advances the counter that picks the threshold, so
 * the order of calls matters there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ads/cooldown/AdsCoolDownSystems.h"
#include "ads/systems/AdSystemInterstitials.h"
#include "core/ads/AdEvents.h"
#include "core/ads/CoreMediatorImpressionData.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/save/buckets/services/BucketAds.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/stats/TimeEvent.h"
#include "tests/ads/support/AdsTestKit.h"

namespace {

using adstest::AdsTest;
using adstest::AdsTreeSpec;
using VLAds::Ads::AdsCoolDownManager;
using VLAds::Ads::PlayerAdScoreCalculator;

class CoolDownTest : public AdsTest {
protected:
    // Reaches the rules through the booted manager, so a test calls BootAds first.
    VLAds::Ads::AdsCoolDownManager& Rules() { return *Manager()->Interstitials()->CoolDownManager(); }
    // The switches come in a different order from the real call: here noFill stands before
    // consecutive, there it comes after. Check("shop", cause, true, false, true) therefore means
    // no fill, not consecutive, cool-downs skipped. The ad-break result is dropped.
    bool Check(const std::string& location, std::optional<std::string>& cause, bool noFill = false,
               bool consecutive = false, bool skip = false) {
        bool adBreak = false;
        return Rules().CanShowInterstitialAtLocation(location, consecutive, cause, adBreak, 0.0, noFill, skip);
    }
};

TEST_F(CoolDownTest, FirstBootWaitsForTheLongerStartDelay) {
    AdsTreeSpec spec;
    spec.startDelay = 30000;
    spec.startDelayFirst = 60000;
    BootAds(spec);
    ASSERT_FALSE(Rules().UsesMetricAdaptiveSystem());
    // After 45 s the 30 s delay has passed and the 60 s one has not, so a refusal here can only
    // come from the longer. The next step brings the total to 61 s.
    Step(45.0, 0.25);
    std::optional<std::string> cause;
    EXPECT_FALSE(Check("level_end", cause));
    EXPECT_EQ(cause, std::optional<std::string>("START_DELAY"));
    Step(16.0, 0.25);
    EXPECT_TRUE(Check("level_end", cause));
    // The variable still held START_DELAY from the check before, so a passing check has to clear
    // it.
    EXPECT_FALSE(cause);
}

TEST_F(CoolDownTest, AConsecutiveAdWaivesOnlyTheGlobalCoolDown) {
    AdsTreeSpec spec;
    spec.globalCooldown = 60000;
    spec.locations = {{"level_end"}, {"shop"}, {"off"}};
    spec.locations[0].cooldown = 90000;
    spec.locations[2].canShow = false;
    BootAds(spec);
    // The event alone starts both cool-downs: the global one of 60 s and the 90 s one of
    // level_end. Two seconds later both are still running.
    VLAds::Ads::AdEvents::SendInterstitialAdShownEvent("level_end");
    Step(2.0);
    std::optional<std::string> cause;
    // No ad was shown at shop, so only the global wait refuses it, and the consecutive flag lifts
    // that. level_end stays refused with the same flag because its own wait remains in force.
    EXPECT_FALSE(Check("shop", cause));
    EXPECT_EQ(cause, std::optional<std::string>("GLOBAL_COOLDOWN"));
    EXPECT_TRUE(Check("shop", cause, false, true));
    EXPECT_FALSE(Check("level_end", cause, false, true));
    EXPECT_EQ(cause, std::optional<std::string>("LOCATION_COOLDOWN"));
    // Skipping the cool-downs still honours a disabled location and the no-fill wait.
    EXPECT_FALSE(Check("off", cause, false, false, true));
    EXPECT_EQ(cause, std::optional<std::string>("LOCATION_DISABLED"));
    EXPECT_FALSE(Check("shop", cause, true, false, true));
    EXPECT_EQ(cause, std::optional<std::string>("XPROMO_NO_FILL_COOLDOWN"));
    // Location names are compared with their case, and an unknown name is refused even when the
    // cool-downs are skipped.
    EXPECT_FALSE(Check("Level_End", cause, false, false, true));
    EXPECT_EQ(cause, std::optional<std::string>("LOCATION_NOT_FOUND"));
}

// The threshold depends on how many checks have been made so far, while a direct call of
// IsPlayerAdScoreAboveThreshold only reads that counter. The test can therefore probe the current
// threshold from both sides between checks: the four checks on level_end meet 0.2, 0.4, 0.6 and
// 0.6 again.
TEST_F(CoolDownTest, ThresholdsRiseWithTheLocationsReachedAndAnEmptyListRefuses) {
    AdsTreeSpec spec;
    spec.metricAdaptive = true;
    spec.withPlayerAdScore = true;
    spec.noFillScale = 1.5f;
    spec.locations = {{"level_end"}, {"empty"}};
    spec.locations[0].thresholds = {0.2f, 0.4f, 0.6f};
    BootAds(spec);
    ASSERT_TRUE(Rules().UsesMetricAdaptiveSystem());
    auto& metric = Rules().MetricAdaptive();
    // Repeats the values given to level_end, because the direct calls take the list as an argument
    // instead of looking up a location.
    const VLGameSettings::List<float> thresholds = VLGameSettings::MakeList(std::vector<float>{0.2f, 0.4f, 0.6f});
    std::optional<std::string> cause;
    // No coefficients: the score is 0; a threshold of 0 would pass, these do not.
    EXPECT_FALSE(Check("level_end", cause));
    EXPECT_EQ(cause, std::optional<std::string>("PAS_VALUE_IS_SMALLER"));
    // The one check so far was refused and still sent its event, so an opportunity is recorded
    // whether or not an ad may follow.
    auto opportunities = journal->Named("ad_interstitial_opportunity");
    ASSERT_EQ(opportunities.size(), 1u);
    // The n-th check compares with the n-th value, then the last one.
    EXPECT_TRUE(metric.IsPlayerAdScoreAboveThreshold(0.21, thresholds, nullptr, 1.5f, false, "x"));  // 1st: 0.2
    EXPECT_FALSE(Check("level_end", cause));  // 2nd check: 0.4
    // The counter stands at 2, so the plain threshold is 0.4 and 0.39 falls short. With the fifth
    // argument true, the scale of 1.5 raises it to 0.6, which 0.59 misses and 0.61 passes.
    EXPECT_FALSE(metric.IsPlayerAdScoreAboveThreshold(0.39, thresholds, nullptr, 1.5f, false, "x"));
    EXPECT_FALSE(metric.IsPlayerAdScoreAboveThreshold(0.59, thresholds, nullptr, 1.5f, true, "x"));  // 0.4 x 1.5
    EXPECT_TRUE(metric.IsPlayerAdScoreAboveThreshold(0.61, thresholds, nullptr, 1.5f, true, "x"));
    EXPECT_FALSE(Check("level_end", cause));
    EXPECT_FALSE(Check("level_end", cause));  // 4th: still the last value
    EXPECT_TRUE(metric.IsPlayerAdScoreAboveThreshold(0.61, thresholds, nullptr, 1.5f, false, "x"));
    EXPECT_FALSE(metric.IsPlayerAdScoreAboveThreshold(0.59, thresholds, nullptr, 1.5f, false, "x"));
    // Four checks and six direct calls were made by now; a count of 4 shows that the direct calls
    // do not advance it.
    EXPECT_EQ(metric.NumIntLocationsReached(), 4);
    // An empty list has no threshold to reach: refused, never read out of range.
    EXPECT_FALSE(Check("empty", cause));
    EXPECT_EQ(cause, std::optional<std::string>("PAS_VALUE_IS_SMALLER"));
    EXPECT_FALSE(metric.IsPlayerAdScoreAboveThreshold(1.0, VLGameSettings::MakeList(std::vector<float>{}), nullptr,
                                                      1.5f, true, "x"));
}

// The ratio sets the loaded ad's value against the average revenue of the saved interstitial
// impressions, so a count or a sum of zero needs an answer of its own. In both cases that answer
// is 1.0 here.
TEST_F(CoolDownTest, TheScoreRoundsEachMetricAndNeverDividesByZero) {
    AdsTreeSpec spec;
    spec.metricAdaptive = true;
    spec.withPlayerAdScore = true;
    BootAds(spec);
    auto* core = ZUDiru::Umbrella::Core();
    // No impression saved yet: the loaded ad's value counts in full.
    EXPECT_DOUBLE_EQ(PlayerAdScoreCalculator::CalculateLoadedAdRelativeValueRatio(0.5, 1.0), 1.0);
    // Impressions that paid nothing: no average to divide by.
    core->SetInt(ZUDiru::SaveData::BucketAds::TOTAL_INT_IMPRESSIONS_WATCHED, 3);
    core->SetFloat(ZUDiru::SaveData::BucketAds::TOTAL_INT_IMPRESSIONS_REVENUE, 0.0f);
    const double r = PlayerAdScoreCalculator::CalculateLoadedAdRelativeValueRatio(0.5, 1.0);
    EXPECT_TRUE(std::isfinite(r));
    EXPECT_DOUBLE_EQ(r, 1.0);
    // A paid interstitial impression counts; others do not.
    VLAds::Ads::AdEvents::SendMediatorRevenuePaidEvent(VLAds::Ads::CoreMediatorImpressionData(
        "id", VLAds::Ads::AdFormat::INTERSTITIAL, "interstitial", "INTER", 0.6, "", "MAX", "n", "", ""));
    // If the banner were counted too, the saved sum would be 9.6 over 5 impressions instead of 0.6
    // over 4.
    VLAds::Ads::AdEvents::SendMediatorRevenuePaidEvent(VLAds::Ads::CoreMediatorImpressionData(
        "id", VLAds::Ads::AdFormat::BANNER, "banner", "BANNER", 9.0, "", "MAX", "n", "", ""));
    // The count rises from the 3 saved above to 4, and 0.6 / 4 gives the average of 0.15 used
    // next.
    EXPECT_EQ(core->GetInt(ZUDiru::SaveData::BucketAds::TOTAL_INT_IMPRESSIONS_WATCHED, 0), 4);
    EXPECT_FLOAT_EQ(core->GetFloat(ZUDiru::SaveData::BucketAds::TOTAL_INT_IMPRESSIONS_REVENUE, 0.0f), 0.6f);
    // average 0.15: a 0.075 bid at relative weight 1 is worth half
    EXPECT_NEAR(PlayerAdScoreCalculator::CalculateLoadedAdRelativeValueRatio(0.075, 1.0), 0.5, 1e-6);

    // Weights that sum to nothing give a score of 0, not a NaN.
    auto zero = VLGameSettings::MakeSnapshot<VLGameSettings::StoredAdsPlayerAdScore>(
        [](VLGameSettings::StoredAdsPlayerAdScore& s) {
            // The only coefficient weighs 0, so the weighted sum and the sum of weights are both
            // 0, and a plain division would be 0 / 0.
            s.SetCoefficients(VLGameSettings::MakeList(std::vector<VLGameSettings::Section<VLGameSettings::AdsScoreCoeficient>>{
                VLGameSettings::MakeSnapshot<VLGameSettings::StoredAdsScoreCoeficient>(
                    [](VLGameSettings::StoredAdsScoreCoeficient& c) {
                        c.SetMetric("larv");
                        c.SetWeight(0.0f);
                        c.SetRelativeWeight(1.0f);
                    })}));
        });
    const double score = PlayerAdScoreCalculator::CalculatePlayerAdScore(*zero, 1.0);
    EXPECT_TRUE(std::isfinite(score));
    EXPECT_EQ(score, 0.0);
}

TEST_F(CoolDownTest, EventDurationsAreClippedToTheWindow) {
    using ZUDiru::Stats::TimeEvent;
    using ZUDiru::Stats::TimeEventType;
    const std::vector<TimeEvent> timeline = {
        {0, 1000, TimeEventType::INTERSTITIAL},
        {2000, 5000, TimeEventType::INTERSTITIAL},
        {5000, 6000, TimeEventType::REWARD},
        {7000, 12000, TimeEventType::INTERSTITIAL},
    };
    // The first event ends before the window opens and adds nothing. 2000 to 5000 is cut at the
    // front to 3000 to 5000, and 7000 to 12000 at the back to 7000 to 10000.
    EXPECT_EQ(PlayerAdScoreCalculator::GetEventTotalDuration(timeline, TimeEventType::INTERSTITIAL, 3000, 10000),
              2000 + 3000);
    // This window covers the whole timeline, so only the event type filters: the reward lasts 6000
    // - 5000 = 1000.
    EXPECT_EQ(PlayerAdScoreCalculator::GetEventTotalDuration(timeline, TimeEventType::REWARD, 0, 20000), 1000);
    EXPECT_EQ(PlayerAdScoreCalculator::GetEventTotalDuration({}, TimeEventType::PAUSE, 0, 20000), 0);
}

}  // namespace
