#pragma once

#include <string_view>
#include <vector>

#include "core/debug/DebuggerSetting.h"

namespace ZUDiru::Debugging {

// The per-channel switch asset of the logger.
class DebuggerSettingsScriptable {
public:
    static constexpr std::string_view SCRIPTABLE_PATH = "Assets/Resources/DebuggerSettings";
    static constexpr std::string_view SCRIPTABLE_FILENAME = "DebuggerSettings.asset";
    static constexpr std::string_view SCRIPTABLE_FULL_PATH =
        "Assets/Resources/DebuggerSettings/DebuggerSettings.asset";
    // The path the resource loader is asked for.
    static constexpr std::string_view SCRIPTABLE_RESOURCES_PATH = "DebuggerSettings/DebuggerSettings";
    static constexpr bool DEFAULT_SYSTEM_VALUE = true;

    // One entry per channel value, MAX_SYSTEMS included, all on, in order of name.
    DebuggerSettingsScriptable();
    // Keeps the given list as it is.
    explicit DebuggerSettingsScriptable(std::vector<DebuggerSetting> settings);

    const std::vector<DebuggerSetting>& DebuggerSettings() const { return m_debuggerSettings; }
    bool DebugConsoleEnabled() const { return m_debugConsoleEnabled; }
    void SetDebugConsoleEnabled(bool value) { m_debugConsoleEnabled = value; }

    void SetAllEnabled(bool value);

private:
    std::vector<DebuggerSetting> m_debuggerSettings;
    bool m_debugConsoleEnabled = true;
};

}  // namespace ZUDiru::Debugging
