#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

// The "player_screen" event: int 0 = the level attempt count of the usage
// statistics, string 0 = the screen id when not empty, with the settings
// packet. As a component on a view it sends its screen name each time it is
// enabled.
class PlayerScreenAnalytics : public engine::Behaviour {
public:
    static constexpr const char* EVENT_NAME = "player_screen";
    static constexpr const char* DEFAULT_SCREEN = "shop";
    static constexpr const char* GAMEPLAY_SCREEN = "gameplay_screen";
    static constexpr const char* HOME_SCREEN = "home_screen";

    PlayerScreenAnalytics() = default;
    PlayerScreenAnalytics(const PlayerScreenAnalytics&) = default;

    static void SendEvent(const std::string& screenId);

    void SetScreenName(const std::string& name) { m_screenName = name; }
    const std::string& ScreenName() const { return m_screenName; }

protected:
    void OnEnable() override;

private:
    std::string m_screenName = DEFAULT_SCREEN;
};
