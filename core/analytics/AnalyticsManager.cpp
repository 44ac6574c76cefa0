/*
 * Routes analytics events from the game to the providers and decides which session they belong to.
 * An event is either sent at once through LogEvent or held open, by class or by key, until a close
 * or a flush passes it to LogEvent. Initialize has to run first, because it draws the session id
 * and registers the providers. Pause and resume then stamp the session times, from which
 * TryGenerateNewSessionID decides whether the id survives. The session values are shared by the
 * process, while open events and providers belong to one hub.
 */
#include "core/analytics/AnalyticsManager.h"

#include <exception>
#include <limits>
#include <random>
#include <utility>

#include "core/analytics/BaseProvider.h"
#include "core/settings/services/Analytics.h"
#include "core/analytics/schemas/BaseSchema.h"
#include "core/analytics/schemas/OpenSchema.h"
#include "core/save/buckets/services/BucketAnalytics.h"
#include "core/facade/CoreAccess.h"
#include "core/analytics/DebugAnalyticsProvider.h"
#include "core/debug/Debugger.h"
#include "core/utils/Encryption.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/analytics/schemas/PlayerInstallSchema.h"
#include "core/facade/ServerInterface.h"
#include "core/analytics/schemas/SessionSchema.h"
#include "core/debug/SharedSystems.h"
#include "core/time/TimeUtils.h"
#include "core/utils/TypeName.h"
#include "core/facade/Umbrella.h"
#include "core/save/VendorID.h"
#include "engine/scene/GameObject.h"

