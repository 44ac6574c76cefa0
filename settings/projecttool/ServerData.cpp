/*
 * Decodes the text and, when its root is an object, moves that object into the record; otherwise
 * gives none.
 */
#include "settings/projecttool/ServerData.h"

#include <utility>

#include "core/json/JsonSerializer.h"

std::optional<ServerData> ServerData::CreateFromJSON(const std::string& json) {
    bool decoded = false;
    ZUDiru::Utils::JsonValue root = ZUDiru::Utils::JsonSerializer::JsonDecode(json, decoded);
    if (!decoded || !root.AsTable()) return std::nullopt;
    return ServerData{std::move(*root.AsTable())};
}
