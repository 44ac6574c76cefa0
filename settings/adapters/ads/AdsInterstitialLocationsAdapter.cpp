/*
 * Copies one interstitial location, including its two threshold lists, which are set on both paths
 * through the constructor.
 */
#include "settings/adapters/ads/AdsInterstitialLocationsAdapter.h"

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AdsInterstitialLocationsAdapter::AdsInterstitialLocationsAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) {
        // Set explicitly so that a location without a model has empty lists that can be walked
        // like filled ones.
        SetImpressionsThreshold(MakeList<float>({}));
        SetNoFillImpressionsThreshold(MakeList<float>({}));
        return;
    }
    SetLocation(ToText(model->Location()));
    SetCanShow(model->CanShow());
    SetCooldown(model->Cooldown());
    SetProbability(model->Probability());
    SetEnableAdBreakPopup(model->EnableAdBreakPopup());
    // The list gets its own copy of the numbers, independent of the model's array.
    SetImpressionsThreshold(CopyList(model->ImpressionsThreshold()));
    SetNoFillImpressionsThreshold(CopyList(model->NoFillImpressionsThreshold()));
}

}  // namespace VLGameSettings
