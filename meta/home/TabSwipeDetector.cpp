/*
 * Turns pointer input into horizontal swipe events for the tabs. LateUpdate feeds each frame's
 * input to Step, which follows one gesture from press to release: it settles on an axis, reports
 * drag amounts while held, and ends with either a swipe or a cancel. A toolbar event can switch
 * detection off, which also ends a gesture in progress.
 */
#include "meta/home/TabSwipeDetector.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/time/Time.h"
#include "meta/home/TabToolbarConfig.h"
#include "meta/home/TabToolbarEvents.h"
#include "presentation/vorlen/VLInput.h"

void TabSwipeDetector::OnEnable() {
    TabToolbarEvents::TabChangingEnabledChanged.Subscribe([this](bool enabled) { OnTabChangingEnabledChanged(enabled); },
                                                          this);
}

void TabSwipeDetector::OnDisable() { TabToolbarEvents::TabChangingEnabledChanged.UnsubscribeOwner(this); }

void TabSwipeDetector::LateUpdate() {
    if (!m_isEnabled) return;
    Step(VLInput::GetMouseButtonDown(0), VLInput::GetMouseButton(0), VLInput::GetMouseButtonUp(0),
         engine::Input::PointerPosition(0), engine::Time::unscaledDeltaTime(), static_cast<float>(engine::Screen::width()));
}

void TabSwipeDetector::Step(bool pressed, bool held, bool released, engine::Vector2 position, float dt,
                            float screenWidth) {
    // Stands in when no shared config exists, so the thresholds below can always be read.
    const TabToolbarConfig defaults;
    const TabToolbarConfig* config = TabToolbarConfig::Instance();
    if (!config) config = &defaults;
    if (pressed) {
        m_startPos = position;
        m_diff = {};
        m_swipeState = SwipeState::None;
        m_isValidSwipe = false;
        m_isSwiping = true;
        m_swipeTime = 0.0f;
        m_normalizedSwipeLength = 0.0f;
        return;
    }
    if (!m_isSwiping) return;
    if (held && !released) {
        m_swipeTime += dt;
        m_diff = {position.x - m_startPos.x, position.y - m_startPos.y};
        const float dx = std::fabs(m_diff.x), dy = std::fabs(m_diff.y);
        // The first axis to pass the threshold holds until release, so a vertical scroll that
        // drifts sideways never becomes a tab swipe. An exact diagonal settles nothing.
        if (dx > dy && dx > config->swipeIgnoreThreshold && m_swipeState != SwipeState::Vertical)
            m_swipeState = SwipeState::Horizontal;
        else if (dx < dy && dy > config->swipeIgnoreThreshold && m_swipeState != SwipeState::Horizontal)
            m_swipeState = SwipeState::Vertical;
        m_isValidSwipe = m_swipeState == SwipeState::Horizontal;
        if (m_isValidSwipe && screenWidth > 0.0f) {
            m_normalizedSwipeLength = std::clamp(m_diff.x / screenWidth, -1.0f, 1.0f);
            // The sign is flipped so that dragging left asks for the next page: 270 pixels left on
            // a 1080 wide screen gives -0.25 and sends 0.25.
            TabToolbarEvents::SendDragged(-m_normalizedSwipeLength);
        }
        return;
    }
    if (released || !held) {
        m_isSwiping = false;
        if (m_isValidSwipe) {
            // A quick flick counts whatever its length past the threshold; a slow drag must cover
            // more than half the screen. Both use the offset from the last held frame.
            if (m_swipeTime < config->fastSwipeTime || std::fabs(m_normalizedSwipeLength) > 0.5f)
                TabToolbarEvents::SendSwiped(m_diff.x < 0.0f ? 1 : -1);
            else
                TabToolbarEvents::SendSwipeCancelled();
        }
        m_isValidSwipe = false;
        m_swipeState = SwipeState::None;
    }
}

void TabSwipeDetector::OnTabChangingEnabledChanged(bool enabled) {
    m_isEnabled = enabled;
    if (!enabled) {
        // Listeners that have been receiving drag amounts are told the swipe is over, since no
        // release will be handled while disabled.
        if (m_isValidSwipe) TabToolbarEvents::SendSwipeCancelled();
        m_isSwiping = false;
        m_isValidSwipe = false;
        m_swipeState = SwipeState::None;
    }
}
