/*
 * Keeps a list of registered toggles and switches the others off when one goes on. It calls back
 * into Toggle::Set, whose listeners may change the list, so the loops that switch toggles run over
 * a copy.
 */
#include "engine/ui/controls/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/controls/Toggle.h"

namespace engine::UI {

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

// "Active" here means registered and on; handles whose toggle is gone are skipped.
std::vector<Handle<Toggle>> ToggleGroup::ActiveToggles() const {
    std::vector<Handle<Toggle>> on;
    for (const Handle<Toggle>& t : m_toggles)
        if (t && t->isOn()) on.push_back(t);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = m_allowSwitchOff;
    // Without this, the last toggle still on would refuse to go off.
    m_allowSwitchOff = true;
    for (const Handle<Toggle>& t : std::vector<Handle<Toggle>>(m_toggles))
        if (Toggle* toggle = t.get()) toggle->Set(false, notify);
    m_allowSwitchOff = old;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (!toggle) return;
    for (const Handle<Toggle>& t : m_toggles)
        if (t.get() == toggle) return;
    m_toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Handles of destroyed toggles are dropped in the same pass.
    std::erase_if(m_toggles, [toggle](const Handle<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    for (const Handle<Toggle>& t : std::vector<Handle<Toggle>>(m_toggles)) {
        Toggle* other = t.get();
        if (!other || other == toggle || !other->isOn()) continue;
        // Marks the switch-off as the group's own, which Toggle::Set lets through without its
        // last-one-on check.
        other->m_switchingOffForGroup = true;
        other->Set(false, notify);
        other->m_switchingOffForGroup = false;
    }
}

}  // namespace engine::UI
