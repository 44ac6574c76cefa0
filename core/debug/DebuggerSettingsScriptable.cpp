#include "core/debug/DebuggerSettingsScriptable.h"

#include <algorithm>

namespace ZUDiru::Debugging {

DebuggerSettingsScriptable::DebuggerSettingsScriptable() {
    m_debuggerSettings.reserve(SharedSystems::kSystemNames.size());
    for (size_t i = 0; i < SharedSystems::kSystemNames.size(); ++i) {
        m_debuggerSettings.emplace_back(static_cast<SharedSystems::Systems>(i), DEFAULT_SYSTEM_VALUE);
    }
    // Ordinal order; for these upper-case names it matches the culture-aware order
    // (no two names differ first at an underscore against a letter).
    std::stable_sort(m_debuggerSettings.begin(), m_debuggerSettings.end(),
                     [](const DebuggerSetting& a, const DebuggerSetting& b) {
                         return a.SystemName() < b.SystemName();
                     });
}

DebuggerSettingsScriptable::DebuggerSettingsScriptable(std::vector<DebuggerSetting> settings)
    : m_debuggerSettings(std::move(settings)) {}

void DebuggerSettingsScriptable::SetAllEnabled(bool value) {
    for (DebuggerSetting& setting : m_debuggerSettings) setting.SetIsEnabled(value);
}

}  // namespace ZUDiru::Debugging
