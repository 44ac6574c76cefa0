/*
 * Holds an on/off state, shows it through a mark, and coordinates with an optional group. Clicks
 * and setters end in Set, which may refuse a switch-off, then stores the state, has the group turn
 * the others off, updates the mark and notifies. The group lists a toggle only while it is
 * enabled, so OnEnable and OnDisable register and unregister it.
 */
#include "engine/ui/controls/Toggle.h"

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/controls/ToggleGroup.h"

namespace engine::UI {

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    if (m_isOn == value) return;
    ToggleGroup* group = m_group.get();
    bool inGroup = group && group->isActiveAndEnabled() && isActiveAndEnabled();
    // The last toggle that is on refuses to go off, unless the group allows it or is itself
    // switching this one off. Outside an enabled group the state changes freely.
    if (!value && inGroup && !group->allowSwitchOff() && !m_switchingOffForGroup) {
        // The group needs one on; only another toggle going on turns this one off.
        bool othersOn = false;
        for (const Handle<Toggle>& t : group->ActiveToggles())
            if (t.get() != this) othersOn = true;
        if (!othersOn) return;
    }
    // Stored before the group is told, so while the others go off and their listeners run, this
    // toggle already counts as on.
    m_isOn = value;
    if (value && inGroup) group->NotifyToggleOn(this, notify);
    ShowMark();
    if (notify) m_onValueChanged.Invoke(m_isOn);
}

void Toggle::ShowMark() {
    if (Graphic* g = m_graphic.get()) {
        // A group on the mark's object fades the mark with what it holds (a knob, say).
        if (Handle<CanvasGroup> group = g->GetComponent<CanvasGroup>()) {
            group->SetAlpha(m_isOn ? 1.0f : 0.0f);
            return;
        }
        Color t = g->tint();
        // Only alpha is switched; the mark keeps its red, green and blue.
        g->SetTint({t.r, t.g, t.b, m_isOn ? 1.0f : 0.0f});
    }
}

void Toggle::SetGraphic(Handle<Graphic> graphic) {
    m_graphic = graphic;
    ShowMark();
}

void Toggle::SetGroup(Handle<ToggleGroup> group) {
    if (ToggleGroup* old = m_group.get()) old->UnregisterToggle(this);
    m_group = group;
    // A disabled toggle just remembers the group; OnEnable registers it later.
    if (ToggleGroup* g = m_group.get(); g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (m_isOn) g->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = m_group.get()) {
        g->RegisterToggle(this);
        // A toggle enabled while on turns the others off, so among several that start on, the last
        // one enabled stays on.
        if (m_isOn) g->NotifyToggleOn(this);
    }
    ShowMark();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = m_group.get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

}  // namespace engine::UI
