/*
 * Turns a decoded JSON resource into one language's lookup tables. The constructor runs Walk over
 * "text", which splits the content in two: texts and nested tables form a tree in m_strings, and
 * arrays go into the flat m_arrays. GetString follows the tree through Find, GetArray looks up the
 * whole dotted key, and ContainsKey asks both. Nothing changes after construction.
 */
#include "presentation/localisation/LocalisedLanguage.h"

#include <utility>

#include "core/json/JsonSerializer.h"

namespace VLLocalisation::Localisation {

using ZUDiru::Utils::JsonList;
using ZUDiru::Utils::JsonSerializer;
using ZUDiru::Utils::JsonTable;
using ZUDiru::Utils::JsonValue;

// Each member is read on its own, so a missing one leaves its default: no texts, version 0 or no
// id. The manager rejects a table without an id.
LocalisedLanguage::LocalisedLanguage(const JsonTable& resource) {
    if (auto text = resource.find("text"); text != resource.end())
        if (const JsonTable* table = text->second.AsTable()) Walk(*table, "", m_strings);
    if (auto version = resource.find("version"); version != resource.end()) m_version = version->second.ToInt32(0);
    if (auto locale = resource.find("locale"); locale != resource.end())
        if (const std::string* id = locale->second.AsString()) m_id = *id;
}

// For {"menu": {"play": "Play", "tips": ["a"]}} the tree gets "menu" holding "play", while
// m_arrays gets "menu.tips". Values that are neither text, array nor object are left out.
void LocalisedLanguage::Walk(const JsonTable& source, const std::string& path, StringTable& target) {
    for (const auto& [key, value] : source) {
        // Arrays directly under "text" go under their own key, so a plain key finds them.
        const std::string dotted = path.empty() ? key : path + "." + key;
        if (const std::string* text = value.AsString()) {
            target.insert_or_assign(key, JsonValue(*text));
        } else if (const JsonList* list = value.AsList()) {
            std::vector<std::string> entries;
            entries.reserve(list->size());
            // A stray number or flag keeps its place as its JSON text, so indices stay true.
            for (const JsonValue& entry : *list)
                entries.push_back(entry.IsString() ? *entry.AsString()
                                                   : JsonSerializer::JsonEncode(entry).value_or(""));
            m_arrays.insert_or_assign(dotted, std::move(entries));
        } else if (const JsonTable* nested = value.AsTable()) {
            // Filled before it is moved into the parent. A table holding just arrays still leaves
            // an empty node, so ContainsKey finds its key.
            StringTable child;
            Walk(*nested, dotted, child);
            target.insert_or_assign(key, JsonValue(std::move(child)));
        }
    }
}

// "menu.play" looks up "menu" in the root, then "play" in the table found there. The pointer leads
// into m_strings.
const JsonValue* LocalisedLanguage::Find(const std::string& key) const {
    const StringTable* table = &m_strings;
    const JsonValue* found = nullptr;
    size_t start = 0;
    while (true) {
        // Null when the previous part was a text, so "menu.play.x" ends here.
        if (!table) return nullptr;
        const size_t dot = key.find('.', start);
        const std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        auto it = table->find(part);
        if (it == table->end()) return nullptr;
        found = &it->second;
        if (dot == std::string::npos) return found;
        table = found->AsTable();
        // At most the key's length, even after a trailing dot; substr then gives an empty part
        // instead of throwing.
        start = dot + 1;
    }
}

std::optional<std::string> LocalisedLanguage::GetString(const std::string& key) const {
    const JsonValue* found = Find(key);
    if (!found || !found->IsString()) return std::nullopt;
    return *found->AsString();
}

const std::vector<std::string>* LocalisedLanguage::GetArray(const std::string& key) const {
    auto it = m_arrays.find(key);
    return it == m_arrays.end() ? nullptr : &it->second;
}

bool LocalisedLanguage::ContainsKey(const std::string& key) const {
    return Find(key) != nullptr || GetArray(key) != nullptr;
}

}  // namespace VLLocalisation::Localisation
