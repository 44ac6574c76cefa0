#pragma once

#include <string>
#include <utility>

#include "engine/scene/Handle.h"
#include "presentation/popups/PopUpBase.h"

namespace VLLocalisation::Localisation {
class TextWrapper;
}

namespace ZUDiru::UI {

// The information pop-up: a body text and a close button wired to
// OnClosedPopUpPressed.
class PopUpInfo : public PopUpBase {
public:

    PopUpInfo() = default;
    PopUpInfo(const PopUpInfo&) = default;

    // An empty text keeps the template's body text.
    virtual void Init(const std::string& text);

    void SetBodyText(engine::Handle<VLLocalisation::Localisation::TextWrapper> bodyText) {
        m_bodyText = std::move(bodyText);
    }
    engine::Handle<VLLocalisation::Localisation::TextWrapper> GetBodyText() const { return m_bodyText; }

private:
    engine::Handle<VLLocalisation::Localisation::TextWrapper> m_bodyText;
};

}  // namespace ZUDiru::UI
