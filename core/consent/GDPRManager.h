#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Event.h"
#include "engine/scene/Handle.h"

namespace ZUDiru {
class EventsQueue;
class ServerInterface;
namespace Utils {
class DeviceSettingsManager;
}
}  // namespace ZUDiru

namespace DEZEZO::GDPR {

class UmpManager;

// Where the consent stands after an evaluation of the tracking rule.
struct ConsentAnswer {
    bool canTrack = false;
    bool gdprApplies = false;
    bool hasAnswered = false;
    bool hasGivenConsent = false;
};

// The switches of the engine's own data collection, as the rule last set them.
struct TrackingSwitches {
    bool analyticsEnabled = false;
    bool deviceStatsEnabled = false;
    bool performanceReportingEnabled = false;
    bool limitUserTracking = true;
};

// Decides whether the program may track the player and tells every tracking
// component: tracking is allowed outside the regulated regions, and inside
// them only with the device's tracking permission and the player's full
// consent on the form. A device whose region is unknown counts as regulated.
// The rule runs again after every answer (form, revocation, advertising id,
// settings, player update) and its result is announced through GDPREvents,
// the location gate, the analytics hub and the consent-answer subscribers.
// Main thread.
class GDPRManager {
public:
    static constexpr const char* PRIVACY_POLICY = "PopUpSettings.PrivacyPolicy";
    static constexpr const char* CONSENT_MANAGEMENT = "PopUpSettings.ConsentManagement";
    static constexpr const char* DEVICE_CONSENT = "device_constent";
    static constexpr const char* VERSION = "1.0";
    static constexpr int32_t CONSENT_STEP_PRIORITY = 1;

    GDPRManager();
    ~GDPRManager();
    GDPRManager(const GDPRManager&) = delete;
    GDPRManager& operator=(const GDPRManager&) = delete;

    void Initialise(engine::Handle<ZUDiru::Utils::DeviceSettingsManager> deviceSettingsManager,
                    std::vector<engine::Handle<ZUDiru::ServerInterface>> serverInterfaces,
                    ZUDiru::EventsQueue* eventsQueue);

    bool HasGivenConsent() const;
    bool HasAnsweredGDPR() const;
    bool DoesGDPRApply();
    std::string GetAnonIDFA() const { return m_anonymous_idfa; }
    std::optional<std::string> GetConsentCTString() const;
    std::string GetPrivacyButtonText();
    void OnPrivacyButtonClicked();
    void ShowConsentForm();
    // Takes the consent back: stored as not given (but answered), the
    // form's answer forgotten, and the rule run again.
    void RevokeConsent(const std::string& consentID);
    void DoOnApplicationPause(bool pause);

    // The answer of the last evaluation, and a subscription to every later one.
    ConsentAnswer GetConsentAnswer() const { return m_lastAnswer; }
    using AnswerHandler = std::function<void(const ConsentAnswer&)>;
    engine::EventToken SubscribeConsentAnswer(AnswerHandler handler);
    void UnsubscribeConsentAnswer(engine::EventToken token);

    UmpManager* GetUmpManager() const { return m_googleUmpManager.get(); }

    // Localised text of a key; the localisation service sets it. Without one the key itself.
    using TextLookup = std::function<std::string(const std::string& key)>;
    static void SetTextLookup(TextLookup lookup);
    static const TextLookup& GetTextLookup();

    static const TrackingSwitches& GetTrackingSwitches();
    static void ResetForTests();

private:
    void CheckEUCountry();
    bool GDPRSettingsEnabled() const;
    void AskAdvertisingId();
    void GotAdvertisingIdentifier(const std::string& advertisingId);
    void HandleGameSettingsUpdated();
    void HandlePlayerUpdated();
    void HandleIDFAReceived();
    void TryShowGDPRPopUp();
    void EndConsentStep();
    void UpdateRecord();
    void UpdateConsent();
    void ApplyPrivacyPolicyLink();

    bool m_trackingEnabled = false;
    bool m_consentGiven = false;
    bool m_euCountry = false;
    bool m_hasGameSettings = false;
    bool m_popupShown = false;
    bool m_splashScreenFinished = false;
    std::string m_anonymous_idfa;
    engine::Handle<ZUDiru::Utils::DeviceSettingsManager> m_deviceSettingsManager;
    std::vector<engine::Handle<ZUDiru::ServerInterface>> m_serverInterface;
    std::unique_ptr<UmpManager> m_googleUmpManager;
    ZUDiru::EventsQueue* m_eventsQueue = nullptr;
    ConsentAnswer m_lastAnswer;
    engine::Event<const ConsentAnswer&> m_answerEvent;
    engine::EventToken m_settingsToken = 0;
    engine::EventToken m_playerToken = 0;
    engine::EventToken m_idfaToken = 0;
    std::shared_ptr<GDPRManager*> m_self;
};

}  // namespace DEZEZO::GDPR
