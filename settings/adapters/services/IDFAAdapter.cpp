/*
 * Copies the five switches of the consent prompt one to one from the sub-model; without a
 * sub-model each keeps the stored section's default.
 */
#include "settings/adapters/services/IDFAAdapter.h"

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

IDFAAdapter::IDFAAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) return;
    SetEnabled(model->Enabled());
    SetSoftForceAccept(model->SoftForceAccept());
    SetShowSoftMessage(model->ShowSoftMessage());
    SetUseVorlenStyleOnSoft(model->UseVorlenStyleOnSoft());
    SetShowOnOldOS(model->ShowOnOldOS());
}

}  // namespace VLGameSettings
