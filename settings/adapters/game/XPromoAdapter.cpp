/*
 * Flattens the General part of the cross-promotion model into the stored section in a single pass
 * at construction. Text goes through ToText, while the other values are handed over as they come,
 * with no range check here.
 */
#include "settings/adapters/game/XPromoAdapter.h"

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

XPromoAdapter::XPromoAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) return;
    auto general = model->General();
    // Either every value below is taken from General or none is, so a missing part leaves the full
    // set of defaults.
    if (!general) return;
    SetPrivacyURL(ToText(general->PrivacyURL()));
    SetTestingAdsResetTime(general->TestingAdsResetTime());
    SetSystemMemorySize(general->SystemMemorySize());
    SetSystemVersion(ToText(general->SystemVersion()));
    SetAppstoreWebsiteUserAgent(ToText(general->AppstoreWebsiteUserAgent()));
    SetInterstitialNoFillAllowed(general->InterstitialNoFillAllowed());
    SetRewardNoFillAllowed(general->RewardNoFillAllowed());
    SetOnlyNoFillMode(general->OnlyNoFillMode());
    SetSimulationMode(general->SimulationMode());
    SetEnable(general->Enabled());
    SetEnableLowEndDeviceSupportTest(general->EnableLowEndDeviceSupportTest());
    SetTestingAdProbabilityMargin(general->TestingAdProbabilityMargin());
    SetTestingAdExclusiveProbability(general->TestingAdExclusiveProbability());
    SetUseAdExclusiveFlag(general->UseAdExclusiveFlag());
    SetNoFillCooldown(general->NoFillCooldown());
    SetPredictRequestTimer(general->PredictRequestTimer());
}

}  // namespace VLGameSettings
