#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Event.h"
#include "engine/scene/Handle.h"

namespace platform::consent {
class ConsentForm;
}

namespace ZUDiru {
class ServerInterface;
}

namespace DEZEZO::GDPR {

// The consent form, over the platform's consent-management SDK: asks for the
// consent information, loads the form, shows it when the SDK says consent is
// required, and stores the player's answer (read from the purpose-consent
// string the SDK leaves behind) in save data. It pumps the SDK once per frame.
// Main thread; the SDK's dismissal notice is moved to the main thread first.
class UmpManager {
public:
    static constexpr const char* VERSION = "1.0";
    static constexpr const char* POPUP_TYPE = "PopUpGoogleGDPR";
    static constexpr const char* IABTCF_KEY = "IABTCF_PurposeConsents";

    using Callback = std::function<void()>;

    UmpManager();
    ~UmpManager();
    UmpManager(const UmpManager&) = delete;
    UmpManager& operator=(const UmpManager&) = delete;

    // Runs the form flow; callback is called when it has ended (and again
    // after each later answer to the form).
    void RequestConsentForm(Callback callback, std::vector<engine::Handle<ZUDiru::ServerInterface>> serverInterfaces);
    // Shows the loaded form again; without one, an error line.
    void ShowConsentForm();
    bool IsConsentFormAvailable() const;
    bool HasLoadedForm() const { return static_cast<bool>(m_consentForm); }
    // The stored purpose-consent string; empty when there is none.
    std::string GetConsentResult() const;
    // Forgets the SDK's stored answer, so the form is needed again.
    void ResetConsent();
    // The form's privacy-policy link; empty: the form shows none.
    void SetPrivacyPolicyLink(const std::string& link);

    // Called with the stored answer each time the player has answered the form.
    void SetAnswerListener(std::function<void(bool agreed)> listener) { m_answerListener = std::move(listener); }

    // Whether a purpose-consent string consents to everything: one '0' or
    // '1' per purpose, and every purpose given.
    static bool IsFullConsent(const std::string& purposeConsents);

private:
    void OnInfoUpdated(const std::string& error);
    void LoadForm();
    void OnFormLoaded(std::shared_ptr<platform::consent::ConsentForm> form, const std::string& error);
    void ShowForm();
    void OnFormDismissed(const std::string& error);
    void CallBack();

    std::shared_ptr<platform::consent::ConsentForm> m_consentForm;
    Callback m_callback;
    std::vector<engine::Handle<ZUDiru::ServerInterface>> m_serverInterface;
    std::function<void(bool)> m_answerListener;
    engine::EventToken m_frameToken = 0;
    std::shared_ptr<UmpManager*> m_self;
};

}  // namespace DEZEZO::GDPR
