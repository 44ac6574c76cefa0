#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/OrderedMap.h"
#include "presentation/localisation/LocalisedLanguage.h"

namespace VLLocalisation::Localisation {

// Holds the language tables read so far and the one in use. Tables are read
// from "Configs/Localisation/Localisation_<id>" among the content and kept
// for the process; lookups never fail (missing texts answer FALLBACK_TEXT).
class LocalisationManager {
public:
    static constexpr const char* FALLBACK_TEXT = "-KEY NOT FOUND-";
    static constexpr const char* DEFAULT_LANGUAGE_ID = "en";
    static constexpr const char* BASEFILENAME = "Localisation_";
    static constexpr const char* FILEEXTENSION = ".txt";
    static constexpr const char* FILEFOLDER = "Configs/Localisation";

    LocalisationManager() = default;

    // Sets the current id to "en"; reads nothing.
    void Initialize();

    // Whether the current table has the dotted key (a text, a table or an array).
    bool ContainsKey(const std::string& key) const;
    std::string GetString(const std::string& key) const;
    int32_t GetArrayCount(const std::string& key) const;
    std::vector<std::string> GetArray(const std::string& key) const;
    std::string GetArrayEntry(const std::string& key, int32_t index) const;
    std::string GetArrayRandomEntry(const std::string& key) const;

    // Chooses the language: the id, else its part before "_", else "en".
    void SetLanguage(const std::optional<std::string>& id);
    void SetCurrentLanguage(const std::optional<std::string>& id) { SetLanguage(id); }
    const std::string& GetLanguage() const { return m_currentLanguageID; }
    const std::string& GetCurrentLanguage() const { return GetLanguage(); }
    // Version of the table in use; 0 without one.
    int32_t GetCurrentVersion() const;

    // Content tool: writes the JSON text to the resource path of the id,
    // relative to the working folder. False (with a log line) for an id that
    // is not a plain language tag or when the file cannot be written.
    bool SaveLanguageToFile(const std::string& json, const std::string& id) const;

    // "Configs/Localisation/Localisation_<id>".
    static std::string ResourcePath(const std::string& id);

private:
    // True when a table was added or replaced a lower version.
    bool ReadLanguageFile(const std::string& id);
    // Reads the id's resource; accepted when a table is held under the id afterwards.
    bool TryAccept(const std::string& id);
    // The table in use, or null.
    const LocalisedLanguage* Current() const;

    std::string m_currentLanguageID = DEFAULT_LANGUAGE_ID;
    ZUDiru::Utils::OrderedMap<std::string, LocalisedLanguage> m_languages;
    // Locale of the table in use (the map may move its entries, so no pointer).
    std::optional<std::string> m_currentLanguage;
};

}  // namespace VLLocalisation::Localisation
