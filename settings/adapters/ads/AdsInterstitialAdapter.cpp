/*
 * Copies interstitial timing and builds the nested location list and splash section, both of which
 * exist even when there is no model.
 */
#include "settings/adapters/ads/AdsInterstitialAdapter.h"

#include "settings/adapters/ads/AdsInterstitialLocationsAdapter.h"
#include "settings/adapters/ads/AdsInterstitialSplashSettingsAdapter.h"
#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AdsInterstitialAdapter::AdsInterstitialAdapter(const std::shared_ptr<const Model>& model) {
    // Runs before the null check so that the list is empty rather than unset; the empty vector is
    // spelled out in full because AdaptEach deduces the model type from it.
    SetLocations(AdaptEach<AdsInterstitialLocationsAdapter>(model ? model->Locations()
                                                                    : std::vector<std::shared_ptr<const Balancy::Models::Settings::Core::AdsInterstitialLocation>>()));
    // A null here still produces a splash section, filled with defaults.
    SetSplashSettings(Adapt<AdsInterstitialSplashSettingsAdapter>(model ? model->SplashSettings() : nullptr));
    if (!model) return;
    SetStartDelay(model->StartDelay());
    SetGlobalCooldown(model->GlobalCooldown());
    SetStartDelayFirst(model->StartDelayFirst());
    SetEnableDoubleIntSystem(model->EnableDoubleIntSystem());
}

}  // namespace VLGameSettings
