#pragma once

#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

// The code-built templates of the level's views: the start screen, the game
// screen with its top bar, the game-over pop-up, the level-won pop-up and the
// game-over screen. RegisterAll registers them (again after an engine reset)
// and gives the settings pop-up its exit button.
class HudTemplates {
public:
    HudTemplates() = delete;

    static void RegisterAll();

    static engine::Handle<engine::GameObject> BuildStartScreen();
    static engine::Handle<engine::GameObject> BuildGameScreen();
    static engine::Handle<engine::GameObject> BuildGameOverPopUp();
    static engine::Handle<engine::GameObject> BuildLevelCompletePopUp();
    static engine::Handle<engine::GameObject> BuildGameOverScreen();
};
