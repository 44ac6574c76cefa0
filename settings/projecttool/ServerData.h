#pragma once

#include <optional>
#include <string>

#include "core/json/JsonValue.h"

// An answer of the maker's server to the project tool. Its members are the
// server's own and nothing here reads them, so the record keeps the object.
struct ServerData {
    ZUDiru::Utils::JsonTable data;

    // None when the text is not a JSON object.
    static std::optional<ServerData> CreateFromJSON(const std::string& json);
};
