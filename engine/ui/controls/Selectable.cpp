/*
 * Turns pointer events and the interactable state into a tint on a target graphic. Pointer
 * handlers only update two flags and then call RefreshTransition, which recomputes the tint from
 * the current state, so it can be called at any time and in any order. LateUpdate repeats that
 * every frame because a canvas group higher up can change without telling this object.
 */
#include "engine/scene/ComponentCast.h"
#include "engine/ui/controls/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::UI {

Selectable::Selectable(const Selectable& other)
    : Behaviour(other),
      m_interactable(other.m_interactable),
      m_targetSet(other.m_targetSet),
      m_targetGraphic(other.m_targetGraphic),
      m_transition(other.m_transition),
      m_colors(other.m_colors) {}

Handle<RectTransform> Selectable::rectTransform() const { return GetComponent<RectTransform>(); }

void Selectable::SetInteractable(bool value) {
    m_interactable = value;
    RefreshTransition();
}

// Walks from this object to the root, and the first enabled group that is not interactable decides
// the answer. Disabled groups have no say, neither to block nor to stop the walk.
bool Selectable::IsInteractable() const {
    if (!m_interactable) return false;
    for (Transform* t = transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        bool stop = false;
        for (size_t i = 0; i < go->componentCount(); ++i) {
            auto* group = ComponentCast<CanvasGroup>(go->GetComponentAt(i));
            if (!group || !group->isActiveAndEnabled()) continue;
            if (!group->interactable()) return false;
            if (group->ignoreParentGroups()) stop = true;
        }
        // The walk stops only after all components of this object were examined, so a second group
        // on the same object can still block.
        if (stop) break;
    }
    return true;
}

// m_targetSet tells "never set" from "set to null": after an explicit null there is no fallback to
// the object's own graphic, and nothing is tinted.
Handle<Graphic> Selectable::targetGraphic() const {
    if (m_targetSet) return m_targetGraphic;
    return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Handle<Graphic> graphic) {
    // The outgoing graphic, including one found by the fallback, gets white back; otherwise it
    // would keep the last pressed or disabled tint with nobody updating it.
    if (Graphic* old = targetGraphic().get(); old && old != graphic.get()) old->SetTint(Color::white());
    m_targetGraphic = graphic;
    m_targetSet = true;
    RefreshTransition();
}

void Selectable::SetTransition(Transition transition) {
    m_transition = transition;
    // With None, RefreshTransition returns early, so the leftover tint has to be removed here.
    if (transition == Transition::None)
        if (Graphic* g = targetGraphic().get()) g->SetTint(Color::white());
    RefreshTransition();
}

void Selectable::SetColors(const ColorBlock& colors) {
    m_colors = colors;
    RefreshTransition();
}

void Selectable::RefreshTransition() {
    if (m_transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic().get();
    if (!g) return;
    // Disabled wins over pressed: a control made non-interactable under a finger shows the
    // disabled color at once.
    Color c = !IsInteractable() ? m_colors.disabledColor : (isPressed() && isActiveAndEnabled()) ? m_colors.pressedColor
                                                                                                 : m_colors.normalColor;
    float k = m_colors.colorMultiplier;
    // The multiplier scales alpha as well: the default pressed color with a multiplier of 0.5
    // gives 0.39 for each color channel and 0.5 for alpha.
    g->SetTint({c.r * k, c.g * k, c.b * k, c.a * k});
}

void Selectable::OnPointerDown(PointerEventData&) {
    m_pointerDown = true;
    m_pointerInside = true;
    RefreshTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
    m_pointerDown = false;
    RefreshTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    RefreshTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    RefreshTransition();
}

void Selectable::OnEnable() { RefreshTransition(); }

void Selectable::OnDisable() {
    // Both flags are cleared before the refresh, so a control disabled under a finger does not
    // come back looking pressed.
    m_pointerDown = false;
    m_pointerInside = false;
    RefreshTransition();
}

void Selectable::LateUpdate() { RefreshTransition(); }

}  // namespace engine::UI
