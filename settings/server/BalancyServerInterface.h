#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/facade/ServerInterface.h"
#include "core/registry/IServer.h"
#include "engine/runtime/Event.h"
#include "engine/tasks/Task.h"
#include "platform/liveops/LiveOpsTypes.h"

namespace Balancy::Data {
class ParentBaseData;
class ProfileData;
}  // namespace Balancy::Data

// The game's LiveOps backend plug-in, a scene component on the start-up
// object and the backend itself. Its Initialise starts the LiveOps client,
// registers the core profile root, resets the LiveOps profile after a
// reinstall or a forced clear, announces the player, brings the settings
// update, raises the loading milestones of BalancyBootstrapEvents, sends the
// A/B-test memberships, and supplies the player and install ids of every
// analytics event. Main thread only.
class BalancyServerInterface : public ZUDiru::ServerInterface, public ZUDiru::IServer {
public:
    // Present once this install has seen its LiveOps profile.
    static constexpr const char* PROFILE_VERSION = "PROFILE_VERSION";
    static constexpr const char* INSTALL_ID = "authInstallId";
    // Left by an earlier backend; only read.
    static constexpr const char* ORRIN_PLAYER_ID = "authPlayerId";
    // Non-zero asks for a full reset; only read.
    static constexpr const char* FORCE_CLEAR_PROFILE = "force_clear_profile";
    static constexpr const char* BALANCY_OFFLINE_USER_ID = "LocalUser";
    static constexpr const char* PLAYER_ID_PREFIX = "P_player_";
    static constexpr const char* PLATFORM_ID = "android";
    // The build version written under PROFILE_VERSION.
    static constexpr const char* BUILD_VERSION = "1.0.0.2375";
    static constexpr const char* UNKNOWN_USER_ID = "Unknown user id";
    static constexpr int32_t ENVIRONMENT_PRODUCTION = 2;
    static constexpr int32_t UPDATE_PERIOD_SECONDS = 300;

    // What the desktop's client needs beyond the service's configuration:
    // where the documents ship and live, the content address (none: no
    // download), the download time limit and the player's country.
    struct DesktopSettings {
        std::filesystem::path contentFolder;
        std::filesystem::path dataFolder;
        std::string contentAddress;
        double downloadTimeoutSeconds = 20.0;
        std::string country;
    };

    BalancyServerInterface();
    ~BalancyServerInterface() override;
    BalancyServerInterface(const BalancyServerInterface&) = delete;
    BalancyServerInterface& operator=(const BalancyServerInterface&) = delete;

    // Scene set-up, before the start-up object wakes.
    void SetGameId(std::string gameId) { m_gameId = std::move(gameId); }
    void SetPublicKey(std::string publicKey) { m_publicKey = std::move(publicKey); }
    void SetKeepProfileBetweenReinstalls(bool keep) { m_keepProfileBetweenReinstalls = keep; }
    void SetDesktopSettings(DesktopSettings settings) { m_desktop = std::move(settings); }
    // The content address for adapters whose desktop settings name none; none by default.
    static void SetDefaultContentAddress(std::string address);

    ZUDiru::IServer* GetServer() override { return this; }
    // The first of: the "authPlayerId" preference, the core record's player
    // id, a new id for a signed-in profile (kept in the core record). Then
    // the record's empty id as it is, else "Unknown user id".
    std::string GetPlayerID() override;
    // The stored install id, else a new one (44 characters), stored at once.
    std::string GetInstallID() override;
    std::string GetPlatformID() override { return PLATFORM_ID; }
    bool GetIsLiveEnvironment() override { return m_environment == ENVIRONMENT_PRODUCTION; }
    bool HasPlayer() override;

    void Initialise(ZUDiru::ServerInterface& serverInterface,
                    engine::Handle<ZUDiru::Utils::DeviceSettingsManager> deviceSettingsManager) override;
    // The client's profile roots are written with the pause and the quit.
    void DoOnApplicationPause(bool isPaused) override;
    void DoOnApplicationQuit() override;

    // The "authPlayerId" preference; none when absent.
    std::optional<std::string> PreviousOrrinId() const;
    void RegisterProfileDatas();
    void OnUserProfileLoaded(const std::shared_ptr<Balancy::Data::ParentBaseData>& record);
    void OnProfileReset();
    void TryFinishLoading();
    void SendABTest();
    void SendPlayerCreatedEvent();
    // The client's platform: iOS App Store 8, Android Google Play 7, else 1 (unknown).
    static int32_t GetPlatform();

    // The client's callbacks.
    void OnProgress(platform::liveops::LoadingStatus status);
    void OnContentUpdated(int32_t updatedDocuments);
    void OnReady(const platform::liveops::ReadyResponse& response);

    bool DocumentsReady() const { return m_documentsReady; }
    bool ProfilesReady() const { return m_profilesReady; }

    static int32_t Environment() { return s_environment; }
    static int32_t DeployVersion() { return s_deployVersion; }
    // The client's profile id.
    static std::string BalancyUserID();

    // A new install id: Base64 of an HMAC-SHA256 (44 characters) over 128
    // random bits, keyed with the device time; empty when no random bytes
    // could be had.
    static std::string MakeInstallId(int64_t epochMilliseconds);
    // "P_player_" + the first 23 characters of a random GUID + "_B_" + the
    // profile id; empty when no random bytes could be had.
    static std::string MakePlayerId(const std::string& profileId);

    // Everything the LiveOps start-up keeps for the process, back to nothing:
    // held profile roots, loaders, hooks, events, the schema and a fresh client (tests).
    static void ResetLiveOpsForTests();

protected:
    void OnDestroy() override;

private:
    void StartReset();
    static engine::Task ResetBalancyData(engine::Handle<BalancyServerInterface> self);
    std::shared_ptr<Balancy::Data::ProfileData> CoreProfile() const;

    static inline int32_t s_environment = 0;
    static inline int32_t s_deployVersion = 0;

    std::string m_gameId;
    std::string m_publicKey;
    bool m_keepProfileBetweenReinstalls = false;
    DesktopSettings m_desktop;

    int32_t m_environment = 0;
    bool m_installFlagSet = false;
    bool m_documentsReady = false;
    bool m_profilesReady = false;
    bool m_abTestsSent = false;
    bool m_initialised = false;
    engine::EventToken m_profileLoadedToken = 0;
};
