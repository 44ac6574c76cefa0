/*
 * Builds the ad and cross-promotion events. Each constructor names its event and copies its
 * arguments into typed parameters, so a schema is filled as soon as it exists; those based on
 * AdSchema can take further details through its setters. Two ways of writing matter here:
 * SetIfNotEmpty leaves an empty text out, while a direct SetDictValue sends the value whatever it
 * is, including zero, false or an empty text. Changing one for the other changes which parameters
 * an event carries.
 */
#include "core/analytics/schemas/AdAnalyticsEvents.h"

#include <cmath>

#include "core/analytics/AnalyticsCommonParameters.h"

namespace VLAnalytics::Analytics {

namespace P = AnalyticParameterTypes;

ActiveMediatorsSchema::ActiveMediatorsSchema(const std::string& adProviders) {
    m_eventName = "active_mediators";
    // The providers go out as one text, exactly as the caller joined them.
    SetDictValue(P::VeryLongString, Value(adProviders));
}
ActiveMediatorsSchema::~ActiveMediatorsSchema() = default;

AdBannerSchema::AdBannerSchema(const std::string& mediator) {
    m_eventName = "ad_banner";
    // The mediator's name travels as the ad context, here and in the other ad events that report
    // one.
    SetDictValue(P::AppAdContext, Value(mediator));
}
AdBannerSchema::~AdBannerSchema() = default;

AdNativeSchema::AdNativeSchema(const std::string& mediator) {
    m_eventName = "ad_native";
    SetDictValue(P::AppAdContext, Value(mediator));
}
AdNativeSchema::~AdNativeSchema() = default;

AdInterstitialSchema::AdInterstitialSchema(const std::string& mediator, const std::optional<std::string>& location) {
    m_eventName = "ad_interstitial";
    SetDictValue(P::AppAdContext, Value(mediator));
    // Tests presence, not content: a missing location leaves the parameter out, but a location
    // that is given and empty is still sent.
    if (location) SetDictValue(P::AppAdLocation, Value(*location));
    SetStageStatus();
}
AdInterstitialSchema::~AdInterstitialSchema() = default;

// Fills the same parameters as the interstitial, so the event name is what tells the two apart.
AdRewardSchema::AdRewardSchema(const std::string& mediator, const std::optional<std::string>& location) {
    m_eventName = "ad_reward";
    SetDictValue(P::AppAdContext, Value(mediator));
    if (location) SetDictValue(P::AppAdLocation, Value(*location));
    SetStageStatus();
}
AdRewardSchema::~AdRewardSchema() = default;

// Only the score is rounded; the threshold goes out as given. A score of 0.4996 is sent as 0.5, so
// beside a threshold of 0.5 the event can show equality where the unrounded score was lower.
AdInterstitialOpportunitySchema::AdInterstitialOpportunitySchema(const std::optional<std::string>& location,
                                                                 double playerAdScore, double thresholdValue) {
    m_eventName = "ad_interstitial_opportunity";
    if (location) SetDictValue(P::AppAdLocation, Value(*location));
    // Three decimals, halves away from zero (std::round's rule).
    SetDictValue(P::AppAdPlayerScore, Value(std::round(playerAdScore * 1000.0) / 1000.0));
    SetDictValue(P::AppAdThresholdValue, Value(thresholdValue));
    // Level and stage are read while the schema is being built, so it has to be created at the
    // moment of the opportunity, not later.
    SetDictValue(P::GameLevelValue, Value(AnalyticsCommonParameters::CurrentLevel()));
    SetDictValue(P::GameStageValue, Value(AnalyticsCommonParameters::CurrentStage()));
}
AdInterstitialOpportunitySchema::~AdInterstitialOpportunitySchema() = default;

// Copies what the mediator reported and skips the gaps, so the set of parameters varies from one
// impression to the next. AppAdType holds the impression's own type here, whereas AdSchema's
// setters use the same parameter for the interaction.
AdImpressionUnifiedSchema::AdImpressionUnifiedSchema(const Impression& impression) {
    m_eventName = "ad_impression_unified";
    SetIfNotEmpty(P::AppAdType, impression.type);
    SetIfNotEmpty(P::AppAdContext, impression.mediatorName);
    SetIfNotEmpty(P::AppAdUnitID, impression.adUnitId);
    SetIfNotEmpty(P::AppAdUnitName, impression.adUnitName);
    SetIfNotEmpty(P::AppAdUnitFormat, impression.adUnitFormat);
    SetIfNotEmpty(P::AppAdLocation, impression.location);
    // A bid of 0.0 that was given is still sent, which keeps it distinct from a bid that is
    // unknown.
    if (impression.bid) SetDictValue(P::AppAdPublisherRevenue, Value(*impression.bid));
    if (impression.competitorBestBid) SetDictValue(P::AppAdCompetitorBestBid, Value(*impression.competitorBestBid));
    SetIfNotEmpty(P::AppAdCompetitorBestMediatorName, impression.competitorBestMediatorName);
    SetIfNotEmpty(P::AppAdAllCompetitorsAuctionResultJson, impression.allCompetitorsAuctionResultJson);
    SetIfNotEmpty(P::AppAdNetworkName, impression.networkName);
    SetIfNotEmpty(P::AppAdNetworkPlacementID, impression.networkPlacementId);
    SetIfNotEmpty(P::AppAdUniqueId, impression.adUniqueId);
    SetIfNotEmpty(P::AppCreativeID, impression.creativeId);
    if (impression.loadTimeMs) {
        // The backend column is 32-bit; a longer load time goes out as -1.
        constexpr int64_t kFirstOutOfRange = 2147483648LL;
        // 2147483647 is the largest signed 32-bit value and passes unchanged; 2147483648 becomes
        // -1. Only the upper end is checked.
        const int64_t loadTime = *impression.loadTimeMs >= kFirstOutOfRange ? -1 : *impression.loadTimeMs;
        SetDictValue(P::AppAdLoadTime, Value(loadTime));
    }
    SetIfNotEmpty(P::AppAdABGroup, impression.abGroup);
    SetIfNotEmpty(P::AppAdSegmentName, impression.segmentName);
    if (impression.lifetimeRevenue) SetDictValue(P::AppAdLifetimeRevenue, Value(*impression.lifetimeRevenue));
    SetStageStatus();
}
AdImpressionUnifiedSchema::~AdImpressionUnifiedSchema() = default;

// With all three texts empty the event still has its name but gets no parameters here.
AdNoFillSchema::AdNoFillSchema(const std::string& adUnitFormat, const std::string& rejectionCauseSystem,
                               const std::string& rejectionCauseMediator) {
    m_eventName = "no_fill";
    SetIfNotEmpty(P::AppAdUnitFormat, adUnitFormat);
    SetIfNotEmpty(P::AppAdRejectionCauseSystem, rejectionCauseSystem);
    SetIfNotEmpty(P::AppAdRejectionCauseMediator, rejectionCauseMediator);
}
AdNoFillSchema::~AdNoFillSchema() = default;

AdTouchesSchema::AdTouchesSchema(const std::string& adId, const std::string& uniqueId, const std::string& adData,
                                 int32_t stageIndex, int32_t partitionIndex) {
    m_eventName = "ad_touches";
    SetIfNotEmpty(P::AppAdID, adId);
    SetIfNotEmpty(P::AppAdUniqueId, uniqueId);
    SetIfNotEmpty(P::AppAdData, adData);
    // Both indexes are sent even when 0, so the first stage or partition is not mistaken for a
    // missing one.
    SetDictValue(P::AppAdStageIndex, Value(stageIndex));
    SetDictValue(P::AppAdPartitionIndex, Value(partitionIndex));
}
AdTouchesSchema::~AdTouchesSchema() = default;

AdvertisingIDSchema::AdvertisingIDSchema(const std::string& hashedAdvertisingId) {
    m_eventName = "hashed_ad_id";
    // No hashing happens here: the text is sent as it arrives, so the caller must pass the hashed
    // form and never the raw id.
    SetDictValue(P::GameAdvertiserID, Value(hashedAdvertisingId));
}
AdvertisingIDSchema::~AdvertisingIDSchema() = default;

// Identifying texts are dropped when empty, but the numbers and flags from here on are always
// written. A field the caller leaves alone therefore goes out as its default, 0 or false.
XPromoAdSchema::XPromoAdSchema(const Impression& impression) {
    m_eventName = "xpromo_impression";
    SetIfNotEmpty(P::AppAdType, impression.adType);
    SetIfNotEmpty(P::AppAdUniqueId, impression.adUniqueId);
    SetIfNotEmpty(P::AppCreativeID, impression.creativeId);
    SetIfNotEmpty(P::AppCreativeTargetGameID, impression.creativeTargetGameId);
    SetIfNotEmpty(P::AppCampaignID, impression.campaignId);
    SetIfNotEmpty(P::AppCampaignType, impression.campaignType);
    SetIfNotEmpty(P::AppCampaignTenjinCampaignName, impression.campaignTenjinCampaignName);
    SetDictValue(P::AppCampaignImpressionIndex, Value(impression.campaignImpressionIndex));
    SetDictValue(P::AppAdImpressionsCount, Value(impression.impressionsCount));
    SetDictValue(P::AppCampaignProbability, Value(impression.campaignProbability));
    SetDictValue(P::AppCampaignLtv, Value(impression.campaignLtv));
    SetDictValue(P::AppCampaignBid, Value(impression.campaignBid));
    SetDictValue(P::AppCampaignMinBid, Value(impression.campaignMinBid));
    SetDictValue(P::AppUserLtv, Value(impression.userLtv));
    SetDictValue(P::AppAdNoFill, Value(impression.noFill));
    SetDictValue(P::AppAdSimulation, Value(impression.simulated));
    SetDictValue(P::MediatorBid, Value(impression.mediatorBid));
    // Written directly, so the parameter is present even when the ad set id is empty.
    SetDictValue(P::XPromoAdSetId, Value(impression.adSetId));
}
XPromoAdSchema::~XPromoAdSchema() = default;

// Reports one loaded stage of a creative, using the same parameters as the impression event for
// the ad, creative and campaign, so the two can be matched on them.
XPromoStageLoadedSchema::XPromoStageLoadedSchema(const Stage& stage) {
    m_eventName = "xpromo_stage_loaded";
    SetIfNotEmpty(P::AppAdType, stage.adType);
    SetIfNotEmpty(P::AppAdUniqueId, stage.adUniqueId);
    SetIfNotEmpty(P::AppCreativeID, stage.creativeId);
    SetIfNotEmpty(P::AppCreativeTargetGameID, stage.creativeTargetGameId);
    SetIfNotEmpty(P::AppCampaignID, stage.campaignId);
    SetIfNotEmpty(P::AppCampaignType, stage.campaignType);
    SetIfNotEmpty(P::AppCreativeStageType, stage.stageType);
    SetIfNotEmpty(P::AppCreativeStageUrl, stage.stageUrl);
    SetDictValue(P::AppAdLoadTime, Value(stage.loadDurationMs));
    // Sent even when empty, as in the impression event.
    SetDictValue(P::XPromoAdSetId, Value(stage.adSetId));
}
XPromoStageLoadedSchema::~XPromoStageLoadedSchema() = default;

}  // namespace VLAnalytics::Analytics
