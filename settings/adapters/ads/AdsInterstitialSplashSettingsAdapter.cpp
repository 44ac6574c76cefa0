/*
 * Copies the two boot counts of the start-up interstitial unchanged, or leaves both at their
 * defaults when the sub-model is absent.
 */
#include "settings/adapters/ads/AdsInterstitialSplashSettingsAdapter.h"

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AdsInterstitialSplashSettingsAdapter::AdsInterstitialSplashSettingsAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) return;
    SetStartShowingAfterBoots(model->StartShowingAfterBoots());
    SetShowEveryXBoots(model->ShowEveryXBoots());
}

}  // namespace VLGameSettings
