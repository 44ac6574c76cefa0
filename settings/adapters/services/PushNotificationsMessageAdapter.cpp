/*
 * Copies the time, texts and id of one message; an absent sub-model leaves a message with default
 * values in place of a null.
 */
#include "settings/adapters/services/PushNotificationsMessageAdapter.h"

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

PushNotificationsMessageAdapter::PushNotificationsMessageAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) return;
    SetTimeMS(model->TimeMS());
    SetTitle(ToText(model->Title()));
    SetMessage(ToText(model->Message()));
    SetMessageId(ToText(model->MessageId()));
}

}  // namespace VLGameSettings
