/*
 * Lays children out in a row or a column. ChildSizes gives the min, preferred and flexible size of
 * one child, CalcAlongAxis combines them into the group's own needs, and SetChildrenAlongAxis uses
 * both to hand out the real space. Along the stacking direction sizes add up; across it the
 * largest child counts.
 */
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInternal.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace engine::UI {

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    bool control = axis == 0 ? m_controlWidth : m_controlHeight;
    bool expand = axis == 0 ? m_forceExpandWidth : m_forceExpandHeight;
    if (!control) {
        // A child whose size isn't controlled counts with its current size, so it can't be
        // squeezed.
        min = preferred = detail::AxisOf(child->rect().size(), axis);
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Applies to uncontrolled children too: they get a larger cell but keep their size and are
    // aligned inside it.
    if (expand) flexible = std::max(flexible, 1.0f);
}

HorizontalOrVerticalLayoutGroup::Totals HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) const {
    const float padding = static_cast<float>(axis == 0 ? this->padding().horizontal() : this->padding().vertical());
    // True when the axis runs across the stacking direction, such as the width of a vertical
    // group.
    const bool alongOtherAxis = m_vertical != (axis == 1);
    Totals t{padding, padding, 0.0f};
    const auto children = rectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            t.min = std::max(min + padding, t.min);
            t.preferred = std::max(preferred + padding, t.preferred);
            t.flexible = std::max(flexible, t.flexible);
        } else {
            t.min += min + m_spacing;
            t.preferred += preferred + m_spacing;
            t.flexible += flexible;
        }
    }
    // The loop added a spacing after every child, so the last one is taken off. Three children of
    // 100 with spacing 10 and padding 20 come to 340.
    if (!alongOtherAxis && !children.empty()) {
        t.min -= m_spacing;
        t.preferred -= m_spacing;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

float HorizontalOrVerticalLayoutGroup::GetMinSize(int axis) const { return CalcAlongAxis(axis).min; }
float HorizontalOrVerticalLayoutGroup::GetPreferredSize(int axis) const { return CalcAlongAxis(axis).preferred; }
float HorizontalOrVerticalLayoutGroup::GetFlexibleSize(int axis) const { return CalcAlongAxis(axis).flexible; }

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) const {
    const float size = OwnSize(axis);
    const bool control = axis == 0 ? m_controlWidth : m_controlHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOtherAxis = m_vertical != (axis == 1);
    const float padding = static_cast<float>(axis == 0 ? this->padding().horizontal() : this->padding().vertical());
    const auto children = rectChildren();

    if (alongOtherAxis) {
        const float inner = size - padding;
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            ChildSizes(child, axis, min, preferred, flexible);
            // With an inner size of 200, a child of min 50 and preferred 120 gets 120, or 200 if
            // it is flexible. A min above the inner size wins and the child overflows.
            float required = Mathf::Clamp(inner, min, flexible > 0.0f ? size : preferred);
            float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                float offsetInCell = (required - detail::AxisOf(child->rect().size(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? this->padding().left : this->padding().top);
    const Totals totals = CalcAlongAxis(axis);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - totals.preferred;
    if (surplus > 0.0f) {
        // With nothing flexible to take the surplus, the whole block is aligned instead. The
        // padding is taken off because GetStartOffset is given the content size alone, as in the
        // branch above.
        if (totals.flexible == 0.0f) pos = GetStartOffset(axis, totals.preferred - padding);
        else flexibleMultiplier = surplus / totals.flexible;
    }
    float minMaxLerp = 0.0f;
    // How far between min and preferred the children can go: min 100, preferred 300 and size 200
    // give 0.5. The test avoids dividing by zero; below min the result is 0 and children keep
    // their min.
    if (totals.min != totals.preferred) minMaxLerp = Mathf::Clamp01((size - totals.min) / (totals.preferred - totals.min));

    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - detail::AxisOf(child->rect().size(), axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        pos += childSize + m_spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    // Width goes first, because a child's preferred height may depend on its width, as with a
    // flexible grid.
    SetChildrenAlongAxis(0);
    SetChildrenAlongAxis(1);
}

}  // namespace engine::UI
