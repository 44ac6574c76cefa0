#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/scene/Handle.h"
#include "platform/consent/ConsentSdk.h"
#include "presentation/popups/PopUpBase.h"

namespace engine::UI {
class Button;
}

namespace ZUDiru::UI {

// The consent-management SDK's form as the window shows it: the choices to
// consent or not and, when the SDK has one, the privacy-policy link (opened
// through the engine's guarded link opener). The player's choice goes back to
// the SDK; a form closed without a choice counts as no consent.
class ConsentFormPopUp : public PopUpBase {
public:
    static constexpr const char* PREFAB_PATH = "Prefabs/Popups/PopUp-ConsentForm";
    static constexpr const char* TITLE_KEY = "GDPR.Title";
    static constexpr const char* BODY_KEY = "GDPR.Body";
    static constexpr const char* FOOTER_KEY = "GDPR.Footer";
    static constexpr const char* CONSENT_KEY = "GDPR.IAgree";
    static constexpr const char* NO_CONSENT_KEY = "GDPR.NoThanks";
    static constexpr const char* LINK_KEY = "GDPR.Link";

    ConsentFormPopUp() = default;
    ConsentFormPopUp(const ConsentFormPopUp&) = default;

    // Hands the SDK a presenter that shows this pop-up on the core canvas.
    static void RegisterPresenter();
    // Shows the form; false when there is no canvas or template for it.
    static bool Present(const platform::consent::FormView& view);

    void Init(platform::consent::FormView view);
    void OnConsentPressed();
    void OnNoConsentPressed();
    void OnPrivacyLinkPressed();
    bool HasAnswered() const { return m_answered; }

    void SetButtons(engine::Handle<engine::UI::Button> consent, engine::Handle<engine::UI::Button> noConsent,
                    engine::Handle<engine::UI::Button> link) {
        m_consentButton = std::move(consent);
        m_noConsentButton = std::move(noConsent);
        m_linkButton = std::move(link);
    }

    bool AllowHardBackButtonPress() override { return false; }

protected:
    void OnDestroy() override;

private:
    void Answer(platform::consent::FormChoice choice);

    platform::consent::FormView m_view;
    engine::Handle<engine::UI::Button> m_consentButton;
    engine::Handle<engine::UI::Button> m_noConsentButton;
    engine::Handle<engine::UI::Button> m_linkButton;
    bool m_answered = false;
};

}  // namespace ZUDiru::UI
