/*
 * Works out whether the player may be tracked and passes the result on to events, switches,
 * analytics and location. Initialise wires up settings, player and advertising-id events, the form
 * manager and the start-up step. Those inputs refresh m_euCountry, m_trackingEnabled or
 * m_consentGiven, and UpdateConsent combines the three. Save data holds two separate records under
 * the same keys, one for the form (VERSION) and one for the device permission (DEVICE_CONSENT).
 * UpdateRecord re-reads the form record and sends both to the servers before it runs the rule.
 * Answers that arrive late reach the manager through m_self.
 */
#include "core/consent/GDPRManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "core/consent/GDPREvents.h"
#include "core/consent/UmpManager.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/device/DeviceSettings.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/events/CoreEvents.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/ServerInterface.h"
#include "core/facade/Umbrella.h"
#include "core/location/HuqManager.h"
#include "core/save/buckets/services/BucketGDPR.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/GameSettingsEvents.h"
#include "core/settings/services/GDPR.h"
#include "core/settings/services/UserConsentForms.h"
#include "core/startup/EventsQueue.h"
#include "core/time/TimeUtils.h"
#include "core/utils/CoroutineHelper.h"
#include "core/utils/Encryption.h"
#include "engine/runtime/Application.h"
#include "engine/tasks/Task.h"

