#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"

namespace engine {
class GameObject;
}
namespace engine::UI {
class Button;
class Image;
}

// One tab of the home toolbar. A locked tab shows its lock and, when tapped,
// the short "locked" message instead of changing tab.
class TabToolbarButton : public engine::Behaviour {
public:
    using Pressed = std::function<void(int)>;
    // How a tab looks selected, unselected and locked (drawn by the template).
    using Look = std::function<void(bool highlighted, bool locked, bool immediately)>;

    TabToolbarButton() = default;
    TabToolbarButton(const TabToolbarButton&) = default;

    virtual void Config(int tabIndex, Pressed onPressed);
    virtual void Highlight(bool highlighted, bool immediately);
    virtual void OnButtonClicked();
    void SetLockStatus(bool locked);
    bool IsLocked() const { return m_isLocked; }
    bool IsHighlighted() const { return m_isHighlighted; }
    int TabIndex() const { return m_tabIndex; }

    void SetButton(engine::Handle<engine::UI::Button> button) { m_button = button; }
    void SetLook(Look look) { m_look = std::move(look); }
    void SetLockPopUp(engine::Handle<engine::GameObject> lockPopUp) { m_lockPopUp = lockPopUp; }
    // Taps on the locked tab then go through the connection gate first.
    void SetRequiresConnection(bool value) { m_requiresConnection = value; }

protected:
    void Awake() override;
    void Start() override;
    virtual void ShowLock();

private:
    void Redraw(bool immediately);

    engine::Handle<engine::UI::Button> m_button;
    engine::Handle<engine::GameObject> m_lockPopUp;
    Look m_look;
    Pressed m_onButtonPressed;
    int m_tabIndex = 0;
    bool m_isLocked = false;
    bool m_requiresConnection = false;
    bool m_isHighlighted = false;
};

// The row of tab buttons: chooses the tab on taps and swipes and tells
// everyone through TabToolbarEvents.
class TabToolbar : public engine::Behaviour {
public:
    TabToolbar() = default;
    TabToolbar(const TabToolbar&) = default;

    void SetButtons(std::vector<engine::Handle<TabToolbarButton>> buttons) { m_tabButtons = std::move(buttons); }
    void SetDefaultSelected(int index) { m_defaultSelected = index; }

    // Every change the game makes is forced and immediate.
    void ChangeTab(int index) { ChangeTab(index, true, true); }
    void ChangeTab(int index, bool forced, bool immediately);
    void SetTabChangingEnabled(bool value);
    void SetTabLocked(int index, bool locked);
    int GetTabsCount() const { return static_cast<int>(m_tabButtons.size()); }
    TabToolbarButton* GetTab(int index) const;
    bool IsAvailable(const TabToolbarButton* button) const;
    int SelectedTabIndex() const { return m_selectedTabIndex; }
    // -1 until the first selection.
    int LastSelectedTabIndex() const { return m_lastSelectedTabIndex; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static engine::Task FirstSelection(engine::Handle<TabToolbar> self);
    void OnSwiped(int dir);

    std::vector<engine::Handle<TabToolbarButton>> m_tabButtons;
    int m_defaultSelected = 1;
    bool m_tabChangingEnabled = true;
    int m_selectedTabIndex = 0;
    int m_lastSelectedTabIndex = -1;
    bool m_configured = false;
};

// Keeps the tab beside it locked. The base lock holds at every level; the
// level lock opens once the player has reached its unlock level.
class LockTabUntilLevel : public engine::Behaviour {
public:
    LockTabUntilLevel() = default;
    LockTabUntilLevel(const LockTabUntilLevel&) = default;

    void SetUnlockLevel(int level) { m_unlockLevel = level; }
    int UnlockLevel() const { return m_unlockLevel; }
    void Refresh();
    virtual bool MustBeLocked() const { return true; }

protected:
    void Start() override { Refresh(); }

    int m_unlockLevel = 5;
};

// The decoration tab: locked until the level index plus one reaches the
// unlock level.
class LevelLockedTab : public LockTabUntilLevel {
public:
    LevelLockedTab() = default;
    LevelLockedTab(const LevelLockedTab&) = default;
    bool MustBeLocked() const override;
};
