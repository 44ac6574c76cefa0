/*
 * Loads JSON language tables on demand, keeps them by locale and answers text and array lookups
 * from the one in use. SetLanguage drives the loading through TryAccept and ReadLanguageFile,
 * which turns a resource into a LocalisedLanguage and files it in m_languages. The choice is
 * stored as a locale string that Current() resolves at each lookup, so a table replaced by a
 * higher version is picked up by itself. Until a language has been set, lookups find nothing.
 * SaveLanguageToFile stands apart: it writes a file and leaves the held tables as they are.
 */
#include "presentation/localisation/LocalisationManager.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/json/JsonSerializer.h"
#include "core/debug/SharedSystems.h"
#include "engine/runtime/Log.h"
#include "engine/math/Random.h"
#include "engine/scene/Resources.h"

namespace VLLocalisation::Localisation {

using ZUDiru::Debugging::Debugger;
using ZUDiru::Utils::JsonSerializer;
using ZUDiru::Utils::JsonValue;

namespace {

// A text the table lacks shows as the fallback; the log names the key once,
// so a run's development log tells which texts are missing.
std::string Missing(const std::string& key) {
    static std::mutex mutex;
    // Shared by the whole process and not reset on a language change, so a key missing in two
    // languages is logged for the first one.
    static std::set<std::string> reported;
    {
        // The lock ends with this block, before the warning is written; the mutex is not
        // recursive, so logging under it would deadlock if the logger asked for a missing text.
        std::lock_guard<std::mutex> lock(mutex);
        if (!reported.insert(key).second) return LocalisationManager::FALLBACK_TEXT;
    }
    Debugger::Warning("Localisation: no text for the key \"" + key + "\"; it shows as " +
                      LocalisationManager::FALLBACK_TEXT);
    return LocalisationManager::FALLBACK_TEXT;
}

// Language ids come from the device; only plain tags ("en", "pt_BR", "zh-Hant")
// may name a resource or a file.
bool IsPlainLanguageId(const std::string& id) {
    if (id.empty() || id.size() > 32) return false;
    for (char c : id) {
        // Neither "/" nor "." passes, so ResourcePath(id) stays directly within FILEFOLDER. The
        // explicit ranges keep the test independent of the C locale.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

void LogNotJson(const std::string& reason) { engine::Log::Error("The text file is not in JSON format, " + reason); }

}  // namespace

void LocalisationManager::Initialize() { m_currentLanguageID = DEFAULT_LANGUAGE_ID; }

std::string LocalisationManager::ResourcePath(const std::string& id) {
    return std::string(FILEFOLDER) + "/" + BASEFILENAME + id;
}

// The pointer leads into m_languages, so use it before the next load and do not store it.
const LocalisedLanguage* LocalisationManager::Current() const {
    if (!m_currentLanguage) return nullptr;
    auto it = m_languages.find(*m_currentLanguage);
    return it == m_languages.end() ? nullptr : &it->second;
}

bool LocalisationManager::ReadLanguageFile(const std::string& id) {
    if (!IsPlainLanguageId(id)) return false;
    try {
        std::optional<std::string> text = engine::Resources::LoadText(ResourcePath(id));
        // A resource that is not there is no format error and gets no log line; SetLanguage
        // regularly probes ids such as "pt_BR" before "pt".
        if (!text) return false;
        bool decoded = false;
        JsonValue resource = JsonSerializer::JsonDecode(*text, decoded);
        if (!decoded) {
            LogNotJson("the text could not be decoded");
            return false;
        }
        if (!resource.IsTable()) {
            LogNotJson("the top level is not an object");
            return false;
        }
        LocalisedLanguage language(*resource.AsTable());
        if (!language.ID()) {
            LogNotJson("it has no \"locale\"");
            return false;
        }
        // Copied before the table is moved from, since the key must outlive language's own id. The
        // key is the locale inside the resource, not the id asked for.
        const std::string locale = *language.ID();
        auto held = m_languages.find(locale);
        // An equal version keeps the held table: with 3 held, a resource of version 2 or 3 is
        // dropped and 4 replaces it.
        if (held != m_languages.end() && held->second.Version() >= language.Version()) return false;
        m_languages.insert_or_assign(locale, std::move(language));
        return true;
    } catch (const std::exception& e) {
        LogNotJson(e.what());
        return false;
    }
}

bool LocalisationManager::TryAccept(const std::string& id) {
    // The result is ignored because false also means that the held table was already as new;
    // whether the id is usable is decided by the lookup below.
    ReadLanguageFile(id);
    // A resource filed under another locale does not make its id usable:
    // accepting it would leave no table in use, so the choice falls back.
    return m_languages.contains(id);
}

// "pt_BR" is tried whole, then as "pt", then "en" is taken. "zh-Hant" has no underscore and goes
// straight to "en", as do an absent or empty id.
void LocalisationManager::SetLanguage(const std::optional<std::string>& id) {
    m_currentLanguageID.clear();
    std::optional<std::string> accepted;
    if (id && !id->empty()) {
        if (TryAccept(*id)) {
            accepted = *id;
        } else {
            const size_t underscore = id->find('_');
            // An id starting with "_" has no base part to try.
            if (underscore != std::string::npos && underscore > 0) {
                const std::string base = id->substr(0, underscore);
                if (TryAccept(base)) accepted = base;
            }
        }
    }
    if (!accepted) {
        accepted = DEFAULT_LANGUAGE_ID;
        // The default is read when it is not held yet, whereas TryAccept reads its resource again
        // on each call and so can pick up a higher version.
        if (!m_languages.contains(*accepted)) ReadLanguageFile(*accepted);
    }
    m_currentLanguageID = *accepted;
    // m_currentLanguage is set to held locales alone, and entries are never removed, so Current()
    // can rely on finding it.
    if (m_languages.contains(*accepted)) m_currentLanguage = *accepted;
}

int32_t LocalisationManager::GetCurrentVersion() const {
    const LocalisedLanguage* current = Current();
    return current ? current->Version() : 0;
}

bool LocalisationManager::ContainsKey(const std::string& key) const {
    const LocalisedLanguage* current = Current();
    return current && current->ContainsKey(key);
}

// Without a table the fallback comes back unlogged, as no key could be found then. A key that ends
// on a nested table or an array counts as missing here.
std::string LocalisationManager::GetString(const std::string& key) const {
    const LocalisedLanguage* current = Current();
    if (!current) return FALLBACK_TEXT;
    std::optional<std::string> text = current->GetString(key);
    return text ? *text : Missing(key);
}

// Zero stands alike for no table, an unknown key and an empty array; ContainsKey tells the last
// one apart.
int32_t LocalisationManager::GetArrayCount(const std::string& key) const {
    const LocalisedLanguage* current = Current();
    const std::vector<std::string>* array = current ? current->GetArray(key) : nullptr;
    return array ? static_cast<int32_t>(array->size()) : 0;
}

// Returns a copy, which stays valid when the language changes or the table is replaced.
std::vector<std::string> LocalisationManager::GetArray(const std::string& key) const {
    const LocalisedLanguage* current = Current();
    const std::vector<std::string>* array = current ? current->GetArray(key) : nullptr;
    return array ? *array : std::vector<std::string>{};
}

std::string LocalisationManager::GetArrayEntry(const std::string& key, int32_t index) const {
    const LocalisedLanguage* current = Current();
    const std::vector<std::string>* array = current ? current->GetArray(key) : nullptr;
    // With three entries, 0 to 2 are valid; -1 and 3 are treated like an unknown array, and the
    // log names the key without the index.
    if (!array || index < 0 || static_cast<size_t>(index) >= array->size())
        return current ? Missing(key) : FALLBACK_TEXT;
    return (*array)[static_cast<size_t>(index)];
}

std::string LocalisationManager::GetArrayRandomEntry(const std::string& key) const {
    const LocalisedLanguage* current = Current();
    const std::vector<std::string>* array = current ? current->GetArray(key) : nullptr;
    // Tested before drawing, because an empty array has no index to pick. Unlike GetArrayEntry,
    // this answers the fallback without logging.
    if (!array || array->empty()) return FALLBACK_TEXT;
    const int32_t index = engine::Random::Range(0, static_cast<int32_t>(array->size()));
    return (*array)[static_cast<size_t>(index)];
}

bool LocalisationManager::SaveLanguageToFile(const std::string& json, const std::string& id) const {
    if (!IsPlainLanguageId(id)) {
        Debugger::Log("SaveLanguageToFile() refused the language id \"" + id + "\"", Debugger::ERROR, nullptr,
                      SharedSystems::TEXT_MANAGER);
        return false;
    }
    try {
        const std::filesystem::path path(ResourcePath(id));
        std::error_code error;
        // The error code overload does not throw for a folder that cannot be made; the failure
        // then shows when the stream fails to open.
        std::filesystem::create_directories(path.parent_path(), error);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (out) out << json;
        // Closing flushes the buffer, so a write that fails that late still sets the stream's
        // state before the check below. Leaving it to the destructor would lose that error.
        if (out) out.close();
        if (!out) {
            Debugger::Log("SaveLanguageToFile() could not write " + path.string(), Debugger::ERROR, nullptr,
                          SharedSystems::TEXT_MANAGER);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Debugger::Log(std::string("SaveLanguageToFile() failed: ") + e.what(), Debugger::ERROR, nullptr,
                      SharedSystems::TEXT_MANAGER);
        return false;
    }
}

}  // namespace VLLocalisation::Localisation
