/*
 * Copies the switch and country list from General.
 */
#include "settings/adapters/services/HuqAdapter.h"

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

HuqAdapter::HuqAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) return;
    auto general = model->General();
    if (!general) {
        // Only a missing General sets an empty list; a missing model returned earlier, with the
        // list untouched.
        SetHuqCountries(MakeList<Text>({}));
        return;
    }
    SetEnabled(general->Enabled());
    SetHuqCountries(CopyTexts(general->HuqCountries()));
}

}  // namespace VLGameSettings
