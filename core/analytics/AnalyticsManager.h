#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "core/analytics/schemas/OpenSchema.h"
#include "core/json/OrderedMap.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}
namespace ZUDiru {
class ServerInterface;
}

namespace VLAnalytics::Analytics {

class BaseSchema;
class BaseProvider;

// The hub every analytics event passes through. It keeps the session ids that
// every event carries, holds events open by class or by integer key until they
// are closed or flushed, and hands each finished event first to the server
// interfaces, then to every provider in registration order (the debug provider
// first). Brackets each play session with "app_session" on resume and pause.
// Main thread only.
class AnalyticsManager {
public:
    static constexpr int32_t NO_KEY = -1;
    // A resume within this many ms of the last pause keeps the session id.
    static constexpr int64_t SESSION_RESUME_WINDOW_MS = 120000;
    static constexpr const char* DEBUG_PROVIDER_OBJECT_NAME = "DebugAnalyticsProvider";

    AnalyticsManager();
    ~AnalyticsManager();
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;

    // Draws the session id, creates and registers the debug provider (always
    // first), registers the given provider and sends "player_install" once per
    // install. The user id is not used; prototypeAppId is the prototype
    // configuration's app id, when there is one.
    void Initialize(std::vector<engine::Handle<ZUDiru::ServerInterface>> serverInterfaces,
                    engine::Handle<BaseProvider> provider, const std::string& userId = "",
                    std::optional<std::string> prototypeAppId = std::nullopt);

    // A null or destroyed provider is ignored.
    void RegisterProvider(engine::Handle<BaseProvider> provider);
    const std::vector<engine::Handle<BaseProvider>>& Providers() const { return m_providersList; }

    void AddInstantEvent(BaseSchema& schema);
    // Draws the event's id, then server interfaces, then every provider, before it returns.
    void LogEvent(BaseSchema& schema);
    bool IsEventWhitelisted(const std::string& eventName) const;

    // Keeps the event open under its class; refused (error line) while one of
    // that class is open, and the open one is left untouched.
    void AddOpenEvent(std::shared_ptr<OpenSchema> schema);
    // Only while the settings' Analytics.DebugMode is on.
    void AddOpenDebugEvent(std::shared_ptr<OpenSchema> schema);
    // Keeps the event under a fresh key and answers it; -1 for a null event.
    // Keys already in use (taken by get-or-join) are skipped, never handed out.
    int32_t AddOpenEventWithKey(std::shared_ptr<OpenSchema> schema);
    int32_t AddOpenDebugEventWithKey(std::shared_ptr<OpenSchema> schema);

    template <class T>
    std::shared_ptr<T> GetOpenEvent() const {
        auto found = m_openSchemas.find(std::type_index(typeid(T)));
        if (found == m_openSchemas.end()) return nullptr;
        return std::dynamic_pointer_cast<T>(found->second);
    }

    // The event under the key when it is a T (or derives from T).
    template <class T>
    std::shared_ptr<T> GetOpenEventWithKey(int32_t key) const {
        auto found = m_openKeySchemas.find(key);
        if (found == m_openKeySchemas.end()) return nullptr;
        return std::dynamic_pointer_cast<T>(found->second);
    }

    // The open T, or a new one kept under its class. A joined event draws no
    // join id of its own.
    template <class T>
    std::shared_ptr<T> GetOpenOrJoinEvent() {
        if (std::shared_ptr<T> open = GetOpenEvent<T>()) return open;
        std::shared_ptr<T> created = std::make_shared<T>();
        KeepJoinedEvent(std::type_index(typeid(T)), created);
        return created;
    }

    // The T under the key, or a new one kept there (replacing an event of
    // another class, which is dropped unsent). The key counter is not moved.
    template <class T>
    std::shared_ptr<T> GetOpenOrJoinEventWithKey(int32_t key) {
        if (std::shared_ptr<T> open = GetOpenEventWithKey<T>(key)) return open;
        std::shared_ptr<T> created = std::make_shared<T>();
        KeepJoinedEventWithKey(key, created);
        return created;
    }

    template <class T>
    void CloseOpenEvent() {
        CloseOpenEventOfClass(std::type_index(typeid(T)));
    }

    // Left alone when the key is absent or holds another class.
    template <class T>
    void CloseOpenEventWithKey(int32_t key) {
        LogCloseWithKey(key);
        if (GetOpenEventWithKey<T>(key)) CloseKey(key);
    }

    void CloseAnyOpenEvents();
    // Sends every open event, then lets each provider hand on what it holds.
    void FlushSession();

    void DoOnApplicationPause(bool paused);
    void AppSuspendHasBegun(bool suspend);
    void DoOnApplicationQuit();

    void TryGenerateNewSessionID(bool fromPauseEvent);
    void HandleSessionIDEnd();
    void SessionStartEvent();
    void SessionEndEvent();
    void TrySendPlayerInstallEvent();

    // The process-wide ids stamped into every event.
    static std::string GetGameSessionID();
    static std::string GetEngineSessionID();
    static std::string GetVorlenAppID();
    static int64_t GetPreviousSessionStartTime();
    static int64_t GetPreviousSessionEndTime();

    int32_t NextOpenSchemaKey() const { return m_openSchemaKeyIndex; }
    size_t OpenEventCount() const { return m_openSchemas.size() + m_openKeySchemas.size(); }

    // The consent manager's answer: whether the player may be tracked. Not
    // allowed until it has answered.
    void SetTrackingAllowed(bool allowed) { m_trackingAllowed = allowed; }
    bool IsTrackingAllowed() const { return m_trackingAllowed; }

    // Clears the process-wide session values, as at process start.
    static void ResetForTests();

private:
    using ClassMap = ZUDiru::Utils::OrderedMap<std::type_index, std::shared_ptr<OpenSchema>>;
    using KeyMap = ZUDiru::Utils::OrderedMap<int32_t, std::shared_ptr<OpenSchema>>;

    void KeepJoinedEvent(std::type_index type, std::shared_ptr<OpenSchema> schema);
    void KeepJoinedEventWithKey(int32_t key, std::shared_ptr<OpenSchema> schema);
    void CloseOpenEventOfClass(std::type_index type);
    void LogCloseWithKey(int32_t key);
    void CloseKey(int32_t key);
    // The Analytics section's debug switch; logs and answers nothing when
    // the settings or the section are missing.
    std::optional<bool> DebugModeSetting() const;

    std::vector<engine::Handle<BaseProvider>> m_providersList;
    ClassMap m_openSchemas;
    KeyMap m_openKeySchemas;
    int32_t m_openSchemaKeyIndex = 0;
    std::vector<engine::Handle<ZUDiru::ServerInterface>> m_serverInterfaces;
    engine::Handle<engine::GameObject> m_debugProviderObject;
    bool m_trackingAllowed = false;
};

}  // namespace VLAnalytics::Analytics
