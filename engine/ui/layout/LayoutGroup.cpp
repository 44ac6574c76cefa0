/*
 * Gives layout groups their shared steps: collecting the children that take part, finding where a
 * block of content starts, and pinning a child at a distance from the left or top edge. The start
 * offset is worked out from the group's current rectangle, so that rectangle must have its final
 * size before children are placed.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInternal.h"
#include "engine/ui/layout/LayoutElement.h"

namespace engine::UI {

// Keeps the hierarchy order. A disabled LayoutElement does not count, so its ignore flag has no
// effect.
std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    Transform* t = transform();
    for (int32_t i = 0; i < t->childCount(); ++i) {
        Transform* child = t->GetChild(i);
        GameObject* go = child->gameObject();
        if (!go->activeInHierarchy()) continue;
        RectTransform* rt = detail::Find<RectTransform>(go);
        if (!rt) continue;
        if (LayoutElement* e = detail::Find<LayoutElement>(go); e && e->isActiveAndEnabled() && e->ignoreLayout()) continue;
        out.push_back(rt);
    }
    return out;
}

// Relies on the alignment values running row by row in threes: 5 gives 5 % 3 = 2, so 1.0 across,
// and 5 / 3 = 1, so 0.5 down.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int index = static_cast<int>(m_childAlignment);
    return axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

float LayoutGroup::OwnSize(int axis) const {
    RectTransform* rt = detail::Find<RectTransform>(gameObject());
    return rt ? detail::AxisOf(rt->rect().size(), axis) : 0.0f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding +
                     static_cast<float>(axis == 0 ? m_padding.horizontal() : m_padding.vertical());
    // Not clamped: content larger than the group gives a negative surplus, and centre or end
    // alignment then moves the start back past the padding. With width 100, padding 10 on both
    // sides and content 40, the surplus is 40 and centring starts at 10 + 20 = 30.
    float surplus = OwnSize(axis) - required;
    return static_cast<float>(axis == 0 ? m_padding.left : m_padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    if (!child) return;
    SetChildAlongAxis(child, axis, pos, detail::AxisOf(child->rect().size(), axis));
}

}  // namespace engine::UI
