/*
 * Joins two independent parts of the IronSource model, the APS section and the values of General.
 */
#include "settings/adapters/mediation/AdsMediatorIronsourceAdapter.h"

#include "settings/adapters/mediation/AdsIronsourceAPSSettingsAdapter.h"
#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AdsMediatorIronsourceAdapter::AdsMediatorIronsourceAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) return;
    // Set before General is looked at, so the APS keys are kept when General is missing and only
    // the values below stay at defaults.
    SetAPS(Adapt<AdsIronsourceAPSSettingsAdapter>(model->APS()));
    if (auto general = model->General()) {
        SetAppKeyIos(ToText(general->AppKeyIOS()));
        SetAppKeyAndroid(ToText(general->AppKeyAndroid()));
        SetAppKeyChina(ToText(general->AppKeyChina()));
        SetAdQuality(general->AdQuality());
    }
}

}  // namespace VLGameSettings
