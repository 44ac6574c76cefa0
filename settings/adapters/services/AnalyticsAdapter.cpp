/*
 * Copies the analytics upload values from the model's General part; when the model or that part is
 * missing, the stored defaults remain.
 */
#include "settings/adapters/services/AnalyticsAdapter.h"

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AnalyticsAdapter::AnalyticsAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) return;
    auto general = model->General();
    if (!general) return;
    SetCountToSend(general->CountToSend());
    SetApiEndPoint(ToText(general->ApiEndPoint()));
    SetDebugMode(general->DebugMode());
}

}  // namespace VLGameSettings
