#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Handle.h"

namespace VLUserInterface {
class Screen;
}

// The table of the game's full-screen views and thin calls into the screen
// stack by id.
class GameScreenManager {
public:
    enum class ScreenID : int32_t {
        NONE = 0,
        START_SCREEN = 1,
        GAME_SCREEN = 2,
        LEVEL_COMPLETE = 3,
        GAME_OVER = 4,
        LEVEL_SELECT = 5,
        SHOP_SCREEN = 6,
    };

    GameScreenManager() = delete;

    // The template path of the view; "NONE" for an id outside the table.
    static std::string GetScreenDir(ScreenID id);

    // Push (switching the previous screen off) or replace the top screen by
    // the view's template; null when the stack refuses or the template is missing.
    static engine::Handle<VLUserInterface::Screen> PushScreen(ScreenID id, bool pushBehind = false);
    static engine::Handle<VLUserInterface::Screen> ReplaceScreen(ScreenID id, bool pushBehind = false);
    // The new top screen, or null.
    static engine::Handle<VLUserInterface::Screen> PopScreen();
};
