#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace ZUDiru {
class EventsQueue;
namespace CoreRequests {
class CoreRequestsHandler;
}
class MarketInterface;
class MarketManager;
class ServerInterface;
class ServerManager;
namespace IDFA {
class VLIDFAManager;
}
namespace Input {
class VLInputController;
}
namespace Network {
class NetworkSettingsManager;
}
namespace UI {
class CoreUI;
}
namespace SaveData {
class SaveDataManager;
}
namespace Interface {
class CoreUIInterface;
class CoreInputInterface;
class SaveDataInterface;
}  // namespace Interface
namespace SplashScreen {
class SplashScreenInterface;
}
}  // namespace ZUDiru

namespace VLAds::Ads {
class AdsManager;
}
namespace VLAds::Interface {
class AdsInterface;
}
namespace VLGameCore::Bank {
class BaseBank;
}
namespace VLGameCore::Progress {
class ProgressManager;
}
namespace VLGameCore::LoadGame {
class VLLoadManager;
}
namespace ZUDiru::Utils {
class NTPServerTimeManager;
class LocalPushNotificationManager;
}
namespace ZUDiru::Huq {
class HuqManager;
}
namespace ZUDiru::Facebook {
class FacebookManager;
}
namespace ZUDiru::Firebase {
class FirebaseManager;
}
namespace VLGameCore::Interface {
class GameCoreInterface;
}
namespace ZUDiru::Stats {
class UseStatsManager;
}
namespace ZUDiru::Utils {
class DeviceSettingsManager;
}
namespace VLGameSettings {
class GameSettingsInterface;
class GameSettingsManager;
}
namespace VLAnalytics::Analytics {
class AnalyticsManager;
class BaseProvider;
}
namespace VLAudio::Interface {
class AudioInterface;
}
namespace VLRating::Interface {
class RatingInterface;
}

namespace ZUDiru {

// The start-up object: the one component that brings the SDK up. It keeps a
// single instance across scene loads, creates the services in a fixed order
// and publishes them through Umbrella, hands over to the splash gate on the
// same object, runs the second half when the splash asks for it, and relays
// focus changes (as pause) and the quit to the services in fixed orders.
// It owns the services it creates.
class Bootstrap : public engine::Behaviour {
public:
    static constexpr const char* FIRST_SCENE_NAME = "Bootstrap";
    static constexpr const char* MAIN_SCENE_NAME = "MainScene";

    // The program's first scene: an object "Bootstrap" with the start-up
    // object, its splash gate and the core UI, input and game-core plug-ins,
    // and (unless one is registered already) an empty main scene.
    struct FirstSceneSetup {
        std::string firstSceneName = FIRST_SCENE_NAME;
        std::string mainSceneName = MAIN_SCENE_NAME;
        // The main scene hands over its canvas before the splash completes;
        // it then needs a canvas component that does so.
        bool waitForCanvasOverride = false;
        // Runs inside the scene builder, before the start-up object wakes:
        // the place to set further plug-ins.
        std::function<void(Bootstrap&, SplashScreen::SplashScreenInterface&)> configure;
    };
    static void RegisterFirstScene();
    static void RegisterFirstScene(FirstSceneSetup setup);

    // The surviving instance, or null.
    static Bootstrap* Instance();

    Bootstrap();
    ~Bootstrap() override;

