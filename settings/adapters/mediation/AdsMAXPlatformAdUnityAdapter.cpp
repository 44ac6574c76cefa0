/*
 * Copies one ad unit's identifier and switch; without a sub-model both stay at their defaults.
 */
#include "settings/adapters/mediation/AdsMAXPlatformAdUnityAdapter.h"

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AdsMAXPlatformAdUnityAdapter::AdsMAXPlatformAdUnityAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) return;
    SetAdUnit(ToText(model->AdUnit()));
    SetEnabled(model->Enabled());
}

}  // namespace VLGameSettings
