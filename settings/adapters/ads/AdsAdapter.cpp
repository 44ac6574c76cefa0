/*
 * Copies the Ads model into a section, giving each sub-model its own nested adapter and lifting
 * the values of the General part straight onto the ads section.
 */
#include "settings/adapters/ads/AdsAdapter.h"

#include "settings/adapters/ads/AdsBreakPopupAdapter.h"
#include "settings/adapters/ads/AdsInterstitialAdapter.h"
#include "settings/adapters/ads/AdsPlayerAdScoreAdapter.h"
#include "settings/adapters/ads/AdsRewardAdsAdapter.h"
#include "settings/adapters/mediation/AdsPlacementProviderWaterfallAdapter.h"
#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AdsAdapter::AdsAdapter(const std::shared_ptr<const Model>& model) {
    // Leaves the nested sections null, whereas a present model with a missing sub-model still gets
    // a section with defaults; readers must allow for both cases.
    if (!model) return;
    SetInterstitials(Adapt<AdsInterstitialAdapter>(model->Insterstitials()));
    SetRewardAds(Adapt<AdsRewardAdsAdapter>(model->RewardAds()));
    SetBreakPopup(Adapt<AdsBreakPopupAdapter>(model->BreakPopupSettings()));
    SetPlacementProviderWaterfall(Adapt<AdsPlacementProviderWaterfallAdapter>(model->PlacementProvideWaterfall()));
    SetPlayerAdScore(Adapt<AdsPlayerAdScoreAdapter>(model->PlayerAdScore()));
    // General can be missing on its own; the nested sections are then already set and only these
    // three values keep their defaults.
    if (auto general = model->General()) {
        SetEnableMetricAdaptiveAdSystem(general->EnableMetricAdaptativeSystem());
        SetMediatorJsonMaxCount(general->MediatorJsonMaxCount());
        SetShiftBannerCloseButtonPosition(general->ShiftBannerCloseButtonPosition());
    }
}

}  // namespace VLGameSettings
