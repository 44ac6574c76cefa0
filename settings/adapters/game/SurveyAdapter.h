#pragma once

#include <memory>
#include <string>

#include "core/settings/game/Survey.h"
#include "settings/models/settings/game/Survey.h"

namespace VLGameSettings {

// The survey, from the General part of the Survey model.
// Built from the model's singleton; when the model is absent every value stays at its default (unless
// said otherwise) and the nested sections stay null.
class SurveyAdapter : public StoredSurvey {
public:
    using SectionType = Survey;
    using Model = Balancy::Models::Settings::Core::Survey;

    explicit SurveyAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
