#pragma once

#include <string>

#include "core/debug/SharedSystems.h"

namespace ZUDiru::Debugging {

// One entry of the logger's switch asset.
class DebuggerSetting {
public:
    DebuggerSetting(SharedSystems::Systems debugSystem, bool isEnabled);

    SharedSystems::Systems DebugSystem() const { return m_debugSystem; }
    void SetDebugSystem(SharedSystems::Systems value) { m_debugSystem = value; }
    bool IsEnabled() const { return m_isEnabled; }
    void SetIsEnabled(bool value) { m_isEnabled = value; }

    // The enumeration name ("AUDIO" for 8); a value outside the enumeration gives its number.
    std::string SystemName() const;

    DebuggerSetting Clone() const;

private:
    SharedSystems::Systems m_debugSystem;
    bool m_isEnabled;
};

}  // namespace ZUDiru::Debugging
