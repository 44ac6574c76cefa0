/*
 * Runs the consent form as a chain of SDK callbacks: request the information, load the form, show
 * it if required, then store the answer. The flow's exits on an error, a missing form or an answer
 * not needed go through CallBack, so whoever waits for the flow is released. An answer is written
 * to save data before the callback and the answer listener run, because the listener's side reads
 * it back from there. Callbacks hold m_self weakly, so they do nothing once this object is gone.
 */
#include "core/consent/UmpManager.h"

#include <optional>
#include <string>
#include <utility>

#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/ServerInterface.h"
#include "core/facade/Umbrella.h"
#include "core/save/buckets/services/BucketGDPR.h"
#include "core/time/TimeUtils.h"
#include "core/utils/ActionsDispatcher.h"
#include "engine/runtime/FrameHooks.h"
#include "platform/consent/ConsentSdk.h"

namespace DEZEZO::GDPR {

using platform::consent::ConsentSdk;
using platform::consent::FormError;
using ZUDiru::Debugging::Debugger;
using ZUDiru::SaveData::BucketGDPR;

namespace {

// Empty text means success to the handlers below. A real error cannot be empty, as the prefix and
// code are always written, for example "Google GDPR :: Code: 3 - Message: timeout".
std::string ErrorText(const std::optional<FormError>& error) {
    if (!error) return "";
    return "Google GDPR :: Code: " + std::to_string(error->code) + " - Message: " + error->message;
}

void LogError(const std::string& line) { Debugger::Log(line, Debugger::ERROR, nullptr, SharedSystems::GDPR); }

}  // namespace

// The SDK is pumped through a static call that captures nothing. The token is kept so that the
// destructor can stop it.
UmpManager::UmpManager() : m_self(std::make_shared<UmpManager*>(this)) {
    m_frameToken = engine::FrameHooks::On(engine::FramePhase::AfterLateUpdate).Subscribe([] { ConsentSdk::Update(); });
}

UmpManager::~UmpManager() {
    *m_self = nullptr;
    engine::FrameHooks::On(engine::FramePhase::AfterLateUpdate).Unsubscribe(m_frameToken);
}

// "1111" is full consent and "1101" is not. An empty string, which would pass the loop, is refused
// first, so no answer is not taken for agreement.
bool UmpManager::IsFullConsent(const std::string& purposeConsents) {
    if (purposeConsents.empty()) return false;
    for (char purpose : purposeConsents)
        if (purpose != '1') return false;
    return true;
}

void UmpManager::RequestConsentForm(Callback callback,
                                    std::vector<engine::Handle<ZUDiru::ServerInterface>> serverInterfaces) {
    m_callback = std::move(callback);
    m_serverInterface = std::move(serverInterfaces);
    // Set before the request, so that the information and load callbacks arrive on the main
    // thread, where they touch members directly.
    ConsentSdk::SetCallbacksOnMainThread(true);
    std::weak_ptr<UmpManager*> self = m_self;
    ConsentSdk::RequestConsentInfoUpdate(false, [self](const std::optional<FormError>& error) {
        auto alive = self.lock();
        if (alive && *alive) (*alive)->OnInfoUpdated(ErrorText(error));
    });
}

// On an error, or when no form is available, the flow ends here and the callback runs. Otherwise
// LoadForm carries it on.
void UmpManager::OnInfoUpdated(const std::string& error) {
    if (!error.empty()) {
        LogError(error);
        CallBack();
        return;
    }
    if (ConsentSdk::IsConsentFormAvailable()) LoadForm();
    else CallBack();
}

void UmpManager::LoadForm() {
    std::weak_ptr<UmpManager*> self = m_self;
    ConsentSdk::LoadConsentForm(
        [self](std::shared_ptr<platform::consent::ConsentForm> form, const std::optional<FormError>& error) {
            auto alive = self.lock();
            if (alive && *alive) (*alive)->OnFormLoaded(std::move(form), ErrorText(error));
        });
}

void UmpManager::OnFormLoaded(std::shared_ptr<platform::consent::ConsentForm> form, const std::string& error) {
    if (!error.empty()) {
        LogError(error);
        CallBack();
        return;
    }
    // Kept even when no answer is required now, so that ShowConsentForm has a form to show later.
    m_consentForm = std::move(form);
    // Nothing is stored before the player answers: an unanswered form stays unanswered.
    if (ConsentSdk::GetConsentStatus() == platform::consent::ConsentStatus::Required) ShowForm();
    else CallBack();
}

void UmpManager::ShowConsentForm() {
    if (!m_consentForm) {
        LogError("Google GDPR :: Consent Form is null, we will not be showing a form");
        return;
    }
    ShowForm();
}

// Needs m_consentForm to be set: OnFormLoaded stores it first, and ShowConsentForm tests it.
void UmpManager::ShowForm() {
    std::weak_ptr<UmpManager*> self = m_self;
    m_consentForm->Show([self](const std::optional<FormError>& error) {
        // The text is built here and copied into onMain, so the deferred work does not depend on
        // the error reference. The check for a living manager happens inside onMain, on the thread
        // that runs it.
        const std::string text = ErrorText(error);
        auto onMain = [self, text] {
            auto alive = self.lock();
            if (alive && *alive) (*alive)->OnFormDismissed(text);
        };
        // The notice may come from another thread on a device.
        if (ZUDiru::Utils::ActionsDispatcher* dispatcher = ZUDiru::Utils::ActionsDispatcher::Instance())
            dispatcher->RunOnMainThread(std::move(onMain));
        else
            onMain();
    });
}

void UmpManager::OnFormDismissed(const std::string& error) {
    Debugger::Log("OnFormDismissed()", SharedSystems::GDPR);
    // A failed showing stores nothing and leaves the answer listener uncalled, so an earlier
    // answer stands.
    if (!error.empty()) {
        LogError(error);
        CallBack();
        return;
    }
    const bool agreed = IsFullConsent(GetConsentResult());
    // One time is taken for both save data and the servers, so the two records agree.
    const int64_t now = ZUDiru::Utils::TimeUtils::GetEpochTimeMills();
    if (ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core()) {
        core->SetBool(BucketGDPR::AGREED, agreed, VERSION);
        core->SetLong(BucketGDPR::TIME_AGREED, now, VERSION);
        core->SaveBucketOfKey(BucketGDPR::AGREED);
    }
    for (const engine::Handle<ZUDiru::ServerInterface>& server : m_serverInterface)
        if (ZUDiru::ServerInterface* s = server.get()) s->UpdateGDPRConsentRecord(VERSION, agreed, now);
    if (ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics()) {
        // The event is opened and closed here, after the fact. The close type has to be set on the
        // shared schema before the event is closed.
        auto schema = std::make_shared<VLAnalytics::Analytics::PlayerPopupSchema>(std::string(POPUP_TYPE));
        const int32_t key = analytics->AddEventWithKey(schema);
        schema->SetCloseType(agreed ? "Agree" : "No Thanks");
        analytics->CloseEventWithKey<VLAnalytics::Analytics::PlayerPopupSchema>(key);
    }
    // Ends the waiting step first and then reports the answer. Both come after the save, as the
    // listener leads to a fresh read of the stored consent.
    CallBack();
    if (m_answerListener) m_answerListener(agreed);
    // So the privacy button can show it again.
    LoadForm();
}

// The callback is kept after use, so it must bear being called several times.
void UmpManager::CallBack() {
    if (m_callback) m_callback();
}

bool UmpManager::IsConsentFormAvailable() const { return ConsentSdk::IsConsentFormAvailable(); }

std::string UmpManager::GetConsentResult() const { return ConsentSdk::GetPurposeConsents(); }

// Clears only the SDK's side. The consent record in save data is the caller's to change.
void UmpManager::ResetConsent() { ConsentSdk::ResetConsent(); }

void UmpManager::SetPrivacyPolicyLink(const std::string& link) { ConsentSdk::SetPrivacyPolicyLink(link); }

}  // namespace DEZEZO::GDPR
