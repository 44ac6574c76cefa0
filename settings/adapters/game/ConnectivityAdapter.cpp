/*
 * Wraps the connection pop-up's sub-model in its own section.
 */
#include "settings/adapters/game/ConnectivityAdapter.h"

#include "settings/adapters/game/ForceConnectionPopupAdapter.h"
#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

ConnectivityAdapter::ConnectivityAdapter(const std::shared_ptr<const Model>& model) {
    // Here the pop-up section stays null; with a model but no sub-model it exists with defaults.
    if (!model) return;
    SetForceConnectionPopup(Adapt<ForceConnectionPopupAdapter>(model->ForceConnectionPopup()));
}

}  // namespace VLGameSettings
