#pragma once

#include "engine/scene/Behaviour.h"

namespace engine::UI {

// Sizes a layout group should use for this object instead of the ones it
// would work out (canvas units; a negative value means "not set").
class LayoutElement : public Behaviour {
public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;

    // Left alone by the layout groups and size fitters above.
    bool ignoreLayout() const { return m_ignoreLayout; }
    void SetIgnoreLayout(bool value) { m_ignoreLayout = value; }

    float minWidth() const { return m_minWidth; }
    void SetMinWidth(float value) { m_minWidth = value; }
    float minHeight() const { return m_minHeight; }
    void SetMinHeight(float value) { m_minHeight = value; }
    float preferredWidth() const { return m_preferredWidth; }
    void SetPreferredWidth(float value) { m_preferredWidth = value; }
    float preferredHeight() const { return m_preferredHeight; }
    void SetPreferredHeight(float value) { m_preferredHeight = value; }
    // Share of the space left over (relative to the siblings' shares).
    float flexibleWidth() const { return m_flexibleWidth; }
    void SetFlexibleWidth(float value) { m_flexibleWidth = value; }
    float flexibleHeight() const { return m_flexibleHeight; }
    void SetFlexibleHeight(float value) { m_flexibleHeight = value; }

    float min(int axis) const { return axis == 0 ? m_minWidth : m_minHeight; }
    float preferred(int axis) const { return axis == 0 ? m_preferredWidth : m_preferredHeight; }
    float flexible(int axis) const { return axis == 0 ? m_flexibleWidth : m_flexibleHeight; }

private:
    bool m_ignoreLayout = false;
    float m_minWidth = -1.0f;
    float m_minHeight = -1.0f;
    float m_preferredWidth = -1.0f;
    float m_preferredHeight = -1.0f;
    float m_flexibleWidth = -1.0f;
    float m_flexibleHeight = -1.0f;
};

}  // namespace engine::UI
