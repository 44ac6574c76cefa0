/*
 * Copies the score's limits and builds one nested section per coefficient, in the model's order.
 */
#include "settings/adapters/ads/AdsPlayerAdScoreAdapter.h"

#include "settings/adapters/ads/AdsScoreCoeficientAdapter.h"
#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AdsPlayerAdScoreAdapter::AdsPlayerAdScoreAdapter(const std::shared_ptr<const Model>& model) {
    // Done before the null check so the list always exists; a null entry keeps its place as a
    // default coefficient.
    SetCoefficients(AdaptEach<AdsScoreCoeficientAdapter>(
        model ? model->Coefficients() : std::vector<std::shared_ptr<const Balancy::Models::Settings::Core::AdsScoreCoeficient>>()));
    if (!model) return;
    SetMaxAdTimeCompensationMs(Widen(model->MaxAdTimeCompensation()));
    SetNoFillThresholdScaleFactor(ToFloat(model->NoFillThresholdScaleFactor()));
}

}  // namespace VLGameSettings
