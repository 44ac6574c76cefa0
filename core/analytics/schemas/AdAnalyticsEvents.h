/*
 * Declares one class per ad event, each taking its data through the constructor. Those based on
 * AdSchema describe a single ad or ad opportunity and can be extended afterwards with the
 * interaction, bid or provider through the inherited setters. Those based on ClosedSchema receive
 * everything declared here at construction. Events with many fields take a nested struct, whose
 * default values decide what is sent for a field the caller does not fill.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/analytics/schemas/AdSchema.h"
#include "core/analytics/schemas/ClosedSchema.h"

// Ad and cross-promotion analytics events.
namespace VLAnalytics::Analytics {

// "active_mediators": the ad providers in "very_long_string".
class ActiveMediatorsSchema : public ClosedSchema {
public:
    // Takes the list already joined into one text.
    explicit ActiveMediatorsSchema(const std::string& adProviders);
    ~ActiveMediatorsSchema() override;
};

// "ad_banner".
class AdBannerSchema : public AdSchema {
public:
    // Carries the mediator only; unlike the interstitial, it adds no location or stage status.
    explicit AdBannerSchema(const std::string& mediator);
    ~AdBannerSchema() override;
};

// "ad_native".
class AdNativeSchema : public AdSchema {
public:
    explicit AdNativeSchema(const std::string& mediator);
    ~AdNativeSchema() override;
};

// "ad_interstitial": mediator, location, stage status.
class AdInterstitialSchema : public AdSchema {
public:
    // Pass std::nullopt when there is no location; an empty string counts as a location and is
    // sent.
    AdInterstitialSchema(const std::string& mediator, const std::optional<std::string>& location);
    ~AdInterstitialSchema() override;
};

// "ad_reward": as the interstitial.
class AdRewardSchema : public AdSchema {
public:
    // Follows the same rule for a missing location as the interstitial.
    AdRewardSchema(const std::string& mediator, const std::optional<std::string>& location);
    ~AdRewardSchema() override;
};

// "ad_interstitial_opportunity": the ad-score cool-down's decision inputs.
class AdInterstitialOpportunitySchema : public AdSchema {
public:
    // The score goes out rounded to 3 decimals, halves away from zero.
    AdInterstitialOpportunitySchema(const std::optional<std::string>& location, double playerAdScore,
                                    double thresholdValue);
    ~AdInterstitialOpportunitySchema() override;
};

// "ad_impression_unified": one mediator impression report.
class AdImpressionUnifiedSchema : public ClosedSchema {
public:
    // Texts are sent when not empty; optional numbers when given.
    struct Impression {
        std::string type;
        std::string mediatorName;
        std::string adUnitId;
        std::string adUnitName;
        std::string adUnitFormat;
        std::string location;
        // Left unset, a number is omitted from the event; set to 0.0, it is sent as zero. Leave it
        // unset when the value is unknown.
        std::optional<double> bid;
        std::optional<double> competitorBestBid;
        std::string competitorBestMediatorName;
        std::string allCompetitorsAuctionResultJson;
        std::string networkName;
        std::string networkPlacementId;
        std::string adUniqueId;
        std::string creativeId;
        std::optional<int64_t> loadTimeMs;  // 2147483648 or more goes out as -1
        std::string abGroup;
        std::string segmentName;
        std::optional<double> lifetimeRevenue;
    };

    // Reads the struct only during construction, so the caller may reuse or discard it afterwards.
    explicit AdImpressionUnifiedSchema(const Impression& impression);
    ~AdImpressionUnifiedSchema() override;
};

// "no_fill".
class AdNoFillSchema : public ClosedSchema {
public:
    // Three texts of the same type in a row: swapped arguments still compile and would land under
    // the wrong parameters. Empty ones are left out.
    AdNoFillSchema(const std::string& adUnitFormat, const std::string& rejectionCauseSystem,
                   const std::string& rejectionCauseMediator);
    ~AdNoFillSchema() override;
};

// "ad_touches".
class AdTouchesSchema : public ClosedSchema {
public:
    // Empty texts are left out, but both indexes are always sent.
    AdTouchesSchema(const std::string& adId, const std::string& uniqueId, const std::string& adData,
                    int32_t stageIndex, int32_t partitionIndex);
    ~AdTouchesSchema() override;
};

// "hashed_ad_id".
class AdvertisingIDSchema : public ClosedSchema {
public:
    // Expects the id already hashed; it is sent unchanged.
    explicit AdvertisingIDSchema(const std::string& hashedAdvertisingId);
    ~AdvertisingIDSchema() override;
};

// "xpromo_impression".
class XPromoAdSchema : public ClosedSchema {
public:
    // Texts other than the ad set id are sent when not empty.
    struct Impression {
        std::string adType;
        std::string adUniqueId;
        std::string creativeId;
        std::string creativeTargetGameId;
        std::string campaignId;
        std::string campaignType;
        std::string campaignTenjinCampaignName;
        // This and the numbers and flags below have no unset state: the defaults are sent as real
        // values, so fill in each one that is known.
        int32_t campaignImpressionIndex = 0;
        int32_t impressionsCount = 0;
        float campaignProbability = 0.0f;
        float campaignLtv = 0.0f;
        float campaignBid = 0.0f;
        float campaignMinBid = 0.0f;
        float userLtv = 0.0f;
        bool noFill = false;
        bool simulated = false;
        double mediatorBid = 0.0;
        // Always sent, even when empty.
        std::string adSetId;
    };

    explicit XPromoAdSchema(const Impression& impression);
    ~XPromoAdSchema() override;
};

// "xpromo_stage_loaded".
class XPromoStageLoadedSchema : public ClosedSchema {
public:
    // Its texts are omitted when empty, except the ad set id. The load duration is always sent, so
    // 0 goes out if it is not filled.
    struct Stage {
        std::string adType;
        std::string adUniqueId;
        std::string creativeId;
        std::string creativeTargetGameId;
        std::string campaignId;
        std::string campaignType;
        std::string stageType;
        std::string stageUrl;
        int64_t loadDurationMs = 0;
        std::string adSetId;
    };

    // Copies from the struct while constructing and keeps no reference to it.
    explicit XPromoStageLoadedSchema(const Stage& stage);
    ~XPromoStageLoadedSchema() override;
};

}  // namespace VLAnalytics::Analytics
