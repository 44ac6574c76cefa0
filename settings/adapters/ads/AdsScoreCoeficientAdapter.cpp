/*
 * Copies one score coefficient; without a model the defaults stay.
 */
#include "settings/adapters/ads/AdsScoreCoeficientAdapter.h"

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AdsScoreCoeficientAdapter::AdsScoreCoeficientAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) return;
    SetMetric(ToText(model->Metric()));
    // The model's weight is a whole number, so 3 becomes 3.0; the relative weight needs no
    // conversion.
    SetWeight(ToFloat(model->Weight()));
    SetRelativeWeight(model->RelativeWeight());
    SetTimeInterval(Widen(model->TimeInterval()));
}

}  // namespace VLGameSettings
