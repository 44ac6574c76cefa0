#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/json/JsonValue.h"
#include "core/utils/TypeName.h"

namespace VLGameCore {

namespace detail {
inline constexpr const char* kConfigLocationOld = "Configs";
// The asset's JSON from the resources at typeName, else at "Configs/" + typeName.
// Logs an error and answers nullopt when neither holds a readable asset.
std::optional<ZUDiru::Utils::JsonValue> LoadConfigJson(const std::string& typeName);
void ConfigError(const std::string& text);
bool CreateDirectoryIfMissing(const std::string& directory);
}  // namespace detail

// Base of the read-only configuration assets: T derives from GenericConfig<T>,
// is default constructible, names itself (see core/TypeName.h; the game's
// classes use their plain class name, "BoardConfig") and fills itself from
// the asset's JSON in FromJson.
//
// Instance() loads the asset once from the content folder, at the type name
// or else under "Configs/", and keeps it for the process. A missing asset is
// logged and not cached, so a later read looks again.
template <class T>
class GenericConfig {
public:
    static constexpr const char* CONFIG_LOCATION_OLD = detail::kConfigLocationOld;

    virtual ~GenericConfig() = default;

    static T* Instance() {
        if (!s_instance) {
            const std::string name = ZUDiru::Utils::TypeNameOf<T>();
            if (std::optional<ZUDiru::Utils::JsonValue> json = detail::LoadConfigJson(name)) {
                auto loaded = std::make_unique<T>();
                if (static_cast<GenericConfig*>(loaded.get())->FromJson(*json)) s_instance = std::move(loaded);
                else detail::ConfigError("Configuration asset " + name + " could not be read.");
            }
        }
        return s_instance.get();
    }
    // Replaces the cached asset (null forgets it).
    static void SetInstance(std::unique_ptr<T> instance) { s_instance = std::move(instance); }
    // Authoring support: creates the directory when it does not exist.
    static void ValidateDirectory(const std::string& directory) { detail::CreateDirectoryIfMissing(directory); }

    static void ResetForTests() { s_instance.reset(); }

    // Fills the fields from the asset's JSON; false when it is unusable.
    virtual bool FromJson(const ZUDiru::Utils::JsonValue& json) = 0;

protected:
    GenericConfig() = default;
    GenericConfig(const GenericConfig&) = default;
    GenericConfig& operator=(const GenericConfig&) = default;

private:
    static inline std::unique_ptr<T> s_instance;
};

}  // namespace VLGameCore
