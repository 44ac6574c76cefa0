/*
 * Answers consent questions from a region setting and a stored answer string, and walks a form
 * from loading to dismissal. The usual order is RequestConsentInfoUpdate, then LoadConsentForm
 * once that has completed, then Show on the form received. Completions go through one queue run by
 * Update, so each step takes at least one further pass. The answer lives in the preference store,
 * or in memory while there is none, and StatusNow derives the status from it and the region.
 */
#include "platform/consent/ConsentSdk.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "platform/store/IPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/callbacks/LaterCallbacks.h"
#include "platform/system/PlatformLog.h"

namespace platform::consent {

namespace {

// status is a saved result, not a live one: after SetRegionAnswer it keeps its old value until an
// information update completes. formShowing stays true from ShowForm until the dismissal is
// delivered, not just until the player answers.
struct State {
    RegionAnswer region = RegionAnswer::Unknown;
    ConsentStatus status = ConsentStatus::Unknown;
    bool infoUpdated = false;
    bool callbacksOnMainThread = false;
    std::string privacyPolicyLink;
    FormPresenter presenter;
    std::optional<FormChoice> scriptedChoice;
    std::optional<FormError> nextInfoError;
    std::optional<FormError> nextLoadError;
    bool formShowing = false;
    LaterCallbacks pending{"ConsentSdk"};
    std::vector<std::string> journal;
    // Answers stored while no preference store is set.
    std::string memoryAnswer;
};

State& S() {
    static State state;
    return state;
}

void Later(std::function<void()> run) { S().pending.Add(std::move(run)); }

void Record(std::string line) { S().journal.push_back(std::move(line)); }

// The store is looked up on each call, so once one is set its value counts and memoryAnswer is no
// longer read.
std::string StoredAnswer() {
    std::shared_ptr<IPreferenceStore> store = Prefs::Store();
    return store ? store->GetString(ConsentSdk::PURPOSE_CONSENTS_KEY, "") : S().memoryAnswer;
}

void StoreAnswer(const std::string& purposes) {
    std::shared_ptr<IPreferenceStore> store = Prefs::Store();
    if (!store) {
        S().memoryAnswer = purposes;
        return;
    }
    // Empty text means no answer, so the key is removed rather than kept with an empty value.
    if (purposes.empty()) store->DeleteKey(ConsentSdk::PURPOSE_CONSENTS_KEY);
    else store->SetString(ConsentSdk::PURPOSE_CONSENTS_KEY, purposes);
    store->Save();
}

// Any non-empty string counts as answered, so a rejection made of zeros also gives Obtained.
// Outside the regulated region the stored answer is not looked at.
ConsentStatus StatusNow() {
    switch (S().region) {
        case RegionAnswer::Regulated:
            return StoredAnswer().empty() ? ConsentStatus::Required : ConsentStatus::Obtained;
        case RegionAnswer::NotRegulated:
            return ConsentStatus::NotRequired;
        case RegionAnswer::Unknown:
            break;
    }
    return StoredAnswer().empty() ? ConsentStatus::Unknown : ConsentStatus::Obtained;
}

// Stores the player's answer; the dismissal follows on a later frame.
void Answer(const std::shared_ptr<bool>& answered, FormChoice choice, Completion dismissed) {
    // The flag is shared by the answer and cancel functions of one form, so only the first of them
    // takes effect and a double click cannot store or dismiss twice.
    if (*answered) return;
    *answered = true;
    // All purposes get the same mark: ConsentAll stores 11111111111, RejectAll stores 00000000000.
    const char mark = choice == FormChoice::ConsentAll ? '1' : '0';
    StoreAnswer(std::string(ConsentSdk::PURPOSE_COUNT, mark));
    S().status = ConsentStatus::Obtained;
    Record(choice == FormChoice::ConsentAll ? "FormAnswered ConsentAll" : "FormAnswered RejectAll");
    Later([dismissed = std::move(dismissed)] {
        // Cleared before the completion runs, so the completion may itself show a form again.
        S().formShowing = false;
        if (dismissed) dismissed(std::nullopt);
    });
}

}  // namespace

void ConsentSdk::SetRegionAnswer(RegionAnswer answer) { S().region = answer; }
RegionAnswer ConsentSdk::GetRegionAnswer() { return S().region; }

RegionAnswer ConsentSdk::RegionAnswerForCountry(std::string_view countryCode) {
    static constexpr std::array<const char*, 31> kRegulated = {
        "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV",
        "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO", "GB"};
    std::string code(countryCode);
    // The lambda takes unsigned char because toupper is undefined for negative values, which a
    // plain char may hold.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
    if (code.empty()) return RegionAnswer::Unknown;
    // These two are not in the table, which has the United Kingdom as GB. So "uk" and "gb" are
    // both regulated, while "us" falls through to NotRegulated.
    if (code == "CH" || code == "UK") return RegionAnswer::Regulated;
    for (const char* regulated : kRegulated)
        if (code == regulated) return RegionAnswer::Regulated;
    return RegionAnswer::NotRegulated;
}

const char* ConsentSdk::RegionAnswerName(RegionAnswer answer) {
    switch (answer) {
        case RegionAnswer::Regulated:
            return "regulated";
        case RegionAnswer::NotRegulated:
            return "outside";
        case RegionAnswer::Unknown:
            break;
    }
    return "unknown";
}

std::optional<RegionAnswer> ConsentSdk::ParseRegionAnswer(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Compares with the names RegionAnswerName gives, so the two functions stay in step; a new
    // enum value has to be added to this list as well.
    for (RegionAnswer answer : {RegionAnswer::Regulated, RegionAnswer::NotRegulated, RegionAnswer::Unknown})
        if (lower == RegionAnswerName(answer)) return answer;
    return std::nullopt;
}

void ConsentSdk::SetCallbacksOnMainThread(bool onMainThread) {
    S().callbacksOnMainThread = onMainThread;
    Record(std::string("SetCallbacksOnMainThread ") + (onMainThread ? "true" : "false"));
}

void ConsentSdk::RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Completion done) {
    Record(std::string("RequestConsentInfoUpdate underAge=") + (tagForUnderAgeOfConsent ? "true" : "false"));
    // Taken out at the time of the call, so a prepared error fails exactly one request, even if
    // several are queued before the next Update.
    std::optional<FormError> error = std::exchange(S().nextInfoError, std::nullopt);
    Later([error = std::move(error), done = std::move(done)] {
        // The status is worked out on delivery, so a region set after the request still counts. On
        // an error the earlier status and infoUpdated are left as they were.
        if (!error) {
            S().infoUpdated = true;
            S().status = StatusNow();
        }
        if (done) done(error);
    });
}

