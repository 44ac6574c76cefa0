#pragma once

#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

// The booster lessons' pieces: the new-booster pop-up's template, and the
// stage kinds "AxeBooster" and "ChainsawBooster" of the stage list.
class BoosterTutorialTemplates {
public:
    BoosterTutorialTemplates() = delete;

    static void RegisterAll();
    static engine::Handle<engine::GameObject> BuildBoosterUnlockedPopUp();
};