namespace VLAnalytics::Analytics {

using ZUDiru::Debugging::Debugger;

namespace {

constexpr int32_t kChannel = SharedSystems::ANALYTICS_V2;

// Process-wide: they outlive any one hub and are never saved.
struct SessionValues {
    // Empty until the first draw, which is what forces that draw.
    std::string sessionId;
    std::string engineSessionId;
    // Milliseconds since the epoch, like the end time below; 0 means not set yet.
    int64_t previousSessionStartTime = 0;
    int64_t previousSessionEndTime = 0;
    std::string vorlenAppId;
};

SessionValues& Session() {
    static SessionValues values;
    return values;
}

// The engine offers no analytics session number, so each run draws its own once.
int64_t EngineSessionNumber() {
    // A static initialised by this lambda runs it once, so every later call in the run gives the
    // same number.
    static const int64_t number = [] {
        std::random_device device;
        // Two draws fill the upper and lower halves, the current time is mixed in with XOR, and
        // the final mask clears the sign bit so the number is never negative.
        const uint64_t high = static_cast<uint64_t>(device()) << 32;
        const uint64_t mixed = (high | device()) ^ static_cast<uint64_t>(ZUDiru::Utils::TimeUtils::GetEpochTimeMills());
        return static_cast<int64_t>(mixed & static_cast<uint64_t>(std::numeric_limits<int64_t>::max()));
    }();
    return number;
}

void Log(const std::string& text) { Debugger::Log(text, kChannel); }

// One provider's failure must not keep the event from the others.
template <class Fn>
void Guarded(Fn&& fn) {
    // Failures are logged and swallowed, so the loops below go on to the next receiver; the server
    // interfaces are called through this as well.
    try {
        fn();
    } catch (const std::exception& e) {
        Debugger::Error(e.what());
    } catch (...) {
        Debugger::Error("AnalyticsManager: a provider failed with an unknown exception");
    }
}

std::string ClassNameOf(const OpenSchema& schema) { return schema.GetFullClassName(); }

// Wraps 2147483647 to 0 instead of overflowing, which would be undefined. Keys from the counter
// thus stay non-negative and never equal NO_KEY.
int32_t NextKey(int32_t key) { return key == std::numeric_limits<int32_t>::max() ? 0 : key + 1; }

}  // namespace

AnalyticsManager::AnalyticsManager() = default;
AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::Initialize(std::vector<engine::Handle<ZUDiru::ServerInterface>> serverInterfaces,
                                  engine::Handle<BaseProvider> provider, const std::string& /*userId*/,
                                  std::optional<std::string> prototypeAppId) {
    // The debug provider's object doubles as the mark that the hub is already initialised.
    if (m_debugProviderObject) {
        Debugger::Warning("AnalyticsManager.Initialize called twice; ignored", kChannel);
        return;
    }
    m_serverInterfaces = std::move(serverInterfaces);
    Session().vorlenAppId = prototypeAppId.value_or("");
    // The id is drawn before any provider is registered and before the install event below, so no
    // event from here goes out without one.
    TryGenerateNewSessionID(false);

    m_debugProviderObject = engine::GameObject::Create(DEBUG_PROVIDER_OBJECT_NAME);
    // The hub lives for the process; a provider left in the first scene would
    // vanish with the main scene's load and take every later line with it.
    if (m_debugProviderObject) engine::Object::DontDestroyOnLoad(m_debugProviderObject.get());
    if (m_debugProviderObject)
        RegisterProvider(engine::Handle<BaseProvider>(m_debugProviderObject->AddComponent<DebugAnalyticsProvider>()));
    // Comes after the debug provider, which therefore sees each event before this one does.
    RegisterProvider(std::move(provider));

    // Last, because LogEvent reaches only the providers registered by now.
    TrySendPlayerInstallEvent();
}

void AnalyticsManager::RegisterProvider(engine::Handle<BaseProvider> provider) {
    // The handle gives null for a missing or destroyed provider; past this check typeid can look
    // through the pointer and name the actual class, not the base.
    BaseProvider* live = provider.get();
    if (!live) return;
    Log("Register Analytic Provider: " + ZUDiru::Utils::DemangledTypeName(typeid(*live)));
    m_providersList.push_back(std::move(provider));
}

void AnalyticsManager::AddInstantEvent(BaseSchema& schema) { LogEvent(schema); }

void AnalyticsManager::LogEvent(BaseSchema& schema) {
    // Each logging is one event to its receivers, whatever object carries it.
    schema.SetEventId(OpenSchema::NewGuid());
    // Server interfaces run before the providers because they add parameters to the schema itself,
    // and each provider should see the completed event.
    for (const engine::Handle<ZUDiru::ServerInterface>& server : m_serverInterfaces) {
        if (ZUDiru::ServerInterface* live = server.get()) Guarded([&] { live->AddCustomAnalyticsParams(schema); });
    }
    Log("Log event: " + schema.EventName());
    // By index: a provider may register another while it is being fed.
    for (size_t i = 0; i < m_providersList.size(); ++i) {
        // The size is read again on every round, so a provider registered during the loop receives
        // this event too. A destroyed provider is skipped but stays in the list, which keeps the
        // indices steady.
        BaseProvider* provider = m_providersList[i].get();
        if (provider) Guarded([&] { provider->LogEventInternal(schema); });
    }
}

// Every event name passes; nothing is filtered here.
bool AnalyticsManager::IsEventWhitelisted(const std::string& /*eventName*/) const { return true; }

void AnalyticsManager::AddOpenEvent(std::shared_ptr<OpenSchema> schema) {
    if (!schema) {
        Debugger::Error("AddOpenEvent() null schema");
        return;
    }
    // Taken from the object, not the pointer: an event passed in as a base pointer is filed under
    // its real class. GetOpenEvent looks up exactly T, so asking for a base class does not find
    // it.
    const std::type_index type(typeid(*schema));
    if (m_openSchemas.find(type) != m_openSchemas.end()) {
        // Refused before drawing a join id, so the open event keeps its own.
        Debugger::Error("AddOpenEvent() open schemas already contain a schema of type " + ClassNameOf(*schema));
        return;
    }
    schema->SetAsNewInstance();
    Log("AddOpenEvent(): " + ClassNameOf(*schema));
    m_openSchemas.insert_or_assign(type, std::move(schema));
}

void AnalyticsManager::AddOpenDebugEvent(std::shared_ptr<OpenSchema> schema) {
    const std::optional<bool> debugMode = DebugModeSetting();
    // Missing settings count as debug mode off, and the event is dropped.
    if (debugMode.value_or(false)) AddOpenEvent(std::move(schema));
}

int32_t AnalyticsManager::AddOpenEventWithKey(std::shared_ptr<OpenSchema> schema) {
    if (!schema) {
        Debugger::Error("AddOpenEventWithKey() null schema");
        return NO_KEY;
    }
    // A get-or-join may already hold the next key; handing it out would lose one of the two events.
    int32_t key = m_openSchemaKeyIndex;
    // With the counter at 3 and keys 3 and 4 taken by get-or-join, the event gets key 5 and the
    // counter moves to 6.
    while (m_openKeySchemas.find(key) != m_openKeySchemas.end()) {
        Debugger::Warning("AddOpenEventWithKey() key in use, skipping: " + std::to_string(key), kChannel);
        key = NextKey(key);
    }
    // Marks the event as a new instance with its own join id; the get-or-join functions skip this
    // step.
    schema->SetAsNewInstance();
    Log("AddOpenEventWithKey(): " + ClassNameOf(*schema));
    m_openKeySchemas.insert_or_assign(key, std::move(schema));
    // Set past the key just used, so a closed key is not handed out again until the counter wraps.
    m_openSchemaKeyIndex = NextKey(key);
    return key;
}

int32_t AnalyticsManager::AddOpenDebugEventWithKey(std::shared_ptr<OpenSchema> schema) {
    const std::optional<bool> debugMode = DebugModeSetting();
    if (!debugMode.value_or(false)) return NO_KEY;
    return AddOpenEventWithKey(std::move(schema));
}

// Called only when no T is open, with an object made as exactly T, so the class key matches the
// one AddOpenEvent would use.
void AnalyticsManager::KeepJoinedEvent(std::type_index type, std::shared_ptr<OpenSchema> schema) {
    Log("GetOpenOrJoinEvent() creating new event. type: " + ClassNameOf(*schema));
    m_openSchemas.insert_or_assign(type, std::move(schema));
}

void AnalyticsManager::KeepJoinedEventWithKey(int32_t key, std::shared_ptr<OpenSchema> schema) {
    // A key found here holds something that is not a T, since the caller has already returned any
    // event that casts to T.
    if (m_openKeySchemas.find(key) != m_openKeySchemas.end())
        Debugger::Error("GetOpenOrJoinEventWithKey() a different event type exists with the same key, overriding!");
    else
        Log("GetOpenOrJoinEventWithKey(): creating new join event. type: " + ClassNameOf(*schema));
    m_openKeySchemas.insert_or_assign(key, std::move(schema));
}

void AnalyticsManager::CloseOpenEventOfClass(std::type_index type) {
    auto found = m_openSchemas.find(type);
    // Closing a class that is not open does nothing, so a second close sends nothing.
    if (found == m_openSchemas.end()) return;
    // Taken out before it goes, so a provider that opens a new one of the class is not refused.
    std::shared_ptr<OpenSchema> schema = std::move(found->second);
    m_openSchemas.erase(type);
    Log("CloseOpenEvent(): " + ClassNameOf(*schema));
    LogEvent(*schema);
}

// Called before the class check in CloseOpenEventWithKey, so a close that ends up doing nothing
// still leaves a log line.
void AnalyticsManager::LogCloseWithKey(int32_t key) { Log("CloseOpenEventWithKey() key: " + std::to_string(key)); }

void AnalyticsManager::CloseKey(int32_t key) {
    auto found = m_openKeySchemas.find(key);
    if (found == m_openKeySchemas.end()) return;
    // The local takes over ownership and the entry goes before the send. The event stays alive
    // through LogEvent, and the key is already free if a provider opens another event meanwhile.
    std::shared_ptr<OpenSchema> schema = std::move(found->second);
    m_openKeySchemas.erase(key);
    Log("CloseOpenEventWithKey() type: " + ClassNameOf(*schema) + ", with key: " + std::to_string(key));
    LogEvent(*schema);
}

void AnalyticsManager::CloseAnyOpenEvents() {
    // Taken whole first: an event opened while these go out stays open for the next flush.
    ClassMap byClass;
    byClass.swap(m_openSchemas);
    for (auto& [type, schema] : byClass) {
        Log("CloseAnyOpenEvents() openEvent: " + ClassNameOf(*schema));
        LogEvent(*schema);
    }
    KeyMap byKey;
    // The key counter is not reset by a flush, so keys given out before it are not reused for the
    // events that follow.
    byKey.swap(m_openKeySchemas);
    for (auto& [key, schema] : byKey) {
        Log("CloseAnyOpenEvents() openKeyEvent: " + std::to_string(key));
        LogEvent(*schema);
    }
}

void AnalyticsManager::FlushSession() {
    Log("Flush session");
    // Open events go out first, so that what the providers take in from them is covered by the
    // provider flush below.
    CloseAnyOpenEvents();
    for (size_t i = 0; i < m_providersList.size(); ++i) {
        BaseProvider* provider = m_providersList[i].get();
        if (provider) Guarded([&] { provider->FlushSession(); });
    }
}

void AnalyticsManager::DoOnApplicationPause(bool paused) {
    Log(std::string("DoOnApplicationPause: ") + (paused ? "True" : "False"));
    if (!paused) {
        // The id is settled before the event, so STARTED belongs to the session that is now
        // running.
        TryGenerateNewSessionID(true);
        SessionStartEvent();
        return;
    }
    // The order matters: the end time is stamped for the next resume to measure from, then ENDED
    // is logged, and the flush comes last so that ENDED is handed on with it.
    HandleSessionIDEnd();
    SessionEndEvent();
    FlushSession();
}

// Passed on to the providers only; session ids, times and open events are left as they are.
void AnalyticsManager::AppSuspendHasBegun(bool suspend) {
    for (size_t i = 0; i < m_providersList.size(); ++i) {
        BaseProvider* provider = m_providersList[i].get();
        if (provider) Guarded([&] { provider->AppSuspendHasBegun(suspend); });
    }
}

void AnalyticsManager::DoOnApplicationQuit() {
    Log("DoOnApplicationQuit");
    // Only a flush: no end time is stamped and no ENDED event is sent here, as both belong to the
    // pause path.
    FlushSession();
}

void AnalyticsManager::TryGenerateNewSessionID(bool fromPauseEvent) {
    SessionValues& session = Session();
    const int64_t now = ZUDiru::Utils::TimeUtils::GetEpochTimeMills();
    // The id is kept only when one exists, a session time is set, the last end is not before the
    // last start, and the gap is within the window. After a pause at 1,000,000 ms, a resume at
    // 1,120,000 keeps the id and one at 1,120,001 draws a new one.
    const bool keep = !session.sessionId.empty() &&
                      (session.previousSessionStartTime != 0 || session.previousSessionEndTime != 0) &&
                      session.previousSessionEndTime >= session.previousSessionStartTime &&
                      now - session.previousSessionEndTime <= SESSION_RESUME_WINDOW_MS;
    if (!keep) {
        // A hash of the vendor id followed by the current milliseconds, so a later draw on the
        // same device hashes a different text.
        session.sessionId = ZUDiru::Utils::Encryption::CalculateMD5Hash(
            ZUDiru::Utils::VendorID::get() + std::to_string(ZUDiru::Utils::TimeUtils::GetEpochTimeMills()));
    }
    session.previousSessionStartTime = now;
    // At launch, start and end are equal, so a resume soon after keeps the id even without a
    // pause. On a resume the end stays older than the new start, so a second resume with no pause
    // between them normally draws a new id.
    if (!fromPauseEvent) session.previousSessionEndTime = now;
    // The same text on every call within a run, even when the session id changes.
    session.engineSessionId = std::to_string(EngineSessionNumber());
}

// Brings the end time level with or past the start, which the next resume needs in order to keep
// the id.
void AnalyticsManager::HandleSessionIDEnd() {
    Session().previousSessionEndTime = ZUDiru::Utils::TimeUtils::GetEpochTimeMills();
}

void AnalyticsManager::SessionStartEvent() {
    // Lives on the stack and dies on return, which works because LogEvent feeds every receiver
    // before it comes back.
    SessionSchema schema(SessionSchema::State::STARTED);
    LogEvent(schema);
}

void AnalyticsManager::SessionEndEvent() {
    SessionSchema schema(SessionSchema::State::ENDED);
    LogEvent(schema);
}

void AnalyticsManager::TrySendPlayerInstallEvent() {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    if (!core) {
        // Without save data the flag could not be kept, so every run would count as an install.
        Debugger::Warning("player_install not sent: no save data to remember it", kChannel);
        return;
    }
    // A flag that was never saved reads as false, meaning the event has not been sent yet.
    if (core->GetBool(ZUDiru::SaveData::BucketAnalytics::SENT_PLAYER_INSTALL_EVENT, false)) return;
    PlayerInstallSchema schema;
    LogEvent(schema);
    // Only after the providers have it, so a failure before this sends it again next run.
    core->SetBool(ZUDiru::SaveData::BucketAnalytics::SENT_PLAYER_INSTALL_EVENT, true);
}

// Static getters over the process-wide values: they work without a hub and give empty strings or 0
// before Initialize. The strings are copies, so a later draw does not change what a caller holds.
std::string AnalyticsManager::GetGameSessionID() { return Session().sessionId; }
std::string AnalyticsManager::GetEngineSessionID() { return Session().engineSessionId; }
std::string AnalyticsManager::GetVorlenAppID() { return Session().vorlenAppId; }
int64_t AnalyticsManager::GetPreviousSessionStartTime() { return Session().previousSessionStartTime; }
int64_t AnalyticsManager::GetPreviousSessionEndTime() { return Session().previousSessionEndTime; }

std::optional<bool> AnalyticsManager::DebugModeSetting() const {
    ZUDiru::Umbrella::GameSettingsAccess* access = ZUDiru::Umbrella::GameSettings();
    // Each link may be missing, and a null at one step carries on to the single check below.
    const std::shared_ptr<const VLGameSettings::GameSettings> settings = access ? access->GetGameSettings() : nullptr;
    const VLGameSettings::Section<VLGameSettings::Analytics> section = settings ? settings->Analytics() : nullptr;
    if (!section) {
        Debugger::Error("Could not add debug analytic because game settings were not found");
        // No value means the settings could not be read, as distinct from false, where the switch
        // is off.
        return std::nullopt;
    }
    return section->DebugMode();
}

// The engine session number is a separate static and is not cleared, so the next draw brings back
// the same engine session id.
void AnalyticsManager::ResetForTests() { Session() = SessionValues(); }

}  // namespace VLAnalytics::Analytics
