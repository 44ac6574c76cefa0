#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::consent {

// Where the consent rules put this device.
enum class RegionAnswer : int32_t { Regulated, NotRegulated, Unknown };

// The SDK's view of the player's consent after an information update.
enum class ConsentStatus : int32_t { Unknown, Required, NotRequired, Obtained };

// What the player chose on the form.
enum class FormChoice : int32_t { ConsentAll, RejectAll };

struct FormError {
    int32_t code = 0;
    std::string message;
};

using Completion = std::function<void(const std::optional<FormError>& error)>;

// What the window needs to show the form: its privacy-policy link (empty: the
// form has none), the one way to answer it, and the way to close it without
// an answer (nothing is stored; the dismissal carries an error).
struct FormView {
    std::string privacyPolicyLink;
    std::function<void(FormChoice choice)> answer;
    std::function<void()> cancel;
};
// Shows the form; false when it cannot (the form then fails with an error).
using FormPresenter = std::function<bool(const FormView& view)>;

class ConsentForm;

// Desktop stand-in for the consent-management SDK. The region answer is a
// setting (the program's region option); a regulated region needs the form
// until the player has answered it, an unknown one offers the form without
// asking for it, and elsewhere no form is needed. The answer is kept as the
// purpose-consent string under PURPOSE_CONSENTS_KEY in the preference store
// (the device's shared preferences), one '0' or '1' per purpose, and survives
// restarts until it is revoked. The form is drawn by the presenter the
// program installs; tests script the answer instead.
//
// Nothing is called back inside a call: completions are queued and run by
// Update, once per frame, in a later frame than the one that queued them.
// Main thread.
class ConsentSdk {
public:
    static constexpr const char* PURPOSE_CONSENTS_KEY = "IABTCF_PurposeConsents";
    static constexpr int32_t PURPOSE_COUNT = 11;
    // Error codes of the stand-in.
    static constexpr int32_t ERROR_INTERNAL = 1;
    static constexpr int32_t ERROR_NOT_READY = 2;
    static constexpr int32_t ERROR_NO_WINDOW = 3;
    static constexpr int32_t ERROR_CLOSED = 4;

    ConsentSdk() = delete;

    static void SetRegionAnswer(RegionAnswer answer);
    static RegionAnswer GetRegionAnswer();
    // The answer for a country code: the EEA, the United Kingdom and
    // Switzerland are regulated, any other code is not, no code is unknown.
    static RegionAnswer RegionAnswerForCountry(std::string_view countryCode);
    static const char* RegionAnswerName(RegionAnswer answer);
    // "regulated", "outside" or "unknown" (any case); nullopt for anything else.
    static std::optional<RegionAnswer> ParseRegionAnswer(std::string_view text);

    // The package-wide option that raises the callbacks on the main thread.
    static void SetCallbacksOnMainThread(bool onMainThread);
    static void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Completion done);
    static ConsentStatus GetConsentStatus();
    // After an information update, in a regulated or unknown region.
    static bool IsConsentFormAvailable();
    using LoadCompletion = std::function<void(std::shared_ptr<ConsentForm> form, const std::optional<FormError>& error)>;
    static void LoadConsentForm(LoadCompletion done);

    // The stored purpose-consent string; empty when there is none.
    static std::string GetPurposeConsents();
    // Forgets the stored answer: a regulated region needs the form again.
    static void ResetConsent();

    // The form's privacy-policy link; empty: the form shows none.
    static void SetPrivacyPolicyLink(std::string link);
    static const std::string& GetPrivacyPolicyLink();

    static void SetFormPresenter(FormPresenter presenter);
    // Tests: a form shown from now on is answered with this choice by itself.
    static void SetScriptedChoice(std::optional<FormChoice> choice);
    // Tests: the next information update, or the next load, fails with this error.
    static void FailNextInfoUpdate(FormError error);
    static void FailNextLoad(FormError error);

    // Runs the completions due in this frame.
    static void Update();
    static bool HasPendingCallbacks();
    // Whether a form is on screen waiting for the player.
    static bool IsFormShowing();

    // Calls made on the SDK, oldest first.
    static const std::vector<std::string>& Journal();

    static void ResetForTests();

private:
    friend class ConsentForm;
    static void ShowForm(Completion dismissed);
};

// One loaded form. Showing it hands it to the presenter; the dismissal comes
// on a later frame, after the player's answer is stored.
class ConsentForm {
public:
    void Show(Completion dismissed);
};

}  // namespace platform::consent
