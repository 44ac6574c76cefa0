#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine::UI {

class Toggle;

// Keeps at most one of its toggles on.
class ToggleGroup : public Behaviour {
public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& other) : Behaviour(other), m_allowSwitchOff(other.m_allowSwitchOff) {}

    // Whether the toggle that is on may be switched off, leaving none on.
    bool allowSwitchOff() const { return m_allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { m_allowSwitchOff = value; }

    bool AnyTogglesOn() const;
    std::vector<Handle<Toggle>> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // A toggle of the group went on: the others go off.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);

private:
    bool m_allowSwitchOff = false;
    std::vector<Handle<Toggle>> m_toggles;
};

}  // namespace engine::UI
