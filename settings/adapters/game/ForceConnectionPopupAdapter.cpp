/*
 * Copies the three thresholds and the switch of the connection pop-up unchanged, or leaves them at
 * their defaults when the sub-model is absent.
 */
#include "settings/adapters/game/ForceConnectionPopupAdapter.h"

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

ForceConnectionPopupAdapter::ForceConnectionPopupAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) return;
    SetShowAfterXBoots(model->ShowAfterXBoots());
    SetShowAfterXSessions(model->ShowAfterXSessions());
    SetShowAfterXGames(model->ShowAfterXGames());
    SetEnabled(model->Enabled());
}

}  // namespace VLGameSettings
