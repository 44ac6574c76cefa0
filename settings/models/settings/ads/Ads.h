/*
 * Gathers the ad configuration under one root record, from which the general, interstitial,
 * pop-up, mediator, rewarded-video and score models are reached. Some of these branch further, as
 * AdsInterstitial does to its locations and AdsPlayerAdScore to its metrics.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/ads/AdsBreakPopup.h"
#include "settings/models/settings/ads/AdsGeneral.h"
#include "settings/models/settings/ads/AdsInterstitial.h"
#include "settings/models/settings/ads/AdsPlacementProviderWaterfall.h"
#include "settings/models/settings/ads/AdsPlayerAdScore.h"
#include "settings/models/settings/ads/AdsRewardAds.h"

namespace Balancy::Models::Settings::Core {

// The Ref parts are found by id in the store that is current at the time of the lookup, so each
// can be null and can change after SetCurrent. The Held parts belong to this record.
#define BALANCY_MODELS_SETTINGS_CORE_ADS_FIELDS(X)                                                     \
    X(Ref, Balancy::Models::Settings::Core::AdsGeneral, General)                                       \
    X(Ref, Balancy::Models::Settings::Core::AdsInterstitial, Insterstitials)                           \
    X(Ref, Balancy::Models::Settings::Core::AdsBreakPopup, BreakPopupSettings)                         \
    X(Held, Balancy::Models::Settings::Core::AdsPlacementProviderWaterfall, PlacementProvideWaterfall) \
    X(Held, Balancy::Models::Settings::Core::AdsRewardAds, RewardAds)                                  \
    X(Held, Balancy::Models::Settings::Core::AdsPlayerAdScore, PlayerAdScore)

// The ads section.
class Ads : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.Ads", BALANCY_MODELS_SETTINGS_CORE_ADS_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
