#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonValue.h"
#include "core/json/OrderedMap.h"

namespace VLLocalisation::Localisation {

// One language's table, parsed from its resource:
//   {"version": 3, "locale": "en", "text": {"menu": {"play": "Play", "tips": ["..", ".."]}}}
// Texts and nested tables stay in a tree looked up by dotted key; string
// arrays are kept apart under the dotted path of the array.
class LocalisedLanguage {
public:
    using StringTable = ZUDiru::Utils::JsonTable;  // values: texts or nested tables
    using ArrayTable = ZUDiru::Utils::OrderedMap<std::string, std::vector<std::string>>;

    LocalisedLanguage() = default;
    // Reads "text", "version" and "locale" of a decoded resource. A "text"
    // that is not an object gives an empty table.
    explicit LocalisedLanguage(const ZUDiru::Utils::JsonTable& resource);

    int32_t Version() const { return m_version; }
    const StringTable& Strings() const { return m_strings; }
    const ArrayTable& Arrays() const { return m_arrays; }
    const std::optional<std::string>& ID() const { return m_id; }

    // The text at a dotted key; none when a part is missing or the key ends
    // on a table.
    std::optional<std::string> GetString(const std::string& key) const;
    // The array at a dotted key, or null.
    const std::vector<std::string>* GetArray(const std::string& key) const;
    // Whether a dotted key names a text, a table or an array.
    bool ContainsKey(const std::string& key) const;

private:
    void Walk(const ZUDiru::Utils::JsonTable& source, const std::string& path, StringTable& target);
    const ZUDiru::Utils::JsonValue* Find(const std::string& key) const;

    StringTable m_strings;
    ArrayTable m_arrays;
    int32_t m_version = 0;
    std::optional<std::string> m_id;
};

}  // namespace VLLocalisation::Localisation
