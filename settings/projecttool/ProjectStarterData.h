#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonValue.h"

// The records the maker's project tool reads from its server. Nothing in the
// game fills or reads them.

struct ToolTips {
    std::vector<std::string> toolTips;
};

struct FacebookWindowSettings {
    std::string className;
    std::string link;
};

struct KeystoreSettings {
    std::string passSuffix;
};

struct DesktopToolSettings {
    ToolTips desktopToolTips;
};

struct EditorToolSettings {
    FacebookWindowSettings facebookWindowSettings;
    KeystoreSettings keystoreSettings;
    ToolTips editorToolTips;
};

struct ProjectConfigSettings {
    std::vector<std::string> configName;
    std::string companyName;
    std::string bundleIDAndroid;
    std::string bundleIDIOS;
    std::string projectDefinitions;
    bool generateNewKeyStore = false;
};

struct ProjectStarterData {
    std::vector<ProjectConfigSettings> projectConfigSettings;
    DesktopToolSettings desktopToolSettings;
    EditorToolSettings editorToolSettings;

    // A member that is missing or of another kind keeps its default, as do list
    // entries of another kind; none when the text is not a JSON object.
    static std::optional<ProjectStarterData> CreateFromJSON(const std::string& json);
    // The same from a decoded object.
    static ProjectStarterData FromJson(const ZUDiru::Utils::JsonTable& table);
};