namespace DEZEZO::GDPR {

using ZUDiru::Debugging::Debugger;
using ZUDiru::SaveData::BucketGDPR;

namespace {

// A function-local static is built on first use, so the text lookup can be set before a manager
// exists, and all managers share it.
GDPRManager::TextLookup& Lookup() {
    static GDPRManager::TextLookup lookup;
    return lookup;
}

// Starts from the header's defaults, so until the rule first runs the switches read as tracking
// off.
TrackingSwitches& Switches() {
    static TrackingSwitches switches;
    return switches;
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Walks access, tree and forms, and gives null as soon as one of them is missing. Callers must
// test the result. The path is walked afresh on each call, so settings that arrive later are
// picked up.
VLGameSettings::Section<VLGameSettings::GDPR> GDPRSettings() {
    ZUDiru::Umbrella::GameSettingsAccess* access = ZUDiru::Umbrella::GameSettings();
    std::shared_ptr<const VLGameSettings::GameSettings> tree = access ? access->GetGameSettings() : nullptr;
    VLGameSettings::Section<VLGameSettings::UserConsentForms> forms = tree ? tree->UserConsentForms() : nullptr;
    return forms ? forms->GDPR() : nullptr;
}

// canTrack is a by-value parameter and lives in the coroutine's frame across the wait. The delayed
// event therefore repeats the result of the evaluation that started it, not the one current two
// seconds later.
engine::Task DelayedCanTrack(bool canTrack) {
    co_await engine::WaitForSeconds(2.0f);
    GDPREvents::SendDelayedGDPRCanTrackEvent(canTrack);
}

}  // namespace

// m_self holds a pointer back to this object. Asynchronous callbacks keep only a weak_ptr to it
// and check both the lock and the pointer before they call in.
GDPRManager::GDPRManager() : m_self(std::make_shared<GDPRManager*>(this)) {}

// Clears the back pointer first, so a callback that has already locked m_self finds null. The
// queue is still used here if one was given, so it must outlive this manager.
GDPRManager::~GDPRManager() {
    *m_self = nullptr;
    VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Unsubscribe(m_settingsToken);
    ZUDiru::Events::CoreEvents::PlayerUpdated.Unsubscribe(m_playerToken);
    ZUDiru::Utils::DeviceSettings::IDFAReceived.Unsubscribe(m_idfaToken);
    if (m_eventsQueue) EndConsentStep();
}

void GDPRManager::SetTextLookup(TextLookup lookup) { Lookup() = std::move(lookup); }
const GDPRManager::TextLookup& GDPRManager::GetTextLookup() { return Lookup(); }
const TrackingSwitches& GDPRManager::GetTrackingSwitches() { return Switches(); }

// Resets only the static state. The members of a living manager, such as its last answer, stay as
// they are.
void GDPRManager::ResetForTests() {
    Lookup() = nullptr;
    Switches() = TrackingSwitches();
    GDPREvents::ResetForTests();
}

// Must run before the form can be used, as it creates the form manager. Either of the pointers
// behind the queue and the device settings handle may be null: without a queue no start-up step is
// registered, and without a device tracking counts as not permitted.
void GDPRManager::Initialise(engine::Handle<ZUDiru::Utils::DeviceSettingsManager> deviceSettingsManager,
                             std::vector<engine::Handle<ZUDiru::ServerInterface>> serverInterfaces,
                             ZUDiru::EventsQueue* eventsQueue) {
    m_deviceSettingsManager = std::move(deviceSettingsManager);
    m_serverInterface = std::move(serverInterfaces);
    m_eventsQueue = eventsQueue;
    m_googleUmpManager = std::make_unique<UmpManager>();
    // Capturing plain this is enough here, because the manager owns the form manager and so
    // outlives its listener.
    m_googleUmpManager->SetAnswerListener([this](bool) {
        // A new answer counts at once, not only at the next settings or player update.
        UpdateRecord();
    });
    // Has to follow the creation of the form manager, since without one the link is not passed on.
    ApplyPrivacyPolicyLink();

    m_settingsToken = VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Subscribe([this] { HandleGameSettingsUpdated(); });
    m_playerToken = ZUDiru::Events::CoreEvents::PlayerUpdated.Subscribe([this] { HandlePlayerUpdated(); });
    m_idfaToken = ZUDiru::Utils::DeviceSettings::IDFAReceived.Subscribe([this](bool) { HandleIDFAReceived(); });

    // The region must be known before the advertising id is asked for, because that answer runs
    // the rule. m_euCountry starts as false, which the rule reads as tracking allowed.
    CheckEUCountry();
    AskAdvertisingId();
    if (m_eventsQueue)
        m_eventsQueue->Subscribe({"TryShowGDPRPopUp", this, [this] { TryShowGDPRPopUp(); }}, CONSENT_STEP_PRIORITY);
    // Gives listeners a first result without waiting for the settings. m_consentGiven is still at
    // its initial false, so in a regulated region this result is false until UpdateRecord has read
    // the save data.
    UpdateConsent();
}

bool GDPRManager::HasGivenConsent() const {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    return core && core->GetBool(BucketGDPR::AGREED, false, VERSION);
}

// Reads the flag as a number so that three states can be told apart: -1 for no record, 0 for
// refused or revoked, 1 for agreed. HasGivenConsent gives false for the first two alike.
bool GDPRManager::HasAnsweredGDPR() const {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    return core && core->GetInt(BucketGDPR::AGREED, -1, VERSION) != -1;
}

// Refreshes the cached region as a side effect but does not run the tracking rule.
bool GDPRManager::DoesGDPRApply() {
    CheckEUCountry();
    return m_euCountry;
}

// No value means Initialise has not run. An empty string means the form manager exists but holds
// no purpose consents.
std::optional<std::string> GDPRManager::GetConsentCTString() const {
    if (!m_googleUmpManager) return std::nullopt;
    return m_googleUmpManager->GetConsentResult();
}

// A device that cannot tell its region counts as regulated: nothing tracks on a guess.
void GDPRManager::CheckEUCountry() {
    m_euCountry = false;
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    std::optional<std::string> region = core ? core->DeviceGetRegion() : std::nullopt;
    if (!region || region->empty()) {
        m_euCountry = true;
    } else if (VLGameSettings::Section<VLGameSettings::GDPR> gdpr = GDPRSettings()) {
        std::string upper = *region;
        // The lambda takes unsigned char because toupper is undefined for negative char values.
        // Only the device's region is converted: "de" becomes "DE" and matches a list entry "DE",
        // so the entries in the settings must be upper case.
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        if (VLGameSettings::List<VLGameSettings::Text> countries = gdpr->EuCountries())
            m_euCountry = std::any_of(countries->begin(), countries->end(),
                                      [&](const VLGameSettings::Text& code) { return code && *code == upper; });
    }
    Debugger::Log(std::string("m_euCountry = ") + TrueFalse(m_euCountry), SharedSystems::GDPR);
}

// Missing settings count as disabled here, unlike in TryShowGDPRPopUp, where they let the form
// run.
bool GDPRManager::GDPRSettingsEnabled() const {
    VLGameSettings::Section<VLGameSettings::GDPR> gdpr = GDPRSettings();
    return gdpr && gdpr->Enabled();
}

void GDPRManager::AskAdvertisingId() {
    ZUDiru::Utils::DeviceSettingsManager* manager = m_deviceSettingsManager.get();
    if (!manager) {
        // No device to ask: tracking stays limited.
        GotAdvertisingIdentifier(ZUDiru::Utils::DeviceSettings::ZERO_ADVERTISING_ID);
        return;
    }
    // The plugin may answer after this manager is gone, so the callback holds a weak reference and
    // then does nothing.
    std::weak_ptr<GDPRManager*> self = m_self;
    manager->Settings().RunAdvertisingIdPlugin([self](const std::string& id, bool) {
        auto alive = self.lock();
        if (alive && *alive) (*alive)->GotAdvertisingIdentifier(id);
    });
}

void GDPRManager::GotAdvertisingIdentifier(const std::string& advertisingId) {
    // An id made up only of zeros and dashes means the device withholds it, and so does an empty
    // one. A single other character, as in "0000-00a0", counts as permission.
    m_trackingEnabled = std::any_of(advertisingId.begin(), advertisingId.end(), [](char c) { return c != '0' && c != '-'; });
    const int64_t now = ZUDiru::Utils::TimeUtils::GetEpochTimeMills();
    // With no usable id the current time in milliseconds is hashed instead, so the anonymous id
    // differs from one such answer to the next.
    const std::string id = m_trackingEnabled ? advertisingId : std::to_string(now);
    m_anonymous_idfa = ZUDiru::Utils::Encryption::CalculateMD5Hash(id);
    if (ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core()) {
        const int32_t saved = core->GetInt(BucketGDPR::AGREED, -1, DEVICE_CONSENT);
        // Writes only for a first answer or a changed one. With 1 saved and tracking still enabled
        // nothing is stored, so the saved time remains that of the last change rather than of the
        // last query.
        if (saved == -1 || (saved != 0) != m_trackingEnabled) {
            core->SetBool(BucketGDPR::AGREED, m_trackingEnabled, DEVICE_CONSENT);
            core->SetLong(BucketGDPR::TIME_AGREED, now, DEVICE_CONSENT);
            core->SaveBucketOfKey(BucketGDPR::AGREED);
        }
    }
    // Uses the fresh device permission at once. The servers are told at the next UpdateRecord.
    UpdateConsent();
}

// The flag that comes with the event is not used. The id is asked for again, and the permission is
// derived from it in one place.
void GDPRManager::HandleIDFAReceived() {
    Debugger::Log("HandleIDFAReceived()", SharedSystems::GDPR);
    AskAdvertisingId();
}

// The player can change the tracking permission in the device's settings while the program is in
// the background, so it is read again on return.
void GDPRManager::DoOnApplicationPause(bool pause) {
    if (!pause) AskAdvertisingId();
}

void GDPRManager::HandleGameSettingsUpdated() {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    const int64_t deviceTime = core ? core->GetLong(BucketGDPR::TIME_AGREED, 0, DEVICE_CONSENT) : 0;
    for (const engine::Handle<ZUDiru::ServerInterface>& server : m_serverInterface)
        if (ZUDiru::ServerInterface* s = server.get()) s->UpdateGDPRConsentRecord(DEVICE_CONSENT, m_trackingEnabled, deviceTime);
    // The new settings may carry another country list and another link, so both are applied before
    // UpdateRecord runs the rule.
    CheckEUCountry();
    ApplyPrivacyPolicyLink();
    m_hasGameSettings = true;
    UpdateRecord();
}

void GDPRManager::HandlePlayerUpdated() {
    // Player updates before the first settings are skipped. HandleGameSettingsUpdated calls
    // UpdateRecord itself, so the player's record is still picked up then.
    if (m_hasGameSettings) UpdateRecord();
}

// Brings memory, servers and the rule in line with save data. Whoever changes the stored consent
// must do so before this call, as the form flow and RevokeConsent do. A missing core gives no
// consent and times of 0.
void GDPRManager::UpdateRecord() {
    m_consentGiven = HasGivenConsent();
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    const int64_t formTime = core ? core->GetLong(BucketGDPR::TIME_AGREED, 0, VERSION) : 0;
    const int64_t deviceTime = core ? core->GetLong(BucketGDPR::TIME_AGREED, 0, DEVICE_CONSENT) : 0;
    for (const engine::Handle<ZUDiru::ServerInterface>& server : m_serverInterface) {
        ZUDiru::ServerInterface* s = server.get();
        if (!s) continue;
        s->UpdateGDPRConsentRecord(VERSION, m_consentGiven, formTime);
        s->UpdateGDPRConsentRecord(DEVICE_CONSENT, m_trackingEnabled, deviceTime);
    }
    // Read again after the server calls, so that the rule works on what save data holds at that
    // moment.
    m_consentGiven = HasGivenConsent();
    UpdateConsent();
}

void GDPRManager::UpdateConsent() {
    // Outside the regulated regions the result is true whatever the other two say. Inside,
    // permission true with consent false gives false, and only both true give true.
    const bool canTrack = !m_euCountry || (m_trackingEnabled && m_consentGiven);
    GDPREvents::SendGDPRCanTrackEvent(canTrack);
    if (ZUDiru::Utils::CoroutineHelper* host = ZUDiru::Utils::CoroutineHelper::Instance())
        host->Run(DelayedCanTrack(canTrack));
    try {
        TrackingSwitches& switches = Switches();
        switches.analyticsEnabled = canTrack;
        switches.deviceStatsEnabled = canTrack;
        switches.performanceReportingEnabled = canTrack;
        switches.limitUserTracking = !canTrack;
        Debugger::Log(std::string("Analytics.enabled = ") + TrueFalse(switches.analyticsEnabled) +
                          ", Analytics.deviceStatsEnabled = " + TrueFalse(switches.deviceStatsEnabled) +
                          ", PerformanceReporting.enabled = " + TrueFalse(switches.performanceReportingEnabled) +
                          ", Analytics.limitUserTracking = " + TrueFalse(switches.limitUserTracking),
                      SharedSystems::GDPR);
    } catch (const std::exception& e) {
        Debugger::Error(std::string("GDPRManager: the tracking switches could not be set: ") + e.what());
    }
    if (ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics())
        analytics->SetTrackingAllowed(canTrack);
    ZUDiru::Huq::HuqManager::SetTrackingAllowed(canTrack);

    // The answer is stored before the event is raised, so a subscriber that calls GetConsentAnswer
    // sees the values it was handed. The two consent fields come straight from save data, not from
    // m_consentGiven.
    m_lastAnswer.canTrack = canTrack;
    m_lastAnswer.gdprApplies = m_euCountry;
    m_lastAnswer.hasAnswered = HasAnsweredGDPR();
    m_lastAnswer.hasGivenConsent = HasGivenConsent();
    m_answerEvent.Invoke(m_lastAnswer);
}

engine::EventToken GDPRManager::SubscribeConsentAnswer(AnswerHandler handler) {
    return m_answerEvent.Subscribe(std::move(handler));
}

void GDPRManager::UnsubscribeConsentAnswer(engine::EventToken token) { m_answerEvent.Unsubscribe(token); }

// The start-up step: the form flow, unless the remote settings switch the form off.
void GDPRManager::TryShowGDPRPopUp() {
    m_splashScreenFinished = true;
    VLGameSettings::Section<VLGameSettings::GDPR> gdpr = GDPRSettings();
    // Only settings that are present and disabled skip the form. While they are missing, the form
    // flow runs.
    if (gdpr && !gdpr->Enabled()) {
        EndConsentStep();
        return;
    }
    Debugger::Log("Trying to show Google UMP popup CheckGoogleGDPR()", SharedSystems::GDPR);
    m_popupShown = true;
    std::weak_ptr<GDPRManager*> self = m_self;
    m_googleUmpManager->RequestConsentForm(
        [self] {
            auto alive = self.lock();
            if (alive && *alive) (*alive)->EndConsentStep();
        },
        m_serverInterface);
}

// Name and owner match the entry made in Initialise, and the action is left empty. This can run
// more than once, since the form calls back again after later answers and the destructor calls it
// too.
void GDPRManager::EndConsentStep() {
    if (m_eventsQueue) m_eventsQueue->Unsubscribe({"TryShowGDPRPopUp", this, {}});
}

void GDPRManager::ApplyPrivacyPolicyLink() {
    VLGameSettings::Section<VLGameSettings::GDPR> gdpr = GDPRSettings();
    VLGameSettings::Text link = gdpr ? gdpr->PrivacyPolicyLink() : std::nullopt;
    if (m_googleUmpManager) m_googleUmpManager->SetPrivacyPolicyLink(link ? *link : "");
}

std::string GDPRManager::GetPrivacyButtonText() {
    CheckEUCountry();
    // Uses the same test as OnPrivacyButtonClicked, after the same region check, so the label
    // matches what a click does. Change both together.
    const char* key = GDPRSettingsEnabled() && m_euCountry ? CONSENT_MANAGEMENT : PRIVACY_POLICY;
    return Lookup() ? Lookup()(key) : key;
}

void GDPRManager::OnPrivacyButtonClicked() {
    CheckEUCountry();
    if (GDPRSettingsEnabled() && m_euCountry) {
        ShowConsentForm();
        return;
    }
    VLGameSettings::Section<VLGameSettings::GDPR> gdpr = GDPRSettings();
    VLGameSettings::Text link = gdpr ? gdpr->PrivacyPolicyLink() : std::nullopt;
    // Covers both a missing link and one that is set but empty.
    if (!link || link->empty()) {
        Debugger::Warning("GDPRManager: no privacy policy link is set; nothing to open", SharedSystems::GDPR);
        return;
    }
    engine::Application::OpenURL(*link);
}

void GDPRManager::ShowConsentForm() {
    if (m_googleUmpManager) m_googleUmpManager->ShowConsentForm();
}

void GDPRManager::RevokeConsent(const std::string& consentID) {
    if (ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core()) {
        core->SetBool(BucketGDPR::AGREED, false, consentID);
        core->SetLong(BucketGDPR::TIME_AGREED, 0, consentID);
        core->SaveBucketOfKey(BucketGDPR::AGREED);
    }
    // The form's own record goes too, so a regulated region asks again.
    if (consentID == VERSION && m_googleUmpManager) m_googleUmpManager->ResetConsent();
    // Comes after the save and the form's reset, so the servers receive the revoked record with
    // time 0 and the rule sees the consent gone.
    UpdateRecord();
}

}  // namespace DEZEZO::GDPR
