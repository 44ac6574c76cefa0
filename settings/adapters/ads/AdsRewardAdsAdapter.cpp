/*
 * Copies the rewarded-video cooldown and builds the nested blocker section.
 */
#include "settings/adapters/ads/AdsRewardAdsAdapter.h"

#include "settings/adapters/ads/AdsRewardAdBlockerSettingsAdapter.h"
#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AdsRewardAdsAdapter::AdsRewardAdsAdapter(const std::shared_ptr<const Model>& model) {
    // Placed before the null check so the blocker section exists even without a model.
    SetBlockerSettings(Adapt<AdsRewardAdBlockerSettingsAdapter>(model ? model->BlockerSettings() : nullptr));
    if (!model) return;
    SetInterstitialCoolDown(model->InterstitialCoolDown());
}

}  // namespace VLGameSettings
