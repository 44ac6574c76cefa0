#pragma once

#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

// The code-built templates of the rewards: the chest pop-up, the chest model,
// the reward card, and the item cell and plus sign of the reward widgets.
// RegisterAll registers them (again after an engine reset).
class RewardTemplates {
public:
    RewardTemplates() = delete;

    static void RegisterAll();

    static engine::Handle<engine::GameObject> BuildChestPopUp();
    static engine::Handle<engine::GameObject> BuildChestModel();
    static engine::Handle<engine::GameObject> BuildRewardCard();
    static engine::Handle<engine::GameObject> BuildItemCell();
    static engine::Handle<engine::GameObject> BuildPlus();
};
