// The level flow's calls into the views and the level order, kept apart
// from the flow itself.
#include <string>

#include "core/debug/Debugger.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/flow/GameScreenManager.h"
#include "gameplay/hud/PopUpGameOver.h"
#include "gameplay/hud/PopUpLevelComplete.h"
#include "gameplay/hud/StartScreen.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/LevelRegistry.h"
#include "gameplay/level/LevelVariantData.h"
#include "engine/scene/Templates.h"
#include "presentation/screens/Screen.h"
#include "presentation/vorlen/Vorlen.h"

using ZUDiru::Debugging::Debugger;

// A pop-up that is already open keeps its first context, and the new one is dropped.
void GameManager::ShowGameOverPopUp(const std::string& context) {
    if (PopUpGameOver::Find()) return;
    engine::Handle<PopUpGameOver> popUp = ZUDiru::UI::PopUpBase::ShowPopup<PopUpGameOver>(GAME_OVER_POPUP);
    if (popUp) popUp->ConfigGameOverPopup(context);
    else Debugger::Error("GameManager: the game-over pop-up could not be shown");
}

// Shows the pop-up and gives it the step that follows it. If it cannot be shown, that step is
// never set, and only the error line is left.
void GameManager::ShowLevelCompletePopUp() {
    engine::Handle<PopUpLevelComplete> popUp =
        ZUDiru::UI::PopUpBase::ShowPopup<PopUpLevelComplete>(LEVEL_COMPLETE_POPUP);
    if (!popUp) {
        Debugger::Error("GameManager: the level-won pop-up could not be shown");
        return;
    }
    // The callback captures nothing and looks the manager up when it runs, so it holds no pointer
    // to an instance that may be gone by then.
    popUp->ConfigLevelCompletePopup([] {
        const std::string screen = GameScreenManager::GetScreenDir(GameScreenManager::ScreenID::LEVEL_COMPLETE);
        if (engine::Templates::IsRegistered(screen)) {
            GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::LEVEL_COMPLETE, false);
            return;
        }
        // Until the level-complete screen exists, the won level leads straight on.
        if (GameManager* manager = GameManager::Instance()) manager->Home(true);
    });
}

// An empty handle or a screen of another type makes the cast null, and nothing is set up.
void GameManager::SetUpStartScreen(engine::Handle<VLUserInterface::Screen> screen) {
    if (StartScreen* start = dynamic_cast<StartScreen*>(screen.get())) start->Setup(false);
}

// Goes from the current index to the level record, then from the difficulty to a variant name,
// then to the registered variant. Each failed step logs its own error and yields null, so callers
// must check the result.
std::shared_ptr<LevelVariantData> GameManager::CurrentLevelVariant(int32_t difficulty) {
    LevelManager* levels = LevelManager::Instance();
    // A missing level manager is treated like a missing record.
    LevelManager::LevelPtr level = levels ? levels->GetLevel(Vorlen::CurrentLevel()) : nullptr;
    if (!level) {
        Debugger::Error("GameManager: there is no level record for level " + std::to_string(Vorlen::CurrentLevel() + 1));
        return nullptr;
    }
    const std::vector<std::string>& variants = level->LevelModels();
    // The negative check comes first because the cast would turn -1 into a huge index. With two
    // variants, difficulties 0 and 1 pass and 2 is refused.
    if (difficulty < 0 || static_cast<size_t>(difficulty) >= variants.size()) {
        Debugger::Error("GameManager: level " + level->ClientID() + " has no variant of difficulty " +
                        std::to_string(difficulty));
        return nullptr;
    }
    std::shared_ptr<LevelVariantData> variant = LevelRegistry::FindVariant(variants[static_cast<size_t>(difficulty)]);
    if (!variant) Debugger::Error("GameManager: no level variant " + variants[static_cast<size_t>(difficulty)] + " is registered");
    return variant;
}
