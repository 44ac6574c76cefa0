#pragma once

#include "core/utils/BaseBehaviour.h"

namespace VLGameCore::Survey {

// The player's way into the survey: shown on its first frame exactly when the
// survey may be shown; a press opens it, or tells the player there is no
// connection. The press is wired to OnPressed on the template.
class SurveyButton : public ZUDiru::Utils::BaseBehaviour {
public:
    SurveyButton() = default;
    SurveyButton(const SurveyButton&) = default;

    void OnPressed();

protected:
    void Start() override;
};

}  // namespace VLGameCore::Survey
