#include "gameplay/analytics/HomeScreenAnalytics.h"

#include "core/analytics/schemas/GenericEvent.h"
#include "gameplay/analytics/GameplayAnalyticsEvent.h"

void HomeScreenAnalytics::SendEvent(const std::string& name, const std::string& context) {
    GameplayAnalyticsEvent::Send(
        name,
        [&](VLAnalytics::Analytics::GenericEvent& event) {
            event.SetBoolParam(4, true);
            event.SetStringParam(0, context);
        },
        GameplayAnalyticsEvent::PH());
}

std::string HomeScreenAnalytics::TabName(int index) const {
    if (index >= 0 && index < static_cast<int>(m_tabNames.size())) return m_tabNames[static_cast<size_t>(index)];
    return std::to_string(index);
}

void HomeScreenAnalytics::Start() {
    // On the first frame the toolbar may not have chosen its tab yet; its
    // stored index then is only the initial value, and the start-up change
    // that follows would read as leaving the home tab.
    const bool toolbarSettled = m_toolbar.lastSelectedTabIndex && m_toolbar.lastSelectedTabIndex() >= 0;
    m_startTab = toolbarSettled && m_toolbar.selectedTabIndex ? m_toolbar.selectedTabIndex() : -1;
    m_currentTab = m_startTab;
    SendEvent(BRUSHVALE_START, m_hasBeenShown ? DEFAULT : APP_OPEN);
    m_hasBeenShown = true;
    m_hasSentCloseEvent = false;
}

void HomeScreenAnalytics::OnTabChange(int tabIndex, bool /*immediately*/) {
    if (!m_hasBeenShown) return;
    if (m_startTab < 0) {
        m_startTab = tabIndex;
        m_currentTab = tabIndex;
        return;
    }
    // The toolbar reports a change also when the tab stays the same.
    if (tabIndex == m_currentTab) return;
    const int previous = m_currentTab;
    m_currentTab = tabIndex;
    if (tabIndex == m_startTab) {
        SendEvent(BRUSHVALE_START, TabName(previous));
        return;
    }
    SendEvent(BRUSHVALE_END, TabName(tabIndex));
    m_hasSentCloseEvent = true;
}

void HomeScreenAnalytics::OnStartGamePressed() { SendEvent(BRUSHVALE_END, GAME_STARTED); }

void HomeScreenAnalytics::OnApplicationPause(bool paused) {
    if (paused) SendEvent(BRUSHVALE_END, APP_CLOSED);
}
