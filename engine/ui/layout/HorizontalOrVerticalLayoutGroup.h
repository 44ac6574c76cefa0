/*
 * Holds the settings of a group that lines its children up along one axis. The two small
 * subclasses differ only in the flag they hand to the base constructor: false for a row, true for
 * a column. The size getters report to the layout of the parent, while SetLayout deals with the
 * group's own children. Both sides work one axis at a time, with 0 for horizontal and 1 for
 * vertical.
 */
#pragma once

#include "engine/ui/layout/LayoutGroup.h"

namespace engine::UI {

// Children in a row (horizontal) or a column (vertical, top to bottom).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

    float spacing() const { return m_spacing; }
    void SetSpacing(float spacing) { m_spacing = spacing; }
    // Give the children the room left over (as flexible size).
    bool childForceExpandWidth() const { return m_forceExpandWidth; }
    void SetChildForceExpandWidth(bool value) { m_forceExpandWidth = value; }
    bool childForceExpandHeight() const { return m_forceExpandHeight; }
    void SetChildForceExpandHeight(bool value) { m_forceExpandHeight = value; }
    // Set the children's sizes (from their min/preferred/flexible sizes);
    // without it only their positions are set.
    bool childControlWidth() const { return m_controlWidth; }
    void SetChildControlWidth(bool value) { m_controlWidth = value; }
    bool childControlHeight() const { return m_controlHeight; }
    void SetChildControlHeight(bool value) { m_controlHeight = value; }

    float GetMinSize(int axis) const override;
    float GetPreferredSize(int axis) const override;
    float GetFlexibleSize(int axis) const override;
    void SetLayout() override;

protected:
    // Protected, so a new group is made through a subclass that settles the direction.
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}

private:
    // The three sizes of one axis, handed back together by value; each starts at zero.
    struct Totals {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };
    Totals CalcAlongAxis(int axis) const;
    void SetChildrenAlongAxis(int axis) const;
    // Results come back through the three references, for one child on one axis.
    void ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;

    // Set by the constructor or by copying, with no setter.
    bool m_vertical;
    float m_spacing = 0.0f;
    // Expansion starts on and size control starts off, so a fresh group needs SetChildControlWidth
    // or SetChildControlHeight before it sizes its children on that axis.
    bool m_forceExpandWidth = true;
    bool m_forceExpandHeight = true;
    bool m_controlWidth = false;
    bool m_controlHeight = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
};

}  // namespace engine::UI
