/*
 * Builds the iOS and Android key sections from one model.
 */
#include "settings/adapters/mediation/AdsIronsourceAPSSettingsAdapter.h"

#include "settings/adapters/mediation/AdsIronsourceAPSPlatformAdapter.h"
#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AdsIronsourceAPSSettingsAdapter::AdsIronsourceAPSSettingsAdapter(const std::shared_ptr<const Model>& model) {
    // A null is passed down instead of returning early, so both platform sections exist even
    // without a model.
    SetIOS(Adapt<AdsIronsourceAPSPlatformAdapter>(model ? model->IOS() : nullptr));
    SetAndroid(Adapt<AdsIronsourceAPSPlatformAdapter>(model ? model->Android() : nullptr));
}

}  // namespace VLGameSettings
