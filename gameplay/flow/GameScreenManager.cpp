/*
 * Turns screen ids into template paths and passes them to the shared screen stack. Push and
 * replace look the path up first, and every stack call returns an empty handle when there is no
 * screen manager, so callers need not check for one but must check the handle.
 */
#include "gameplay/flow/GameScreenManager.h"

#include "presentation/screens/Screen.h"
#include "presentation/screens/ScreenManager.h"

namespace {

using ScreenID = GameScreenManager::ScreenID;

struct ScreenEntry {
    ScreenID id;
    const char* path;
};

// A new screen id needs a row here, or its path comes back as "NONE".
constexpr ScreenEntry kScreenDir[] = {
    {ScreenID::NONE, "NONE"},
    {ScreenID::START_SCREEN, "Prefabs/Screens/Screen-StartScreen"},
    {ScreenID::GAME_SCREEN, "Prefabs/Screens/Screen-GameScreen"},
    {ScreenID::LEVEL_COMPLETE, "Prefabs/Screens/Screen-LevelComplete"},
    {ScreenID::GAME_OVER, "Prefabs/Screens/Screen-GameOver"},
    {ScreenID::LEVEL_SELECT, "Prefabs/Screens/Screen-LevelSelect"},
    {ScreenID::SHOP_SCREEN, "Prefabs/Screens/Screen-ShopScreen"},
};

VLUserInterface::ScreenManager* Stack() { return VLUserInterface::ScreenManager::Instance(); }

}  // namespace

// The level-complete pop-up's callback also uses this path, to ask whether that screen's template
// is registered before switching to it.
std::string GameScreenManager::GetScreenDir(ScreenID id) {
    for (const ScreenEntry& entry : kScreenDir)
        if (entry.id == id) return entry.path;
    // Reached only by ids without a row, such as a cast from 9.
    return "NONE";
}

engine::Handle<VLUserInterface::Screen> GameScreenManager::PushScreen(ScreenID id, bool pushBehind) {
    VLUserInterface::ScreenManager* stack = Stack();
    if (!stack) return {};
    return stack->PushScreen(GetScreenDir(id), pushBehind, true);
}

engine::Handle<VLUserInterface::Screen> GameScreenManager::ReplaceScreen(ScreenID id, bool pushBehind) {
    VLUserInterface::ScreenManager* stack = Stack();
    if (!stack) return {};
    return stack->ReplaceScreen(GetScreenDir(id), pushBehind);
}

engine::Handle<VLUserInterface::Screen> GameScreenManager::PopScreen() {
    VLUserInterface::ScreenManager* stack = Stack();
    if (!stack) return {};
    return stack->PopScreen();
}
