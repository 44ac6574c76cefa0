/*
 * Copies the rating prompt's values from the General part of its model into the stored section,
 * once, during construction.
 */
#include "settings/adapters/game/RatingAdapter.h"

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

RatingAdapter::RatingAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) return;
    auto general = model->General();
    // A model without a General part gives the same defaults as no model.
    if (!general) return;
    SetEnabled(general->Enabled());
    SetNative(general->Native());
    SetRatingReviewThreshold(general->RatingReviewThreshold());
    SetShowAfterXGames(general->ShowAfterXGames());
    SetAppstoreAndroidURL(ToText(general->AppstoreAndroidURL()));
    SetAppstoreIOSURL(ToText(general->AppstoreIOSURL()));
}

}  // namespace VLGameSettings
