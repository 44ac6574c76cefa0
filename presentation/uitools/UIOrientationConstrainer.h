#pragma once

#include "engine/runtime/Screen.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine::UI {
class RectTransform;
}

// Fits its rectangle to the screen's safe area when created in landscape
// (left or right); in portrait it leaves the rectangle alone.
class UIOrientationConstrainer : public engine::Behaviour {
public:
    UIOrientationConstrainer() = default;
    UIOrientationConstrainer(const UIOrientationConstrainer&) = default;

    engine::ScreenOrientation currentOrientation() const { return m_currentOrientation; }

protected:
    void Awake() override;

private:
    engine::Handle<engine::UI::RectTransform> m_rectTransform;
    engine::ScreenOrientation m_currentOrientation = engine::ScreenOrientation::Portrait;
};
