#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

// Turns horizontal drags across the home screen into tab changes: while the
// finger moves it reports the drag in screen widths, on release a fast swipe
// or one over half the screen changes tab, anything else is cancelled. A drag
// keeps the first axis it takes, so a vertical one never changes tab.
class TabSwipeDetector : public engine::Behaviour {
public:
    enum class SwipeState { None = 0, Horizontal = 1, Vertical = 2 };

    TabSwipeDetector() = default;
    TabSwipeDetector(const TabSwipeDetector&) = default;

    // One frame of the primary pointer, in screen pixels (the component's
    // Update feeds it from the input gate).
    void Step(bool pressed, bool held, bool released, engine::Vector2 position, float dt, float screenWidth);
    SwipeState State() const { return m_swipeState; }
    bool IsSwiping() const { return m_isSwiping; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // After the input gate has sampled this frame (its Update may run after ours).
    void LateUpdate() override;

private:
    void OnTabChangingEnabledChanged(bool enabled);

    engine::Vector2 m_startPos;
    engine::Vector2 m_diff;
    float m_swipeTime = 0.0f;
    float m_normalizedSwipeLength = 0.0f;
    bool m_isValidSwipe = false;
    bool m_isSwiping = false;
    bool m_isEnabled = true;
    SwipeState m_swipeState = SwipeState::None;
};
