#pragma once

#include <string>
#include <string_view>

#include "core/json/JsonValue.h"

namespace Balancy::Data {

// The profile storage's default documents per record type (data of the
// LiveOps service): a new record of a type with a default starts from it.
// None are set unless the service supplies them. Main thread only.
class ProfileDefaults {
public:
    static void Set(std::string_view typeName, ZUDiru::Utils::JsonTable document);
    // Null when the type has no default document.
    static const ZUDiru::Utils::JsonTable* Find(std::string_view typeName);
    static void Clear();
};

}  // namespace Balancy::Data
