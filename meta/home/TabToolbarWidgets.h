#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}
namespace engine::UI {
class CanvasGroup;
class RectTransform;
class Text;
}

// The bar under the selected tab: jumps or slides to it, and follows the
// finger while a swipe drags the row.
class SelectionRect : public engine::Behaviour {
public:
    SelectionRect() = default;
    SelectionRect(const SelectionRect&) = default;

    void Config(engine::Handle<engine::UI::RectTransform> parent, float unselectedWidth, float selectedWidth);
    void MoveTo(float position, bool immediately);
    // Its left edge `position` tab widths from the parent's left edge.
    engine::Vector2 CalculatePosition(float position) const;
    int SelectedTabIndex() const { return m_selectedTabIndex; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    engine::Handle<engine::UI::RectTransform> m_rectTransform;
    engine::Handle<engine::UI::RectTransform> m_parentTransform;
    int m_selectedTabIndex = 0;
    float m_unselectedWidth = 0.0f;
    int m_tabCount = 0;
    float m_laidOutWidth = -1.0f;

public:
    // With a tab count, the widths follow the parent: each tab one share of it.
    void SetTabCount(int count) { m_tabCount = count; }
};

// A tab's badge: the number of pending notifications, 9 at most; entries
// that are not sticky go when the tab is selected.
class TabNotification : public engine::Behaviour {
public:
    TabNotification() = default;
    TabNotification(const TabNotification&) = default;

    void SetTab(int tabIndex) { m_tab = tabIndex; }
    void SetParts(engine::Handle<engine::GameObject> badge, engine::Handle<engine::UI::Text> text) {
        m_notificationObject = badge;
        m_text = text;
    }
    int Pending() const { return static_cast<int>(m_notifications.size()); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh();

    int m_tab = -1;
    engine::Handle<engine::GameObject> m_notificationObject;
    engine::Handle<engine::UI::Text> m_text;
    std::vector<bool> m_notifications;
};

// The short "locked" message over a locked tab: rises, shows a moment and
// fades away.
class LockedPopUp : public engine::Behaviour {
public:
    LockedPopUp() = default;
    LockedPopUp(const LockedPopUp&) = default;

    // -1: any tab.
    void SetTab(int tabIndex) { m_tab = tabIndex; }
    void SetPositions(engine::Vector2 start, engine::Vector2 end) {
        m_startPos = start;
        m_finalPos = end;
    }
    void SetMessage(engine::Handle<engine::UI::RectTransform> message) { m_transform = message; }
    void Activate();
    bool IsShowing() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FadeAway();

    engine::Vector2 m_startPos{0.0f, 0.0f};
    engine::Vector2 m_finalPos{0.0f, 120.0f};
    float m_animationTime = 0.5f;
    float m_delayAfterAnimation = 0.8f;
    bool m_doFade = true;
    float m_fadeInTime = 0.2f;
    float m_fadeOutTime = 0.3f;
    int m_tab = -1;
    engine::Handle<engine::UI::RectTransform> m_transform;
    engine::Handle<engine::UI::CanvasGroup> m_canvasGroup;
};
