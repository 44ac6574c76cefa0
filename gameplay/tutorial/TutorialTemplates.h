#pragma once

#include <vector>

#include "engine/scene/Handle.h"
#include "gameplay/tutorial/FTUEStageList.h"

namespace engine {
class GameObject;
}
class FTUEController;
class FTUEPanel;

// The tutorial's code-built pieces: the generic tutorial pop-up's template,
// the overlay panel on a canvas of its own (over the game's views, under
// nothing else the player must reach), and the controller with the stage
// list from content.
class TutorialTemplates {
public:
    // Draw order of the overlay's canvas: over the game's views (0).
    static constexpr int32_t CANVAS_ORDER = 5;

    TutorialTemplates() = delete;

    static void RegisterAll();
    static engine::Handle<engine::GameObject> BuildGenericPopUp();
    static engine::Handle<FTUEPanel> BuildPanel();
    // The controller with its panel and the stages of the list (the shipped
    // list when none is given).
    static engine::Handle<FTUEController> BuildTutorial();
    static engine::Handle<FTUEController> BuildTutorial(const std::vector<FTUEStageSpec>& specs);
};
