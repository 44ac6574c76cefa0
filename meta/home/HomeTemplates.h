#pragma once

#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

// The home screen as the player sees it: the start screen's home view with
// the gift-box bar and the map of the coming levels, beside the shop and
// rooms pages, under the tab toolbar. Registered over the plain start
// screen's template.
class HomeTemplates {
public:
    HomeTemplates() = delete;

    // Tabs, left to right.
    static constexpr int kShopTab = 0;
    static constexpr int kHomeTab = 1;
    static constexpr int kRoomsTab = 2;
    static constexpr int kMapNodes = 5;
    static constexpr float kToolbarHeight = 210.0f;

    static engine::Handle<engine::GameObject> BuildHomeScreen();
    static void RegisterAll();
};
