/*
 * Builds the mapper's list of client-id assets from JSON, using a process-wide table of factories
 * keyed by type name. Types must be registered before the first Instance() call: the loaded mapper
 * is cached, and entries whose type was unknown at that moment are not read again. A bad entry
 * costs only itself, since it is skipped with a warning and the loop goes on.
 */
#include "core/utils/objects/SerializableScriptableMapper.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "core/debug/Debugger.h"
#include "core/json/JsonSerializer.h"
#include "core/debug/SharedSystems.h"
#include "engine/scene/Resources.h"

using ZUDiru::Debugging::Debugger;
using ZUDiru::Utils::JsonValue;

namespace {

// A function-local static is built on first use, so RegisterType also works from static
// initialisers in other files.
std::unordered_map<std::string, SerializableScriptableMapper::Factory>& Factories() {
    static std::unordered_map<std::string, SerializableScriptableMapper::Factory> factories;
    return factories;
}

void Skip(size_t index, const std::string& why) {
    Debugger::Warning("Mapper entry " + std::to_string(index) + " skipped: " + why, SharedSystems::GAME_CORE);
}

std::optional<JsonValue> ReadAsset(const std::string& path) {
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) return std::nullopt;
    bool success = false;
    JsonValue json = ZUDiru::Utils::JsonSerializer::JsonDecode(*text, success);
    if (!success) return std::nullopt;
    return json;
}

}  // namespace

void SerializableScriptableMapper::RegisterType(const std::string& typeName, Factory factory) {
    Factories()[typeName] = std::move(factory);
}

void SerializableScriptableMapper::ClearTypesForTests() { Factories().clear(); }

// Only a non-table root fails. A missing list, or one that is not a list, gives an empty mapper
// that still counts as loaded.
bool SerializableScriptableMapper::FromJson(const JsonValue& json) {
    if (!json.IsTable()) return false;
    m_lookupTable.clear();
    const JsonValue* table = json.Find("m_lookupTable");
    if (!table || !table->AsList()) return true;
    const auto& entries = *table->AsList();
    for (size_t i = 0; i < entries.size(); ++i) {
        const JsonValue& entry = entries[i];
        const std::string type = entry.Find("type") ? entry.Find("type")->GetString() : std::string();
        auto factory = Factories().find(type);
        if (factory == Factories().end() || !factory->second) {
            Skip(i, "unknown type \"" + type + "\"");
            continue;
        }
        // Inline entries pass the whole entry, "type" included, to the object's FromJson. With a
        // "path", the asset's JSON replaces the entry entirely, so an "m_clientId" written beside
        // the path is ignored.
        std::optional<JsonValue> fields = entry;
        if (const JsonValue* path = entry.Find("path"); path && path->IsString()) {
            fields = ReadAsset(*path->AsString());
            if (!fields) {
                Skip(i, "no readable asset at " + *path->AsString());
                continue;
            }
        }
        ObjectPtr object = factory->second();
        if (!object || !object->FromJson(*fields)) {
            Skip(i, "its fields could not be read");
            continue;
        }
        object->OnAfterDeserialize();
        // Skipped entries leave no gap: if entry 1 of 0 to 2 fails, the table holds two objects,
        // while the warning gives the index in the JSON.
        m_lookupTable.push_back(std::move(object));
    }
    return true;
}

// Matches by address, not client id. Erasing drops the mapper's shared ownership, so weak
// references expire once no other owner remains.
void SerializableScriptableMapper::RemoveObject(const SerializableScriptableObject* obj) {
    auto it = std::find_if(m_lookupTable.begin(), m_lookupTable.end(),
                           [obj](const ObjectPtr& entry) { return entry.get() == obj; });
    if (it != m_lookupTable.end()) m_lookupTable.erase(it);
}