    // Plug-ins, set by whoever builds the first scene; any may be missing.
    void SetCoreUIInterface(engine::Handle<Interface::CoreUIInterface> plugin) { m_coreUIInterface = std::move(plugin); }
    void SetInputInterface(engine::Handle<Interface::CoreInputInterface> plugin) { m_inputInterface = std::move(plugin); }
    void SetServerInterfaces(std::vector<engine::Handle<ServerInterface>> plugins) {
        m_serverInterfaces = std::move(plugins);
    }
    void SetGameSettingsInterface(engine::Handle<VLGameSettings::GameSettingsInterface> plugin) {
        m_gameSettingsInterface = std::move(plugin);
    }
    void SetMarketInterface(engine::Handle<MarketInterface> plugin) { m_marketInterface = std::move(plugin); }
    void SetSaveDataInterface(engine::Handle<Interface::SaveDataInterface> plugin) {
        m_saveDataInterface = std::move(plugin);
    }
    void SetAnalyticsProvider(engine::Handle<VLAnalytics::Analytics::BaseProvider> plugin) {
        m_analyticsProvider = std::move(plugin);
    }
    void SetAdsInterface(engine::Handle<VLAds::Interface::AdsInterface> plugin) { m_adsInterface = std::move(plugin); }
    void SetAudioInterface(engine::Handle<VLAudio::Interface::AudioInterface> plugin) {
        m_audioInterface = std::move(plugin);
    }
    void SetRatingInterface(engine::Handle<VLRating::Interface::RatingInterface> plugin) {
        m_ratingInterface = std::move(plugin);
    }
    void SetGameCoreInterface(engine::Handle<VLGameCore::Interface::GameCoreInterface> plugin) {
        m_gameCoreInterface = std::move(plugin);
    }
    // Switched on in this order at the end of the second half.
    void SetSceneExecutionOrder(std::vector<engine::Handle<engine::GameObject>> objects) {
        m_sceneExecutionOrder = std::move(objects);
    }

    // Services of the folders above core are made by installers that the
    // program registers before boot; a step without one is skipped. The
    // installer creates and publishes its service and hands it back, and the
    // start-up object keeps it for the process.
    enum class InstallerStep { Localisation, Audio, Haptics, Rating };
    using Installer = std::function<std::shared_ptr<void>(Bootstrap&)>;
    static void SetInstaller(InstallerStep step, Installer installer);
    static void ClearInstallers();

    // The services made so far (null before their step).
    CoreRequests::CoreRequestsHandler* GetCoreRequestsHandler() const { return m_coreRequestsHandler.get(); }
    SaveData::SaveDataManager* GetSaveDataManager() const { return m_saveDataManager.get(); }
    EventsQueue* GetEventsQueue() const { return m_eventsQueue.get(); }
    VLGameCore::Bank::BaseBank* GetBank() const { return m_baseBank.get(); }
    VLGameCore::Progress::ProgressManager* GetProgressManager() const { return m_progressManager.get(); }
    VLGameCore::LoadGame::VLLoadManager* GetLoadManager() const { return m_loadManager.get(); }
    Utils::NTPServerTimeManager* GetNTPServerTimeManager() const { return m_ntpServerTimeManager.get(); }
    Utils::LocalPushNotificationManager* GetLocalPushNotificationManager() const {
        return m_localPushNotificationManager.get();
    }
    Huq::HuqManager* GetHuqManager() const { return m_huqManager.get(); }
    Facebook::FacebookManager* GetFacebookManager() const { return m_facebookManager.get(); }
    Firebase::FirebaseManager* GetFirebaseManager() const { return m_firebaseManager.get(); }
    engine::Handle<VLAds::Ads::AdsManager> GetAdsManager() const { return m_adsManager; }
    // Only with at least one server plug-in, a market plug-in, an input plug-in.
    ServerManager* GetServerManager() const { return m_serverManager.get(); }
    MarketManager* GetMarketManager() const { return m_marketManager.get(); }
    engine::Handle<Input::VLInputController> GetInputController() const { return m_inputController; }
    Network::NetworkSettingsManager* GetNetworkSettingsManager() const { return m_networkSettingsManager.get(); }
    IDFA::VLIDFAManager* GetIDFAManager() const { return m_idfaManager.get(); }
    UI::CoreUI* GetCoreUI() const { return m_coreUI.get(); }
    // The audio plug-in set on the object (may be unset).
    engine::Handle<VLAudio::Interface::AudioInterface> GetAudioInterface() const { return m_audioInterface; }
    engine::Handle<VLRating::Interface::RatingInterface> GetRatingInterface() const { return m_ratingInterface; }
    bool HasRunSecondHalf() const { return m_secondHalfDone; }

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // First half.
    void InitNTPTime();
    void InitHuq();
    void InitDebugger();
    void InitCore();
    void InitCoreRequests();
    void InitEventsQueue();
    void InitSaveData();
    void InitAppDelegateLoudspeaker();
    void InitDeviceSettingsManager();
    void InitCoreUI();
    void InitInput();
    void InitNetworkManager();
    void InitIDFAManager();
    void ChoosePlayerServer();
    void InitLocalPushNotificationManager();
    void InitServerSystems();
    void InitAnalytics();
    void InitGameCore();
    void InitBank();
    void InitSplash();
    void InitLocalisation();

