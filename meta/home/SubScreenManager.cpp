/*
 * Lays the home pages out in a row and slides their container so that the selected one fills the
 * view. Toolbar events drive it: tab changes and drags end in MoveTo, while lock changes may first
 * rebuild the row through SetScreenPositions. SubScreenRow holds the pure arithmetic, and the
 * manager applies its positions to the page transforms. Config must run before anything can slide,
 * since it fetches the container. The selected index is shared by all these paths and decides
 * which page is active.
 */
#include "meta/home/SubScreenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/RectTransform.h"
#include "meta/home/TabToolbarConfig.h"
#include "meta/home/TabToolbarEvents.h"

using engine::UI::RectTransform;

// For hidden {false, true, false} and width 100, two pages are shown and the centre is 0.5, so
// they stand at -50 and 50. The hidden middle page finds its left neighbour first and takes -50,
// and the extra screens land at -150 and 150.
SubScreenRow SubScreenRow::LayOut(const std::vector<bool>& hidden, float width) {
    SubScreenRow row;
    const int n = static_cast<int>(hidden.size());
    row.x.assign(static_cast<size_t>(n), 0.0f);
    const int shown = static_cast<int>(std::count(hidden.begin(), hidden.end(), false));
    // Centred over the shown pages only: counting the hidden ones would leave
    // the row half a page off for each of them.
    const float centre = (static_cast<float>(std::max(shown, 1)) - 1.0f) * 0.5f;
    // Start from the opposite extremes so that the first shown page sets both bounds.
    row.minX = std::numeric_limits<float>::max();
    row.maxX = std::numeric_limits<float>::lowest();
    int k = 0;
    for (int i = 0; i < n; ++i) {
        if (hidden[static_cast<size_t>(i)]) continue;
        const float x = width * (static_cast<float>(k) - centre);
        row.x[static_cast<size_t>(i)] = x;
        row.minX = std::min(row.minX, x);
        row.maxX = std::max(row.maxX, x);
        ++k;
    }
    // With no page shown the bounds still hold their starting extremes, which would throw the
    // extra screens far off.
    if (k == 0) row.minX = row.maxX = 0.0f;
    // A hidden page stands where its nearest shown neighbour (to the left first) stands.
    for (int i = 0; i < n; ++i) {
        if (!hidden[static_cast<size_t>(i)]) continue;
        int j = -1;
        // Widens the search one step at a time on both sides; j stays -1 when every page is
        // hidden.
        for (int d = 1; d < n && j < 0; ++d) {
            if (i - d >= 0 && !hidden[static_cast<size_t>(i - d)]) j = i - d;
            else if (i + d < n && !hidden[static_cast<size_t>(i + d)]) j = i + d;
        }
        row.x[static_cast<size_t>(i)] = j >= 0 ? row.x[static_cast<size_t>(j)] : 0.0f;
    }
    row.extraLeft = row.minX - width;
    row.extraRight = row.maxX + width;
    return row;
}

float SubScreenRow::ContainerX(int index) const {
    if (x.empty()) return 0.0f;
    index = std::clamp(index, 0, static_cast<int>(x.size()) - 1);
    // The container moves against the page: one standing at 50 is brought to the middle by a
    // container x of -50.
    return -x[static_cast<size_t>(index)];
}

bool SubScreenManager::IsLocked(int index) const {
    return index >= 0 && index < static_cast<int>(m_tabsLockStatus.size()) && m_tabsLockStatus[static_cast<size_t>(index)];
}

void SubScreenManager::OnEnable() {
    // Each enable starts with every tab unlocked and fixes the size of the lock list. The pages
    // must be set by then, because OnLockChanged ignores an index beyond this list.
    m_tabsLockStatus.assign(m_subScreens.size(), false);
    TabToolbarEvents::TabChange.Subscribe([this](int index, bool immediately) { OnTabChange(index, immediately); }, this);
    TabToolbarEvents::Dragged.Subscribe([this](float amount) { OnDragged(amount); }, this);
    TabToolbarEvents::TabLocked.Subscribe([this](int index) { OnLockChanged(index, true); }, this);
    TabToolbarEvents::TabUnlocked.Subscribe([this](int index) { OnLockChanged(index, false); }, this);
    // Before Config there is no container to take a width from, so the first layout is left to it.
    if (m_configured) SetScreenPositions();
}

