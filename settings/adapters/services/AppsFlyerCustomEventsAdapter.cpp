/*
 * Copies one event's name, switch and values.
 */
#include "settings/adapters/services/AppsFlyerCustomEventsAdapter.h"

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AppsFlyerCustomEventsAdapter::AppsFlyerCustomEventsAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) {
        // An absent sub-model gives an empty value list, not an unset one; name and switch keep
        // their defaults.
        SetEventValues(MakeList<int32_t>({}));
        return;
    }
    SetEventName(ToText(model->EventName()));
    SetEnabled(model->Enabled());
    SetEventValues(CopyList(model->EventValues()));
}

}  // namespace VLGameSettings