    // Second half.
    void InitAfterSplash();
    void InitGDPR();
    void InitAttribution();
    void InitLocalPushNotification();
    void InitAds();
    void InitRating();
    void InitAudio();
    void InitHaptics();
    void InitFacebook();
    void InitFirebase();
    void SetCrossLinks();
    void InitSceneExecutionOrder();

    // First frame.
    void AskAndroidPermissions();
    void LogPlayerCreatedOnFirstBoot();

    void ApplicationPause(bool paused);
    void ApplicationQuit();
    void HandleRecievedMemoryWarning();

    static engine::Handle<Bootstrap> s_instance;
    void RunInstaller(InstallerStep step);
    std::vector<std::shared_ptr<void>> m_installedServices;

    engine::Handle<Interface::CoreUIInterface> m_coreUIInterface;
    engine::Handle<Interface::CoreInputInterface> m_inputInterface;
    std::vector<engine::Handle<ServerInterface>> m_serverInterfaces;
    engine::Handle<VLGameSettings::GameSettingsInterface> m_gameSettingsInterface;
    engine::Handle<MarketInterface> m_marketInterface;
    engine::Handle<Interface::SaveDataInterface> m_saveDataInterface;
    engine::Handle<VLAnalytics::Analytics::BaseProvider> m_analyticsProvider;
    engine::Handle<VLAds::Interface::AdsInterface> m_adsInterface;
    engine::Handle<VLAudio::Interface::AudioInterface> m_audioInterface;
    engine::Handle<VLRating::Interface::RatingInterface> m_ratingInterface;
    engine::Handle<VLGameCore::Interface::GameCoreInterface> m_gameCoreInterface;
    std::vector<engine::Handle<engine::GameObject>> m_sceneExecutionOrder;

    engine::Handle<SplashScreen::SplashScreenInterface> m_splashInterface;

    std::unique_ptr<Utils::NTPServerTimeManager> m_ntpServerTimeManager;
    std::unique_ptr<CoreRequests::CoreRequestsHandler> m_coreRequestsHandler;
    std::unique_ptr<Huq::HuqManager> m_huqManager;
    std::unique_ptr<Utils::LocalPushNotificationManager> m_localPushNotificationManager;
    std::unique_ptr<Facebook::FacebookManager> m_facebookManager;
    std::unique_ptr<Firebase::FirebaseManager> m_firebaseManager;
    std::unique_ptr<EventsQueue> m_eventsQueue;
    std::shared_ptr<SaveData::SaveDataManager> m_saveDataManager;
    std::unique_ptr<Stats::UseStatsManager> m_useStatsManager;
    engine::Handle<engine::GameObject> m_appDelegateLoudspeaker;
    engine::Handle<Utils::DeviceSettingsManager> m_deviceSettingsManager;
    engine::Handle<ServerInterface> m_playerServer;
    std::unique_ptr<UI::CoreUI> m_coreUI;
    engine::Handle<Input::VLInputController> m_inputController;
    std::unique_ptr<Network::NetworkSettingsManager> m_networkSettingsManager;
    std::unique_ptr<IDFA::VLIDFAManager> m_idfaManager;
    std::unique_ptr<ServerManager> m_serverManager;
    std::unique_ptr<MarketManager> m_marketManager;
    std::unique_ptr<VLGameCore::LoadGame::VLLoadManager> m_loadManager;
    std::unique_ptr<VLGameCore::Progress::ProgressManager> m_progressManager;
    std::unique_ptr<VLGameCore::Bank::BaseBank> m_baseBank;
    std::unique_ptr<VLGameSettings::GameSettingsManager> m_gameSettingsManager;
    engine::Handle<VLAds::Ads::AdsManager> m_adsManager;
    std::unique_ptr<VLAnalytics::Analytics::AnalyticsManager> m_analyticsManager;

    bool m_secondHalfDone = false;
};

}  // namespace ZUDiru
