#pragma once

// The codec as it was before the single-pass rewrite, kept only so the tests
// can compare the new reader and writer with it byte for byte.

#include <optional>
#include <string>
#include <string_view>

#include "core/json/JsonValue.h"

namespace LegacyJson {

ZUDiru::Utils::JsonValue Decode(std::string_view text, bool& success);
std::optional<std::string> Encode(const ZUDiru::Utils::JsonValue& value, bool pretty);

}  // namespace LegacyJson
