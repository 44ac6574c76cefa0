#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine::UI {
class RectTransform;
}

// Where each sub-screen of the home row stands: the shown ones side by side,
// centred on the container, one view width apart. A hidden one takes the
// place of its nearest shown neighbour, so moving to it never leaves the view
// between two pages.
struct SubScreenRow {
    std::vector<float> x;
    float minX = 0.0f;
    float maxX = 0.0f;
    float extraLeft = 0.0f;
    float extraRight = 0.0f;

    static SubScreenRow LayOut(const std::vector<bool>& hidden, float width);
    // The container's x that shows sub-screen index (clamped into the row).
    float ContainerX(int index) const;
};

// The container of the home sub-screens: slides so that the selected tab's
// sub-screen fills the view, and takes locked ones out of the row.
class SubScreenManager : public engine::Behaviour {
public:
    SubScreenManager() = default;
    SubScreenManager(const SubScreenManager&) = default;

    void SetSubScreens(std::vector<engine::Handle<engine::UI::RectTransform>> screens) {
        m_subScreens = std::move(screens);
    }
    void SetExtraScreens(engine::Handle<engine::UI::RectTransform> left, engine::Handle<engine::UI::RectTransform> right) {
        m_extraScreenLeft = left;
        m_extraScreenRight = right;
    }
    void SetDontShowLockedScreens(bool value) { m_dontShowLockedScreens = value; }
    // The page shown before the toolbar makes its first choice.
    void SetSelectedIndex(int index) { m_selectedTabIndex = index; }

    void Config();
    void SetScreenPositions();
    void MoveTo(int index, bool immediately);
    int SelectedIndex() const { return m_selectedTabIndex; }
    const SubScreenRow& Row() const { return m_row; }
    bool IsLocked(int index) const;

protected:
    void Start() override { Config(); }
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnTabChange(int index, bool immediately);
    void OnDragged(float amount);
    void OnLockChanged(int index, bool locked);
    int Count() const { return static_cast<int>(m_subScreens.size()); }

    std::vector<engine::Handle<engine::UI::RectTransform>> m_subScreens;
    engine::Handle<engine::UI::RectTransform> m_extraScreenLeft;
    engine::Handle<engine::UI::RectTransform> m_extraScreenRight;
    engine::Handle<engine::UI::RectTransform> m_screenContainer;
    bool m_dontShowLockedScreens = true;
    std::vector<bool> m_tabsLockStatus;
    SubScreenRow m_row;
    int m_selectedTabIndex = 0;
    float m_laidOutWidth = -1.0f;
    bool m_configured = false;
};
