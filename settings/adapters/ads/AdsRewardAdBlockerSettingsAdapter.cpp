/*
 * Copies the blocker overlay's switch and timings, or keeps the defaults without a sub-model.
 */
#include "settings/adapters/ads/AdsRewardAdBlockerSettingsAdapter.h"

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AdsRewardAdBlockerSettingsAdapter::AdsRewardAdBlockerSettingsAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) return;
    SetEnabled(model->Enabled());
    // Widened to 64 bits with the number unchanged; no unit is converted.
    SetDuration(Widen(model->Duration()));
    SetOvertimeToKill(model->OvertimeToKill());
    SetRetryInterval(Widen(model->RetryInterval()));
}

}  // namespace VLGameSettings
