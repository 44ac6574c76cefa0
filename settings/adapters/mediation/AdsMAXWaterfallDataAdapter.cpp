/*
 * Builds both platforms' waterfall sections, then copies the two switches stored beside them.
 */
#include "settings/adapters/mediation/AdsMAXWaterfallDataAdapter.h"

#include "settings/adapters/mediation/AdsMAXWaterfallPlatformAdapter.h"
#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AdsMAXWaterfallDataAdapter::AdsMAXWaterfallDataAdapter(const std::shared_ptr<const Model>& model) {
    // The nested sections come before the null check, so an absent model still yields two default
    // sections; only the switches are skipped.
    SetIOS(Adapt<AdsMAXWaterfallPlatformAdapter>(model ? model->IOS() : nullptr));
    SetAndroid(Adapt<AdsMAXWaterfallPlatformAdapter>(model ? model->Android() : nullptr));
    if (!model) return;
    SetEnableMultipleWaterfalls(model->EnableMultipleWaterfalls());
    SetEnableWaterfallsShuffle(model->EnableWaterfallShuffle());
}

}  // namespace VLGameSettings