ConsentStatus ConsentSdk::GetConsentStatus() { return S().status; }

bool ConsentSdk::IsConsentFormAvailable() {
    return S().infoUpdated && S().region != RegionAnswer::NotRegulated;
}

void ConsentSdk::LoadConsentForm(LoadCompletion done) {
    Record("LoadConsentForm");
    std::optional<FormError> error = std::exchange(S().nextLoadError, std::nullopt);
    // Decided now, not on delivery: a load made before the information update has completed gets
    // ERROR_NOT_READY even if both finish in the same pass. A prepared error takes precedence.
    if (!error && !IsConsentFormAvailable()) error = FormError{ERROR_NOT_READY, "No form is available"};
    Later([error = std::move(error), done = std::move(done)] {
        if (!done) return;
        if (error) done(nullptr, error);
        else done(std::make_shared<ConsentForm>(), std::nullopt);
    });
}

std::string ConsentSdk::GetPurposeConsents() { return StoredAnswer(); }

void ConsentSdk::ResetConsent() {
    Record("ResetConsent");
    StoreAnswer("");
    // Before the first information update the status is left alone, as it has not been derived
    // yet.
    if (S().infoUpdated) S().status = StatusNow();
}

void ConsentSdk::SetPrivacyPolicyLink(std::string link) { S().privacyPolicyLink = std::move(link); }
const std::string& ConsentSdk::GetPrivacyPolicyLink() { return S().privacyPolicyLink; }

void ConsentSdk::SetFormPresenter(FormPresenter presenter) { S().presenter = std::move(presenter); }
void ConsentSdk::SetScriptedChoice(std::optional<FormChoice> choice) { S().scriptedChoice = choice; }
void ConsentSdk::FailNextInfoUpdate(FormError error) { S().nextInfoError = std::move(error); }
void ConsentSdk::FailNextLoad(FormError error) { S().nextLoadError = std::move(error); }

void ConsentSdk::ShowForm(Completion dismissed) {
    Record("ShowForm");
    // The second caller gets an error of its own, and the form already open keeps its state.
    if (S().formShowing) {
        Later([dismissed = std::move(dismissed)] {
            if (dismissed) dismissed(FormError{ERROR_INTERNAL, "A form is already showing"});
        });
        return;
    }
    S().formShowing = true;
    auto answered = std::make_shared<bool>(false);
    if (S().scriptedChoice) {
        const FormChoice choice = *S().scriptedChoice;
        // Takes two passes: the first Update stores the answer and queues the dismissal, the
        // second delivers it. The lambda is mutable so that the completion can be moved out of it.
        Later([answered, choice, dismissed = std::move(dismissed)]() mutable {
            Answer(answered, choice, std::move(dismissed));
        });
        return;
    }
    FormView view;
    view.privacyPolicyLink = S().privacyPolicyLink;
    // Both functions hold copies of the completion and share the flag, so the window may keep the
    // view after the presenter returns.
    view.answer = [answered, dismissed](FormChoice choice) { Answer(answered, choice, dismissed); };
    view.cancel = [answered, dismissed] {
        if (*answered) return;
        *answered = true;
        Record("FormClosed");
        Later([dismissed] {
            S().formShowing = false;
            if (dismissed) dismissed(FormError{ERROR_CLOSED, "The form was closed without an answer"});
        });
    };
    bool shown = false;
    if (S().presenter) {
        try {
            // A presenter that throws is treated like one that returns false, and so is having
            // none.
            shown = S().presenter(view);
        } catch (...) {
            shown = false;
        }
    }
    if (shown) return;
    *answered = true;
    // The flag was set first, so an answer arriving late through a kept view is ignored. The form
    // counts as showing until this runs.
    Later([dismissed = std::move(dismissed)] {
        S().formShowing = false;
        if (dismissed) dismissed(FormError{ERROR_NO_WINDOW, "There is no window to show the form in"});
    });
}

void ConsentForm::Show(Completion dismissed) { ConsentSdk::ShowForm(std::move(dismissed)); }

void ConsentSdk::Update() { S().pending.Run(); }

bool ConsentSdk::HasPendingCallbacks() { return !S().pending.Empty(); }
bool ConsentSdk::IsFormShowing() { return S().formShowing; }
const std::vector<std::string>& ConsentSdk::Journal() { return S().journal; }

// Queued completions are dropped without being called. An answer held in a preference store is not
// erased; ResetConsent does that.
void ConsentSdk::ResetForTests() { S() = State(); }

}  // namespace platform::consent
