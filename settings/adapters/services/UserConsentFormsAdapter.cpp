/*
 * Builds the GDPR and IDFA sections. With a model present, a missing sub-model still gives a
 * default section; with no model both stay null.
 */
#include "settings/adapters/services/UserConsentFormsAdapter.h"

#include "settings/adapters/services/GDPRAdapter.h"
#include "settings/adapters/services/IDFAAdapter.h"
#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

UserConsentFormsAdapter::UserConsentFormsAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) return;
    SetGDPR(Adapt<GDPRAdapter>(model->GDPR()));
    SetIDFA(Adapt<IDFAAdapter>(model->IDFA()));
}

}  // namespace VLGameSettings
