#pragma once

#include <memory>
#include <string>

#include "core/settings/game/Rating.h"
#include "settings/models/settings/game/Rating.h"

namespace VLGameSettings {

// The rating prompt, from the General part of the Rating model.
// Built from the model's singleton; when the model is absent every value stays at its default (unless
// said otherwise) and the nested sections stay null.
class RatingAdapter : public StoredRating {
public:
    using SectionType = Rating;
    using Model = Balancy::Models::Settings::Core::Rating;

    explicit RatingAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
