#include "gameplay/hud/SettingsExitButton.h"

#include "core/facade/GameCoreAccess.h"
#include "core/facade/Umbrella.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/Button.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/hud/GameScreen.h"
#include "presentation/popups/PopUpBase.h"

void SettingsExitButton::Start() {
    engine::Handle<SettingsExitButton> self(this);
    if (engine::Handle<engine::UI::Button> button = GetComponentInChildren<engine::UI::Button>(true)) {
        button->onClick().AddListener([self] {
            if (SettingsExitButton* exit = self.get()) exit->OnClick();
        });
    }
    // Only the settings opened from a level offer the way out of it.
    gameObject()->SetActive(GameScreen::Find() != nullptr);
}

void SettingsExitButton::OnClick() {
    if (m_clicked) return;
    m_clicked = true;
    // Leaving is no failed attempt: the running stage ends as left (its clock
    // stops, reported as a quit), with no failure and no game-over event.
    if (ZUDiru::Umbrella::GameCoreAccess* gameCore = ZUDiru::Umbrella::GameCore())
        if (auto* progress = gameCore->ProgressManager()) progress->LeaveStage(-1, -1, "");
    if (GameManager* manager = GameManager::Instance()) manager->Home(false);
    if (BoardManager::Exist()) BoardManager::Instance()->ClearBoard();
    if (ZUDiru::UI::PopUpBase* popUp = GetComponentInParent<ZUDiru::UI::PopUpBase>().get()) popUp->Close(true);
}
