#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/facade/Umbrella.h"

namespace VLLocalisation::Localisation {
class TextManager;
}

// The facade's door to the localisation service.
class ZUDiru::Umbrella::LocalisationAccess {
public:
    explicit LocalisationAccess(std::shared_ptr<VLLocalisation::Localisation::TextManager> textManager);

    std::string GetLocalisedString(const std::string& key) const;
    void SetCurrentLanguage(const std::optional<std::string>& deviceLanguage);
    std::string GetCurrentLanguage() const;

private:
    std::shared_ptr<VLLocalisation::Localisation::TextManager> m_textManager;
};

namespace VLLocalisation::Localisation {

// Builds the access object around the text manager and publishes it; the
// first publication wins for the process.
void InitialiseLocalisationUmbrella(std::shared_ptr<TextManager> textManager);

}  // namespace VLLocalisation::Localisation
