/*
 * Resizes the object's own rectangle, width before height, to the min or preferred size that
 * LayoutUtility reports; without a RectTransform it does nothing.
 */
#include "engine/ui/layout/ContentSizeFitter.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInternal.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace engine::UI {

void ContentSizeFitter::SetLayout() {
    RectTransform* rt = detail::Find<RectTransform>(gameObject());
    if (!rt) return;
    for (int axis = 0; axis < 2; ++axis) {
        FitMode mode = axis == 0 ? m_horizontal : m_vertical;
        // An unconstrained axis is skipped, so its size stays with the anchors or whatever else
        // sets it.
        if (mode == FitMode::Unconstrained) continue;
        float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
        rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
    }
}

}  // namespace engine::UI