void SubScreenManager::OnDisable() {
    TabToolbarEvents::TabChange.UnsubscribeOwner(this);
    TabToolbarEvents::Dragged.UnsubscribeOwner(this);
    TabToolbarEvents::TabLocked.UnsubscribeOwner(this);
    TabToolbarEvents::TabUnlocked.UnsubscribeOwner(this);
}

void SubScreenManager::Config() {
    m_screenContainer = GetComponent<RectTransform>();
    m_configured = true;
    SetScreenPositions();
    MoveTo(m_selectedTabIndex, true);
}

void SubScreenManager::LateUpdate() {
    // The pages are one view wide: lay them out again when the view changes size.
    const RectTransform* container = m_screenContainer.get();
    // An exact comparison is enough, as the stored width is a copy of this same value from the
    // last layout.
    if (container && container->rect().width != m_laidOutWidth) {
        SetScreenPositions();
        MoveTo(m_selectedTabIndex, true);
    }
}

// Places the pages but leaves the container where it is. After a change of width or locks the
// caller follows with an immediate MoveTo, or the view would rest on the old offset.
void SubScreenManager::SetScreenPositions() {
    const RectTransform* container = m_screenContainer.get();
    const float width = container ? container->rect().width : 0.0f;
    m_laidOutWidth = width;
    std::vector<bool> hidden(m_subScreens.size(), false);
    if (m_dontShowLockedScreens)
        for (size_t i = 0; i < hidden.size(); ++i) hidden[i] = IsLocked(static_cast<int>(i));
    m_row = SubScreenRow::LayOut(hidden, width);
    for (size_t i = 0; i < m_subScreens.size(); ++i) {
        RectTransform* screen = m_subScreens[i].get();
        if (!screen) continue;
        screen->SetAnchoredPosition({m_row.x[i], 0.0f});
        screen->gameObject()->SetActive(static_cast<int>(i) == m_selectedTabIndex);
    }
    if (RectTransform* left = m_extraScreenLeft.get()) left->SetAnchoredPosition({m_row.extraLeft, 0.0f});
    if (RectTransform* right = m_extraScreenRight.get()) right->SetAnchoredPosition({m_row.extraRight, 0.0f});
}

void SubScreenManager::MoveTo(int index, bool immediately) {
    if (m_subScreens.empty()) return;
    // The old page goes off before the new one comes on. When both are the same page, as after a
    // new layout, the reverse order would leave it switched off.
    if (RectTransform* current = m_subScreens[static_cast<size_t>(std::clamp(m_selectedTabIndex, 0, Count() - 1))].get())
        current->gameObject()->SetActive(false);
    index = std::clamp(index, 0, Count() - 1);
    if (RectTransform* next = m_subScreens[static_cast<size_t>(index)].get()) next->gameObject()->SetActive(true);
    m_selectedTabIndex = index;
    RectTransform* container = m_screenContainer.get();
    if (!container) return;
    // Only across: the row keeps its height over the toolbar.
    const engine::Vector2 target{m_row.ContainerX(index), container->anchoredPosition().y};
    const TabToolbarConfig* config = TabToolbarConfig::Instance();
    if (immediately || !config) {
        // A slide still running would go on writing the position and undo this jump.
        engine::tween::DOKill(container);
        container->SetAnchoredPosition(target);
        return;
    }
    engine::tween::DOKill(container);
    engine::tween::DOAnchorPos(container, target, config->highlightAnimDuration).SetEase(config->highlightEase);
}

void SubScreenManager::OnTabChange(int index, bool immediately) {
    // Choosing the selected tab again must not restart its slide.
    if (index != m_selectedTabIndex) MoveTo(index, immediately);
}

void SubScreenManager::OnDragged(float amount) {
    if (m_subScreens.empty()) return;
    // Only whole pages count: 0.9 truncates to 0 and changes nothing, while 1.0 goes one page to
    // the right and -1.0 one to the left.
    const int index = std::clamp(m_selectedTabIndex + static_cast<int>(std::trunc(amount)), 0, Count() - 1);
    if (index != m_selectedTabIndex) MoveTo(index, false);
}

void SubScreenManager::OnLockChanged(int index, bool locked) {
    if (index < 0 || index >= static_cast<int>(m_tabsLockStatus.size())) return;
    m_tabsLockStatus[static_cast<size_t>(index)] = locked;
    if (!m_dontShowLockedScreens) return;
    // Hiding or showing one page shifts the others, so the row is rebuilt and the container jumps
    // to the selected page's new place.
    SetScreenPositions();
    MoveTo(m_selectedTabIndex, true);
}
