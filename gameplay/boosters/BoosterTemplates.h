#pragma once

#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The code-built booster views: the booster bar along the bottom of the game
// screen (one button per booster definition, and the info panel), and the
// pack pop-up. RegisterAll adds the axe and saw templates and wraps the game
// screen's template so it carries the bar; call it after the level's views
// are registered.
class BoosterTemplates {
public:
    BoosterTemplates() = delete;

    static void RegisterAll();

    // The bar, stretched along the bottom of the parent.
    static engine::Handle<engine::GameObject> AddBoosterBar(engine::Transform* parent);
    static engine::Handle<engine::GameObject> BuildBoosterButton(engine::Transform* parent, const std::string& clientId);
    static engine::Handle<engine::GameObject> BuildBuyBoostersPopUp();
};
