/*
 * Puts the localisation tables behind one service that can be called at any time. Initialise
 * creates the LocalisationManager and hands it the device's language code; from then on each call
 * is forwarded to it. Until then the pointer is null, and each method answers for itself with the
 * fallback, zero or an empty value.
 */
#include "presentation/localisation/TextManager.h"

#include <cstdlib>

#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "presentation/localisation/LocalisationManager.h"

namespace VLLocalisation::Localisation {

namespace {

std::optional<std::string> LanguageFromEnvironment() {
    const char* lang = std::getenv("LANG");
    if (!lang) return std::nullopt;
    std::string code(lang);
    // Cut before the comparison, so "C.UTF-8" is recognised as "C" and names no language.
    // "sr_RS@latin" gives "sr_RS", and a value with neither mark stays whole.
    code = code.substr(0, code.find_first_of(".@"));
    if (code.empty() || code == "C" || code == "POSIX") return std::nullopt;
    return code;
}

}  // namespace

TextManager::TextManager() = default;
// Defined here, where LocalisationManager is a complete type; the header just declares it, and
// unique_ptr needs the full type to delete it.
TextManager::~TextManager() = default;

std::optional<std::string> TextManager::DeviceLanguageCode() {
    if (ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core()) {
        std::optional<std::string> code = core->DeviceGetLanguageCode();
        // An empty code counts as no answer, so the environment is asked next.
        if (code && !code->empty()) return code;
    }
    return LanguageFromEnvironment();
}

void TextManager::Initialise() {
    // A repeated call starts over with a new manager, dropping the tables read and the language
    // chosen before.
    m_localisationManager = std::make_unique<LocalisationManager>();
    m_localisationManager->Initialize();
    m_localisationManager->SetLanguage(DeviceLanguageCode());
}

std::string TextManager::Get(const std::string& key) const {
    return m_localisationManager ? m_localisationManager->GetString(key) : LocalisationManager::FALLBACK_TEXT;
}

std::string TextManager::Get(const std::string& key, int32_t index) const {
    return m_localisationManager ? m_localisationManager->GetArrayEntry(key, index)
                                 : LocalisationManager::FALLBACK_TEXT;
}

std::string TextManager::GetRandom(const std::string& arrayKey) const {
    return m_localisationManager ? m_localisationManager->GetArrayRandomEntry(arrayKey)
                                 : LocalisationManager::FALLBACK_TEXT;
}

int32_t TextManager::Count(const std::string& key) const {
    return m_localisationManager ? m_localisationManager->GetArrayCount(key) : 0;
}

std::vector<std::string> TextManager::GetAll(const std::string& key) const {
    return m_localisationManager ? m_localisationManager->GetArray(key) : std::vector<std::string>{};
}

bool TextManager::Contains(const std::string& key) const {
    return m_localisationManager && m_localisationManager->ContainsKey(key);
}

// Call it after Initialise: an earlier choice is dropped, not remembered, and Initialise then
// applies the device's language.
void TextManager::SetCurrentLanguage(const std::optional<std::string>& id) {
    if (m_localisationManager) m_localisationManager->SetCurrentLanguage(id);
}

// Names the language settled on, which can differ from the one requested: "pt" after asking for
// "pt_BR" when just the base has a table.
std::string TextManager::GetCurrentLanguage() const {
    return m_localisationManager ? m_localisationManager->GetCurrentLanguage() : std::string();
}

}  // namespace VLLocalisation::Localisation
