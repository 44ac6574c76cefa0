// The level flow's calls into the views and the level order, kept apart
// from the flow itself.
#include "core/debug/Debugger.h"
#include "gameplay/flow/GameManager.h"
#include "presentation/screens/Screen.h"

void GameManager::ShowGameOverPopUp(const std::string& context) { (void)context; }

void GameManager::ShowLevelCompletePopUp() {}

void GameManager::SetUpStartScreen(engine::Handle<VLUserInterface::Screen> screen) { (void)screen; }

std::shared_ptr<LevelVariantData> GameManager::CurrentLevelVariant(int32_t difficulty) {
    (void)difficulty;
    ZUDiru::Debugging::Debugger::Error("GameManager: no level order to take the level from");
    return nullptr;
}
