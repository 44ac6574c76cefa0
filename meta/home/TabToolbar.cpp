/*
 * Turns button taps and swipe events into one selected tab and announces it through
 * TabToolbarEvents. Awake gives each button its index and a callback into ChangeTab; a swipe
 * instead searches from the selected tab for the next one it can use. ChangeTab stores the indices
 * and updates the highlights before it sends TabChange, so listeners find the new selection in
 * place. The first selection waits for the end of a frame after Start.
 */
#include "meta/home/TabToolbar.h"

#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "meta/home/TabToolbarEvents.h"
#include "presentation/vorlen/Vorlen.h"

// --- Tab button ---

void TabToolbarButton::Awake() {
    if (!m_button) m_button = GetComponent<engine::UI::Button>();
    if (engine::UI::Button* button = m_button.get()) {
        engine::Handle<TabToolbarButton> self(this);
        button->onClick().AddListener([self] {
            if (TabToolbarButton* tab = self.get()) tab->OnButtonClicked();
        });
    }
}

void TabToolbarButton::Start() {
    if (m_lockPopUp) m_lockPopUp->SetActive(false);
    // Highlight and SetLockStatus skip unchanged values, so without this call a tab that starts
    // unselected and unlocked would not get its look from them.
    Redraw(true);
}

void TabToolbarButton::Config(int tabIndex, Pressed onPressed) {
    m_tabIndex = tabIndex;
    m_onButtonPressed = std::move(onPressed);
}

void TabToolbarButton::OnButtonClicked() {
    if (m_isLocked) {
        if (m_requiresConnection && !Vorlen::CheckCanPlay()) return;
        TabToolbarEvents::SendLockedTabClicked(m_tabIndex);
        ShowLock();
        return;
    }
    if (m_onButtonPressed) m_onButtonPressed(m_tabIndex);
}

void TabToolbarButton::ShowLock() {
    if (engine::GameObject* lock = m_lockPopUp.get()) {
        // Switching off first gives a pop-up that is still active a fresh activation on a repeated
        // tap.
        lock->SetActive(false);
        lock->SetActive(true);
    }
}

void TabToolbarButton::Highlight(bool highlighted, bool immediately) {
    if (highlighted == m_isHighlighted) return;
    m_isHighlighted = highlighted;
    Redraw(immediately);
}

void TabToolbarButton::SetLockStatus(bool locked) {
    if (locked == m_isLocked) return;
    m_isLocked = locked;
    // The flag and the look change before the event goes out, so a listener that asks IsLocked
    // gets the new answer.
    Redraw(true);
    if (locked)
        TabToolbarEvents::SendTabLocked(m_tabIndex);
    else
        TabToolbarEvents::SendTabUnlocked(m_tabIndex);
}

void TabToolbarButton::Redraw(bool immediately) {
    if (m_look) m_look(m_isHighlighted, m_isLocked, immediately);
}

// --- Toolbar ---

void TabToolbar::Awake() {
    if (m_tabButtons.empty()) {
        // Every tab button below, in hierarchy order.
        for (const engine::Handle<TabToolbarButton>& button : GetComponentsInChildren<TabToolbarButton>(true))
            m_tabButtons.push_back(button);
    }
    engine::Handle<TabToolbar> self(this);
    // A dead handle is skipped but keeps its slot: a button's index must equal its position here,
    // since GetTab looks it up that way.
    for (size_t i = 0; i < m_tabButtons.size(); ++i) {
        if (TabToolbarButton* button = m_tabButtons[i].get())
            button->Config(static_cast<int>(i), [self](int index) {
                if (TabToolbar* toolbar = self.get()) toolbar->ChangeTab(index, true, true);
            });
    }
    m_configured = true;
}

void TabToolbar::OnEnable() {
    TabToolbarEvents::Swiped.Subscribe([this](int dir) { OnSwiped(dir); }, this);
}

void TabToolbar::OnDisable() { TabToolbarEvents::Swiped.UnsubscribeOwner(this); }

engine::Task TabToolbar::FirstSelection(engine::Handle<TabToolbar> self) {
    // The buttons' first frames (their locks) have run by the end of this one.
    co_await engine::WaitForEndOfFrame();
    TabToolbar* toolbar = self.get();
    if (!toolbar) co_return;
    TabToolbarEvents::SendTabChangingEnabledChanged(toolbar->m_tabChangingEnabled);
    // With the defaults this moves the selection from 0 to 1 and the last index from -1 to 0. A
    // locked default tab leaves both as they were and sends no TabChange.
    toolbar->ChangeTab(toolbar->m_defaultSelected, true, true);
}

void TabToolbar::Start() { StartCoroutine(FirstSelection(engine::Handle<TabToolbar>(this))); }

void TabToolbar::ChangeTab(int index, bool forced, bool immediately) {
    if (!forced && !m_tabChangingEnabled) {
        TabToolbarEvents::SendSwipeCancelled();
        return;
    }
    TabToolbarButton* target = GetTab(index);
    if (!target || target->IsLocked()) return;
    m_lastSelectedTabIndex = m_selectedTabIndex;
    m_selectedTabIndex = index;
    for (const engine::Handle<TabToolbarButton>& button : m_tabButtons)
        if (TabToolbarButton* tab = button.get()) tab->Highlight(tab->TabIndex() == index, immediately);
    TabToolbarEvents::SendTabChange(index, immediately);
}

void TabToolbar::OnSwiped(int dir) {
    if (dir == 0) return;
    // Steps over locked or inactive tabs: from tab 0 with tab 1 locked, dir 1 tries 1, then takes
    // 2. Running off either end cancels the swipe. A dir of 0 could loop without end, hence the
    // check above.
    for (int i = m_selectedTabIndex + dir; i >= 0 && i < GetTabsCount(); i += dir) {
        TabToolbarButton* tab = GetTab(i);
        if (IsAvailable(tab)) {
            ChangeTab(i, true, true);
            return;
        }
    }
    TabToolbarEvents::SendSwipeCancelled();
}

void TabToolbar::SetTabChangingEnabled(bool value) {
    m_tabChangingEnabled = value;
    TabToolbarEvents::SendTabChangingEnabledChanged(value);
}

void TabToolbar::SetTabLocked(int index, bool locked) {
    if (TabToolbarButton* tab = GetTab(index)) tab->SetLockStatus(locked);
}

TabToolbarButton* TabToolbar::GetTab(int index) const {
    if (index < 0 || index >= GetTabsCount()) return nullptr;
    return m_tabButtons[static_cast<size_t>(index)].get();
}

bool TabToolbar::IsAvailable(const TabToolbarButton* button) const {
    return button && !button->IsLocked() && button->gameObject()->activeInHierarchy();
}

// --- Level lock ---

void LockTabUntilLevel::Refresh() {
    if (TabToolbarButton* button = GetComponent<TabToolbarButton>().get()) button->SetLockStatus(MustBeLocked());
}

// With unlock level 5, CurrentLevel 3 gives 4 < 5 and stays locked; 4 gives 5 < 5 and opens.
bool LevelLockedTab::MustBeLocked() const { return Vorlen::CurrentLevel() + 1 < m_unlockLevel; }
