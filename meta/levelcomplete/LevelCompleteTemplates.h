#pragma once

#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

// The code-built template of the level-complete screen.
class LevelCompleteTemplates {
public:
    LevelCompleteTemplates() = delete;

    static engine::Handle<engine::GameObject> BuildLevelCompleteScreen();
    static void RegisterAll();
};
