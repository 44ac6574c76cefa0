#include "engine/ui/layout/LayoutGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInternal.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace engine::UI {

namespace {

LayoutElement* ElementOf(const GameObject* go) {
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (auto* e = dynamic_cast<LayoutElement*>(go->GetComponentAt(i)); e && e->isActiveAndEnabled()) return e;
    return nullptr;
}

LayoutGroup* GroupOf(const GameObject* go) {
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (auto* g = dynamic_cast<LayoutGroup*>(go->GetComponentAt(i)); g && g->isActiveAndEnabled()) return g;
    return nullptr;
}

float GraphicsPreferred(const GameObject* go, int axis) {
    float best = 0.0f;
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (auto* g = dynamic_cast<Graphic*>(go->GetComponentAt(i)); g && g->isActiveAndEnabled())
            best = std::max(best, detail::AxisOf(g->preferredSize(), axis));
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    if (!rect) return 0.0f;
    const GameObject* go = rect->gameObject();
    if (LayoutElement* e = ElementOf(go); e && e->min(axis) >= 0.0f) return e->min(axis);
    if (LayoutGroup* g = GroupOf(go)) return g->GetMinSize(axis);
    return 0.0f;
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    if (!rect) return 0.0f;
    const GameObject* go = rect->gameObject();
    float min = GetMinSize(rect, axis);
    float preferred = 0.0f;
    if (LayoutElement* e = ElementOf(go); e && e->preferred(axis) >= 0.0f) preferred = e->preferred(axis);
    else if (LayoutGroup* g = GroupOf(go)) preferred = g->GetPreferredSize(axis);
    else preferred = GraphicsPreferred(go, axis);
    return std::max(min, preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    if (!rect) return 0.0f;
    const GameObject* go = rect->gameObject();
    if (LayoutElement* e = ElementOf(go); e && e->flexible(axis) >= 0.0f) return e->flexible(axis);
    if (LayoutGroup* g = GroupOf(go)) return g->GetFlexibleSize(axis);
    return 0.0f;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (root) detail::LayoutSubtree(root->transform());
}

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    Transform* t = transform();
    for (int32_t i = 0; i < t->childCount(); ++i) {
        Transform* child = t->GetChild(i);
        GameObject* go = child->gameObject();
        if (!go->activeInHierarchy()) continue;
        RectTransform* rt = detail::Find<RectTransform>(go);
        if (!rt) continue;
        if (LayoutElement* e = ElementOf(go); e && e->ignoreLayout()) continue;
        out.push_back(rt);
    }
    return out;
}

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
