/*
 * Wraps the model's waterfall data in its own adapter; with no model the waterfall section stays
 * null instead of becoming a default one.
 */
#include "settings/adapters/mediation/AdsMediatorMAXAdapter.h"

#include "settings/adapters/mediation/AdsMAXWaterfallDataAdapter.h"
#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AdsMediatorMAXAdapter::AdsMediatorMAXAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) return;
    SetWaterfallData(Adapt<AdsMAXWaterfallDataAdapter>(model->WaterfallData()));
}

}  // namespace VLGameSettings
