/*
 * Copies the consent form's switch, country list and policy link.
 */
#include "settings/adapters/services/GDPRAdapter.h"

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

GDPRAdapter::GDPRAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) {
        // The list is set even without a sub-model, so it is empty rather than unset.
        SetEuCountries(MakeList<Text>({}));
        return;
    }
    SetEnabled(model->Enabled());
    SetEuCountries(CopyTexts(model->EuCountries()));
    SetPrivacyPolicyLink(ToText(model->PrivacyPolicyLink()));
}

}  // namespace VLGameSettings
