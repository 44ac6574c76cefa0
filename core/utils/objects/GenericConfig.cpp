/*
 * Finds and parses the JSON behind a configuration asset for GenericConfig<T>::Instance(), which
 * passes the result to the type's FromJson. Failures are logged through ConfigError and come back
 * as nullopt, so Instance() caches nothing and its next call tries again.
 */
#include "core/utils/objects/GenericConfig.h"

#include <filesystem>
#include <system_error>

#include "core/debug/Debugger.h"
#include "core/json/JsonSerializer.h"
#include "engine/scene/Resources.h"

namespace VLGameCore::detail {

std::optional<ZUDiru::Utils::JsonValue> LoadConfigJson(const std::string& typeName) {
    const std::string oldPath = std::string(kConfigLocationOld) + "/" + typeName;
    // For "BoardConfig" this tries BoardConfig, then Configs/BoardConfig. Text that loads but does
    // not parse ends the search, so a broken asset at the first path hides a good one at the
    // second.
    for (const std::string& path : {typeName, oldPath}) {
        std::optional<std::string> text = engine::Resources::LoadText(path);
        if (!text) continue;
        bool success = false;
        ZUDiru::Utils::JsonValue json = ZUDiru::Utils::JsonSerializer::JsonDecode(*text, success);
        if (success) return json;
        ConfigError("Configuration asset " + path + " is not valid JSON.");
        return std::nullopt;
    }
    ConfigError("Configuration asset " + typeName + " was found neither at " + typeName + " nor at " + oldPath + ".");
    return std::nullopt;
}

void ConfigError(const std::string& text) { ZUDiru::Debugging::Debugger::Error(text); }

bool CreateDirectoryIfMissing(const std::string& directory) {
    // With an error_code, both filesystem calls report failures here instead of throwing.
    std::error_code error;
    if (std::filesystem::exists(directory, error)) return true;
    std::filesystem::create_directories(directory, error);
    if (error) {
        ConfigError("Could not create the directory " + directory + ": " + error.message());
        return false;
    }
    return true;
}

}  // namespace VLGameCore::detail
