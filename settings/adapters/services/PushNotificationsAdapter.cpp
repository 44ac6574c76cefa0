/*
 * Combines the message list with the boot, session and play thresholds held in General.
 */
#include "settings/adapters/services/PushNotificationsAdapter.h"

#include "settings/adapters/services/PushNotificationsMessageAdapter.h"
#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

PushNotificationsAdapter::PushNotificationsAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) return;
    // Messages do not depend on General: when it is missing they are still adapted, and only the
    // registration switch and thresholds stay at defaults.
    SetMessages(AdaptEach<PushNotificationsMessageAdapter>(model->Messages()));
    auto general = model->General();
    if (!general) return;
    SetRegisterForNotifications(general->RegisterForNotifications());
    SetBootsRequired(general->BootsRequired());
    SetSessionsRequired(general->SessionsRequired());
    SetPlaysRequired(general->PlaysRequired());
}

}  // namespace VLGameSettings
