#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

// The home screen's funnel: "bnf_home_screen_start" when the home screen is
// shown or its start tab comes back, "bnf_home_screen_end" when another tab
// is chosen, a game is started or the application pauses; string 0 = the
// context, bool 4 = true, with the home-screen, decoration and inventory
// packets.
//
// The home screen hands it the toolbar's readers and the analytics name of
// each tab, and passes on every tab change (TabChange of the toolbar's
// events) to OnTabChange.
class HomeScreenAnalytics : public engine::Behaviour {
public:
    static constexpr const char* BRUSHVALE_START = "bnf_home_screen_start";
    static constexpr const char* BRUSHVALE_END = "bnf_home_screen_end";
    static constexpr const char* APP_OPEN = "app_open";
    static constexpr const char* DEFAULT = "default";
    static constexpr const char* GAME_STARTED = "game_started";
    static constexpr const char* APP_CLOSED = "app_closed";

    struct Toolbar {
        std::function<int()> selectedTabIndex;
        // -1 until the toolbar has made its first selection.
        std::function<int()> lastSelectedTabIndex;
    };

    HomeScreenAnalytics() = default;
    HomeScreenAnalytics(const HomeScreenAnalytics&) = default;

    void SetToolbar(Toolbar toolbar) { m_toolbar = std::move(toolbar); }
    void SetTabNames(std::vector<std::string> names) { m_tabNames = std::move(names); }

    void OnTabChange(int tabIndex, bool immediately);
    // Bound to the play control.
    void OnStartGamePressed();

    int StartTab() const { return m_startTab; }
    bool HasBeenShown() const { return m_hasBeenShown; }
    bool HasSentCloseEvent() const { return m_hasSentCloseEvent; }

    static void SendEvent(const std::string& name, const std::string& context);

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    std::string TabName(int index) const;

    Toolbar m_toolbar;
    std::vector<std::string> m_tabNames;
    // -1 while the toolbar has not chosen its first tab yet: the first change
    // then names the start tab instead of leaving it.
    int m_startTab = -1;
    int m_currentTab = -1;
    bool m_hasBeenShown = false;
    bool m_hasSentCloseEvent = false;
};
