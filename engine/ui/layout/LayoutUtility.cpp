/*
 * Finds the size an object asks for on one axis by trying its sources in a fixed order: the first
 * enabled LayoutElement, then the first enabled LayoutGroup, then a fallback. The fallback is zero
 * for minimum and flexible sizes, and the graphics for the preferred size. Each size is looked up
 * separately, so an element can set one of them and leave the others to the group.
 */
#include "engine/ui/layout/LayoutUtility.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInternal.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace engine::UI {

namespace {

// The first enabled element in component order wins. A second one is not consulted, even for a
// size the first leaves unset.
LayoutElement* ElementOf(const GameObject* go) {
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (auto* e = ComponentCast<LayoutElement>(go->GetComponentAt(i)); e && e->isActiveAndEnabled()) return e;
    return nullptr;
}

LayoutGroup* GroupOf(const GameObject* go) {
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (auto* g = ComponentCast<LayoutGroup>(go->GetComponentAt(i)); g && g->isActiveAndEnabled()) return g;
    return nullptr;
}

// Takes the largest graphic rather than the sum, because graphics on one object share its
// rectangle.
float GraphicsPreferred(const GameObject* go, int axis) {
    float best = 0.0f;
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (auto* g = ComponentCast<Graphic>(go->GetComponentAt(i)); g && g->isActiveAndEnabled())
            best = std::max(best, detail::AxisOf(g->preferredSize(), axis));
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    if (!rect) return 0.0f;
    const GameObject* go = rect->gameObject();
    // Zero counts as set, so an element with a minimum of 0 hides the group's minimum.
    if (LayoutElement* e = ElementOf(go); e && e->min(axis) >= 0.0f) return e->min(axis);
    if (LayoutGroup* g = GroupOf(go)) return g->GetMinSize(axis);
    return 0.0f;
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    if (!rect) return 0.0f;
    const GameObject* go = rect->gameObject();
    float min = GetMinSize(rect, axis);
    float preferred = 0.0f;
    // A group on the object hides its graphics, even when they would ask for more room.
    if (LayoutElement* e = ElementOf(go); e && e->preferred(axis) >= 0.0f) preferred = e->preferred(axis);
    else if (LayoutGroup* g = GroupOf(go)) preferred = g->GetPreferredSize(axis);
    else preferred = GraphicsPreferred(go, axis);
    // The minimum wins over a smaller preference: minimum 80 with preferred 50 gives 80.
    return std::max(min, preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    if (!rect) return 0.0f;
    const GameObject* go = rect->gameObject();
    if (LayoutElement* e = ElementOf(go); e && e->flexible(axis) >= 0.0f) return e->flexible(axis);
    if (LayoutGroup* g = GroupOf(go)) return g->GetFlexibleSize(axis);
    return 0.0f;
}

}  // namespace engine::UI
