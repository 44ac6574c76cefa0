/*
 * Pairs a shared channel with its on/off switch and gives the channel's name as text, writing the
 * number instead when the name lookup comes back empty.
 */
#include "core/debug/DebuggerSetting.h"

namespace ZUDiru::Debugging {

DebuggerSetting::DebuggerSetting(SharedSystems::Systems debugSystem, bool isEnabled)
    : m_debugSystem(debugSystem), m_isEnabled(isEnabled) {}

std::string DebuggerSetting::SystemName() const {
    const std::string_view name = SharedSystems::SystemName(m_debugSystem);
    return name.empty() ? std::to_string(static_cast<int32_t>(m_debugSystem)) : std::string(name);
}

DebuggerSetting DebuggerSetting::Clone() const { return DebuggerSetting(m_debugSystem, m_isEnabled); }

}  // namespace ZUDiru::Debugging
