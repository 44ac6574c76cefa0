/*
 * Forwards the facade's text and language calls to the text manager, and publishes the object that
 * does so. Each method checks for a null manager itself, so a caller needs to check only that the
 * access object exists.
 */
#include "presentation/localisation/LocalisationAccess.h"

#include <utility>

#include "presentation/localisation/LocalisationManager.h"
#include "presentation/localisation/TextManager.h"

namespace ZUDiru {

Umbrella::LocalisationAccess::LocalisationAccess(
    std::shared_ptr<VLLocalisation::Localisation::TextManager> textManager)
    : m_textManager(std::move(textManager)) {}

std::string Umbrella::LocalisationAccess::GetLocalisedString(const std::string& key) const {
    // Without a manager each key gives the same fallback text, never the key itself.
    return m_textManager ? m_textManager->Get(key)
                         : std::string(VLLocalisation::Localisation::LocalisationManager::FALLBACK_TEXT);
}

void Umbrella::LocalisationAccess::SetCurrentLanguage(const std::optional<std::string>& deviceLanguage) {
    if (m_textManager) m_textManager->SetCurrentLanguage(deviceLanguage);
}

std::string Umbrella::LocalisationAccess::GetCurrentLanguage() const {
    return m_textManager ? m_textManager->GetCurrentLanguage() : std::string();
}

}  // namespace ZUDiru

namespace VLLocalisation::Localisation {

void InitialiseLocalisationUmbrella(std::shared_ptr<TextManager> textManager) {
    // On a repeated call the text manager passed in is released, unless the caller holds it too.
    if (ZUDiru::Umbrella::Localisation()) return;
    ZUDiru::Umbrella::PublishLocalisationAccess(
        std::make_shared<ZUDiru::Umbrella::LocalisationAccess>(std::move(textManager)));
}

}  // namespace VLLocalisation::Localisation
