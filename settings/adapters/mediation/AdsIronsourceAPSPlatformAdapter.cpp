/*
 * Copies one platform's four keys from its sub-model into the stored section.
 */
#include "settings/adapters/mediation/AdsIronsourceAPSPlatformAdapter.h"

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AdsIronsourceAPSPlatformAdapter::AdsIronsourceAPSPlatformAdapter(const std::shared_ptr<const Model>& model) {
    // With no sub-model the object still exists, its keys left at their defaults.
    if (!model) return;
    SetAppKey(ToText(model->AppKey()));
    SetInterstitialKey(ToText(model->InterstitialKey()));
    SetRewardKey(ToText(model->RewardKey()));
    SetBannerKey(ToText(model->BannerKey()));
}

}  // namespace VLGameSettings
