#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VLLocalisation::Localisation {

class LocalisationManager;

// The localisation service: picks the device's language (falling back to the
// base language, then English) and answers texts and string arrays by dotted
// key. Before Initialise every lookup answers as for a missing key.
class TextManager {
public:
    TextManager();
    ~TextManager();
    TextManager(const TextManager&) = delete;
    TextManager& operator=(const TextManager&) = delete;

    // Creates the tables and chooses the device's language.
    void Initialise();

    // "-KEY NOT FOUND-" when missing.
    std::string Get(const std::string& key) const;
    // Entry of a string array; "-KEY NOT FOUND-" when the array or index is missing.
    std::string Get(const std::string& key, int32_t index) const;
    std::string GetRandom(const std::string& arrayKey) const;
    int32_t Count(const std::string& key) const;
    std::vector<std::string> GetAll(const std::string& key) const;
    // Whether the dotted key names a text, a table or an array.
    bool Contains(const std::string& key) const;

    void SetCurrentLanguage(const std::optional<std::string>& id);
    std::string GetCurrentLanguage() const;

    // The device's language code: the device settings' answer, else the
    // environment's LANG ("pt_BR.UTF-8" gives "pt_BR"); none when neither says.
    static std::optional<std::string> DeviceLanguageCode();

private:
    std::unique_ptr<LocalisationManager> m_localisationManager;
};

}  // namespace VLLocalisation::Localisation
