/*
 * Makes its object active only if the game core exists and allows the survey, asked in Start and
 * not again on a press.
 */
#include "core/survey/SurveyButton.h"

#include "core/facade/CoreAccess.h"
#include "platform/system/Reachability.h"
#include "core/facade/GameCoreAccess.h"
#include "core/facade/Umbrella.h"
#include "engine/scene/GameObject.h"

namespace VLGameCore::Survey {

using ZUDiru::Umbrella;

void SurveyButton::Start() {
    Umbrella::GameCoreAccess* gameCore = Umbrella::GameCore();
    gameObject()->SetActive(gameCore && gameCore->CanShowSurvey());
}

void SurveyButton::OnPressed() {
    Umbrella::CoreAccess* core = Umbrella::Core();
    if (!platform::Reachability::IsInternetReachable()) {
        // Offline, the press ends here even when there is no core to show the popup.
        if (core) core->ShowPopUpInfo(nullptr, "");
        return;
    }
    if (Umbrella::GameCoreAccess* gameCore = Umbrella::GameCore()) gameCore->ShowSurvey(false);
}

}  // namespace VLGameCore::Survey
