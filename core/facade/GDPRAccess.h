#pragma once

#include <optional>
#include <string>

#include "core/consent/GDPRManager.h"
#include "core/facade/Umbrella.h"

namespace ZUDiru {

// The consent manager through the facade; without it every query answers
// the neutral value and every action does nothing.
class Umbrella::GDPRAccess {
public:
    using GDPRManager = DEZEZO::GDPR::GDPRManager;
    using ConsentAnswer = DEZEZO::GDPR::ConsentAnswer;

    explicit GDPRAccess(GDPRManager* gdprManager) : m_gdprManager(gdprManager) {}

    bool HasGivenConsent() const { return m_gdprManager && m_gdprManager->HasGivenConsent(); }
    bool HasAnsweredGDPR() const { return m_gdprManager && m_gdprManager->HasAnsweredGDPR(); }
    bool DoesGDPRApply() const { return m_gdprManager && m_gdprManager->DoesGDPRApply(); }
    std::optional<std::string> GetConsentCTString() const {
        return m_gdprManager ? m_gdprManager->GetConsentCTString() : std::nullopt;
    }
    std::string GetPrivacyButtonText() const { return m_gdprManager ? m_gdprManager->GetPrivacyButtonText() : ""; }
    void OnPrivacyButtonClicked() const {
        if (m_gdprManager) m_gdprManager->OnPrivacyButtonClicked();
    }
    void ShowConsentForm() const {
        if (m_gdprManager) m_gdprManager->ShowConsentForm();
    }
    void RevokeConsent(const std::string& consentID) const {
        if (m_gdprManager) m_gdprManager->RevokeConsent(consentID);
    }

    // The answer of the last evaluation of the tracking rule (nothing allowed without a manager).
    ConsentAnswer GetConsentAnswer() const { return m_gdprManager ? m_gdprManager->GetConsentAnswer() : ConsentAnswer{}; }
    // Called with every later answer; the current one is handed over at once.
    // 0 without a manager.
    engine::EventToken SubscribeConsentAnswer(GDPRManager::AnswerHandler handler) const {
        if (!m_gdprManager || !handler) return 0;
        handler(m_gdprManager->GetConsentAnswer());
        return m_gdprManager->SubscribeConsentAnswer(std::move(handler));
    }
    void UnsubscribeConsentAnswer(engine::EventToken token) const {
        if (m_gdprManager) m_gdprManager->UnsubscribeConsentAnswer(token);
    }

private:
    GDPRManager* m_gdprManager;
};

}  // namespace ZUDiru
