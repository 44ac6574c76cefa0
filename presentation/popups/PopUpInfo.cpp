/*
 * Writes a given text into the pop-up's body, doing nothing if the text is empty or no body is
 * set.
 */
#include "presentation/popups/PopUpInfo.h"

#include "presentation/localisation/TextWrapper.h"

namespace ZUDiru::UI {

void PopUpInfo::Init(const std::string& text) {
    if (text.empty()) return;
    if (VLLocalisation::Localisation::TextWrapper* body = m_bodyText.get()) body->SetText(text);
}

}  // namespace ZUDiru::UI
