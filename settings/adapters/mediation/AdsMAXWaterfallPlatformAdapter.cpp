/*
 * Turns each of one platform's three lists of ad unit models into a list of stored ad units.
 */
#include "settings/adapters/mediation/AdsMAXWaterfallPlatformAdapter.h"

#include "settings/adapters/mediation/AdsMAXPlatformAdUnityAdapter.h"
#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AdsMAXWaterfallPlatformAdapter::AdsMAXWaterfallPlatformAdapter(const std::shared_ptr<const Model>& model) {
    using Unit = Balancy::Models::Settings::Core::AdsMAXPlatformAdUnity;
    // Stands in for the model's lists, so an absent model gives three empty lists rather than
    // lists left unset.
    const std::vector<std::shared_ptr<const Unit>> none;
    SetInterstitial(AdaptEach<AdsMAXPlatformAdUnityAdapter>(model ? model->Interstitial() : none));
    SetReward(AdaptEach<AdsMAXPlatformAdUnityAdapter>(model ? model->Reward() : none));
    SetBanner(AdaptEach<AdsMAXPlatformAdUnityAdapter>(model ? model->Banner() : none));
}

}  // namespace VLGameSettings
