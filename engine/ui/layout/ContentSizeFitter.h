#pragma once

#include "engine/scene/Behaviour.h"

namespace engine::UI {

// Sizes its own rectangle to what its content needs (its layout group's or
// graphics' min or preferred size), keeping the anchors.
class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter&) = default;

    FitMode horizontalFit() const { return m_horizontal; }
    void SetHorizontalFit(FitMode mode) { m_horizontal = mode; }
    FitMode verticalFit() const { return m_vertical; }
    void SetVerticalFit(FitMode mode) { m_vertical = mode; }

    // Applies the fit now (the layout pass does it each frame).
    void SetLayout();

private:
    FitMode m_horizontal = FitMode::Unconstrained;
    FitMode m_vertical = FitMode::Unconstrained;
};

}  // namespace engine::UI
