/*
 * Keeps the default documents in one map made on first use; setting a type again replaces its
 * document.
 */
#include "settings/profiles/ProfileDefaults.h"

#include <map>
#include <utility>

namespace Balancy::Data {

namespace {
std::map<std::string, ZUDiru::Utils::JsonTable, std::less<>>& Documents() {
    static std::map<std::string, ZUDiru::Utils::JsonTable, std::less<>> documents;
    return documents;
}
}  // namespace

void ProfileDefaults::Set(std::string_view typeName, ZUDiru::Utils::JsonTable document) {
    Documents().insert_or_assign(std::string(typeName), std::move(document));
}

// The pointer leads into the map: it holds until Clear, and Set for the same type changes the
// document behind it.
const ZUDiru::Utils::JsonTable* ProfileDefaults::Find(std::string_view typeName) {
    auto found = Documents().find(typeName);
    return found == Documents().end() ? nullptr : &found->second;
}

void ProfileDefaults::Clear() { Documents().clear(); }

}  // namespace Balancy::Data
