#pragma once

#include <utility>

#include "engine/scene/Handle.h"
#include "presentation/popups/PopUpBase.h"

namespace engine::UI {
class Button;
}

namespace VLLocalisation::Localisation {
class TextWrapper;
}

namespace ZUDiru {

// The SDK's own tracking-consent pre-prompt. When made it opens its pop-up
// event, shows the real decline button, or, with the consent settings'
// SoftForceAccept on, the fake one, and fills its texts from the "IDFA.*"
// keys. Its buttons are wired when it wakes: accept -> OnAcceptPressed,
// decline -> OnDeclinePressed, fake decline -> SoftPopupClosed.
class VLIDFAPopUp : public UI::PopUpBase {
public:
    static constexpr const char* TITLE_KEY = "IDFA.Title";
    static constexpr const char* DESCRIPTION_KEY = "IDFA.Description";
    static constexpr const char* DONT_ALLOW_KEY = "IDFA.DontAllowButton";
    static constexpr const char* ACCEPT_KEY = "IDFA.Accept";

    VLIDFAPopUp() = default;
    VLIDFAPopUp(const VLIDFAPopUp&) = default;

    // placement true stores the action value 0 in the pop-up event, false 1.
    void Init(bool placement);
    void OnAcceptPressed();
    void OnDeclinePressed();
    // Closes without an answer.
    void SoftPopupClosed();

    // Template set-up.
    void SetAcceptButton(engine::Handle<engine::UI::Button> button) { m_acceptButton = std::move(button); }
    void SetDeclineButton(engine::Handle<engine::UI::Button> button) { m_declineButton = std::move(button); }
    void SetFakeDeclineButton(engine::Handle<engine::UI::Button> button) { m_fakeDeclineButton = std::move(button); }
    using TextRef = engine::Handle<VLLocalisation::Localisation::TextWrapper>;
    void SetTexts(TextRef title, TextRef description, TextRef decline, TextRef declineFake, TextRef accept) {
        m_titleText = std::move(title);
        m_descriptionText = std::move(description);
        m_declineText = std::move(decline);
        m_declineFakeText = std::move(declineFake);
        m_acceptText = std::move(accept);
    }

    bool SoftForceAccept() const { return m_softForceAccept; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static bool ReadSoftForceAccept();
    void SetClosedBy(const char* closeType);

    engine::Handle<engine::UI::Button> m_acceptButton;
    engine::Handle<engine::UI::Button> m_declineButton;
    engine::Handle<engine::UI::Button> m_fakeDeclineButton;
    TextRef m_titleText;
    TextRef m_descriptionText;
    TextRef m_declineText;
    TextRef m_declineFakeText;
    TextRef m_acceptText;
    bool m_softForceAccept = false;
};

}  // namespace ZUDiru
