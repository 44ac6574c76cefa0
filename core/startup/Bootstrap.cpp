/*
 * Builds the start-up object, creates the core managers in dependency order, publishes them
 * through the Umbrella facade and passes pause and quit on to them. Awake runs the first half, up
 * to the splash screen; the splash's callback then runs InitAfterSplash, the second half, or Awake
 * does so itself when there is no splash. The managers belong to this object while the facade is
 * given plain pointers and handles, so OnDestroy releases the facade. A static handle marks the
 * one live instance, and a duplicate removes itself before it builds anything. Optional services
 * come from installers registered per step.
 */
#include "core/startup/Bootstrap.h"

#include <exception>
#include <map>
#include <optional>
#include <string>

#include "core/ads/AdsInterface.h"
#include "core/ads/AdsManager.h"
#include "core/device/AppDelegateLoudspeaker.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/crash/FirebaseManager.h"
#include "core/progress/BankType.h"
#include "core/progress/BaseBank.h"
#include "core/facade/CoreAccess.h"
#include "core/events/CoreEvents.h"
#include "core/facade/CoreInputInterface.h"
#include "core/facade/CoreUIInterface.h"
#include "core/debug/Debugger.h"
#include "core/device/DeviceSettings.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/startup/EventsQueue.h"
#include "core/facade/GameCoreInterface.h"
#include "core/idfa/VLIDFAManager.h"
#include "core/input/VLInputController.h"
#include "core/loading/VLLoadManager.h"
#include "core/location/HuqManager.h"
#include "core/network/NetworkSettingsManager.h"
#include "core/notifications/LocalPushNotification.h"
#include "core/notifications/LocalPushNotificationManager.h"
#include "core/registry/MarketManager.h"
#include "core/requests/CoreRequestsHandler.h"
#include "core/registry/ServerManager.h"
#include "core/settings/GameSettingsInterface.h"
#include "core/settings/GameSettingsManager.h"
#include "core/social/FacebookManager.h"
#include "core/progress/LocalBank.h"
#include "core/progress/MarketInterface.h"
#include "core/time/NTPServerTimeManager.h"
#include "core/progress/ProgressManager.h"
#include "core/facade/SaveDataInterface.h"
#include "core/save/SaveDataManager.h"
#include "core/facade/ServerInterface.h"
#include "core/startup/SplashScreenInterface.h"
#include "core/facade/Umbrella.h"
#include "core/stats/UseStatsManager.h"
#include "core/ui/CoreUI.h"
#include "core/save/VendorID.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "platform/store/Prefs.h"
#include "platform/system/SystemInfo.h"

namespace ZUDiru {

using Debugging::Debugger;
using Events::CoreEvents;

engine::Handle<Bootstrap> Bootstrap::s_instance;

// Defined here because deleting the managers held by unique_ptr needs their complete types, which
// the includes above supply.
Bootstrap::Bootstrap() = default;
Bootstrap::~Bootstrap() = default;

Bootstrap* Bootstrap::Instance() { return s_instance.get(); }

void Bootstrap::RegisterFirstScene() { RegisterFirstScene(FirstSceneSetup()); }

void Bootstrap::RegisterFirstScene(FirstSceneSetup setup) {
    // The scene callback runs after this function has returned, so it shares ownership of the
    // setup instead of referring to the parameter.
    auto shared = std::make_shared<FirstSceneSetup>(std::move(setup));
    engine::SceneManager::RegisterScene(shared->firstSceneName, [shared] {
        engine::Handle<engine::GameObject> host = engine::GameObject::Create("Bootstrap");
        engine::Handle<SplashScreen::SplashScreenInterface> splash =
            host->AddComponent<SplashScreen::SplashScreenInterface>();
        engine::Handle<Interface::CoreUIInterface> coreUI = host->AddComponent<Interface::CoreUIInterface>();
        engine::Handle<Interface::CoreInputInterface> input = host->AddComponent<Interface::CoreInputInterface>();
        engine::Handle<VLGameCore::Interface::GameCoreInterface> gameCore =
            host->AddComponent<VLGameCore::Interface::GameCoreInterface>();
        engine::Handle<Bootstrap> bootstrap = host->AddComponent<Bootstrap>();
        if (!splash || !bootstrap) return;
        splash->SetMainSceneName(shared->mainSceneName);
        splash->SetWaitForCanvasOverride(shared->waitForCanvasOverride);
        // Awake hands these handles to the managers it builds, so they and whatever configure sets
        // must be in place before it runs; a manager already built would not see a later change.
        bootstrap->SetCoreUIInterface(coreUI);
        bootstrap->SetInputInterface(input);
        bootstrap->SetGameCoreInterface(gameCore);
        if (shared->configure) shared->configure(*bootstrap, *splash);
    });
    // A main scene registered earlier under this name is kept; the empty one only makes sure that
    // the name exists.
    if (!engine::SceneManager::IsSceneRegistered(shared->mainSceneName))
        engine::SceneManager::RegisterScene(shared->mainSceneName, [] {});
}

// Creation and the first half.

void Bootstrap::Awake() {
    // A second bootstrap, for example after the first scene is loaded again, destroys its own
    // object and leaves the running managers alone. Start, focus, quit and OnDestroy repeat the
    // instance check, so the duplicate does nothing there either.
    if (s_instance && s_instance.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    s_instance = engine::Handle<Bootstrap>(this);
    transform()->SetParent(nullptr);
    engine::Object::DontDestroyOnLoad(gameObject());

    // The order matters. InitCore makes the device settings manager that InitServerSystems gives
    // to each plug-in, and the core facade that the market is added to. InitGameCore needs the
    // save store from InitCore for a local bank. InitSplash comes after these because its callback
    // starts the second half, which uses what they made.
    InitNTPTime();
    InitHuq();
    InitDebugger();
    InitCore();
    InitServerSystems();
    InitAnalytics();
    InitGameCore();
    InitSplash();
    InitLocalisation();

    if (!m_splashInterface) {
        // Nothing else would ever run the second half or start the queued start-up steps.
        InitAfterSplash();
        CoreEvents::SendOnSplashScreenCompleted(false);
    }
}

void Bootstrap::InitNTPTime() {
    if (m_ntpServerTimeManager) return;
    m_ntpServerTimeManager = std::make_unique<Utils::NTPServerTimeManager>();
    m_ntpServerTimeManager->Initialise();
}

void Bootstrap::InitHuq() {
    if (!m_huqManager) m_huqManager = std::make_unique<Huq::HuqManager>();
}

void Bootstrap::InitDebugger() { Debugger::Init(); }

void Bootstrap::InitCore() {
    // The request handler, queue, save store and device settings come first because later steps
    // take them: the IDFA manager gets the queue and the device settings, and the notification
    // manager gets the queue. The player server is chosen before the facade call that passes it
    // on.
    InitCoreRequests();
    InitEventsQueue();
    InitSaveData();
    InitAppDelegateLoudspeaker();
    InitDeviceSettingsManager();
    InitCoreUI();
    InitInput();
    InitNetworkManager();
    InitIDFAManager();
    ChoosePlayerServer();
    InitLocalPushNotificationManager();
    // The facade gets plain pointers for the managers owned here, so none of them may be replaced
    // or freed while it is still in use. The input controller and player server may be empty, as
    // both depend on a plug-in.
    Umbrella::InitialiseCoreUmbrella(m_coreRequestsHandler.get(), m_saveDataManager.get(), m_eventsQueue.get(),
                                     m_useStatsManager.get(), m_deviceSettingsManager,
                                     m_localPushNotificationManager.get(), m_coreUI.get(),
                                     m_networkSettingsManager.get(), m_inputController, m_idfaManager.get(),
                                     m_playerServer);
    if (m_idfaManager) m_idfaManager->SetExistingTrackingEnabled();
}

void Bootstrap::InitCoreRequests() {
    if (m_coreRequestsHandler) return;
    m_coreRequestsHandler = std::make_unique<CoreRequests::CoreRequestsHandler>();
    m_coreRequestsHandler->Initialise();
}

// The IDFA and notification managers are given this queue as a plain pointer, so it must exist
// before them and must not be replaced later.
void Bootstrap::InitEventsQueue() { m_eventsQueue = std::make_unique<EventsQueue>(); }

void Bootstrap::InitSaveData() {
    // Handles whose plug-in is gone are left out, so the save manager gets only live pointers. The
    // list is empty when there is no backend.
    std::vector<ServerInterface*> servers;
    for (const engine::Handle<ServerInterface>& server : m_serverInterfaces)
        if (ServerInterface* plugin = server.get()) servers.push_back(plugin);
    // Shared rather than unique because VendorID is handed the same manager. The usage statistics
    // are initialised on top of it and so come after it.
    m_saveDataManager = std::make_shared<SaveData::SaveDataManager>();
    m_saveDataManager->Initialise(m_saveDataInterface.get(), servers);
    Utils::VendorID::SetSaveDataManager(m_saveDataManager);
    m_useStatsManager = std::make_unique<Stats::UseStatsManager>();
    m_useStatsManager->Initialise(m_saveDataManager.get());
}

// Runs in both halves; the relay object is made only once, so one memory
// warning unloads the assets once and the broadcaster is started once.
void Bootstrap::InitAppDelegateLoudspeaker() {
    if (m_appDelegateLoudspeaker) return;
    m_appDelegateLoudspeaker = engine::GameObject::Create(Utils::AppDelegateLoudspeaker::OBJECT_NAME);
    // If the object could not be made the member stays empty, and the call in the second half
    // tries again.
    if (!m_appDelegateLoudspeaker) return;
    engine::Object::DontDestroyOnLoad(m_appDelegateLoudspeaker.get());
    engine::Handle<Utils::AppDelegateLoudspeaker> relay =
        m_appDelegateLoudspeaker->AddComponent<Utils::AppDelegateLoudspeaker>();
    if (relay) relay->SetReadyForMessages();
    // The subscription holds a handle and looks it up at each warning, so a warning that finds
    // this object gone is ignored.
    engine::Handle<Bootstrap> self(this);
    Utils::AppDelegateLoudspeaker::ReceivedMemoryWarning.Subscribe([self] {
        if (Bootstrap* bootstrap = self.get()) bootstrap->HandleRecievedMemoryWarning();
    });
}

void Bootstrap::HandleRecievedMemoryWarning() { engine::Resources::UnloadUnusedAssets(); }

void Bootstrap::InitDeviceSettingsManager() {
    engine::Handle<engine::GameObject> host = engine::GameObject::Create(Utils::DeviceSettingsManager::OBJECT_NAME);
    // Without a host the manager handle stays empty. The later steps still run with it, and the
    // permission check tests it before use.
    if (!host) return;
    engine::Object::DontDestroyOnLoad(host.get());
    m_deviceSettingsManager = host->AddComponent<Utils::DeviceSettingsManager>();
}

// Without the core UI plug-in the core UI has no delegate and does nothing.
void Bootstrap::InitCoreUI() {
    if (m_coreUI) return;
    m_coreUI = std::make_unique<UI::CoreUI>();
    m_coreUI->Initialise(m_coreUIInterface);
}

// Without the input plug-in there is no input gate.
void Bootstrap::InitInput() {
    if (!m_inputInterface) return;
    engine::Handle<engine::GameObject> host = engine::GameObject::Create(Input::VLInputController::OBJECT_NAME);
    if (!host) return;
    m_inputController = host->AddComponent<Input::VLInputController>();
    if (Input::VLInputController* input = m_inputController.get()) input->Initialise(m_inputInterface);
    engine::Object::DontDestroyOnLoad(host.get());
}

void Bootstrap::InitNetworkManager() {
    m_networkSettingsManager = std::make_unique<Network::NetworkSettingsManager>();
    // Gets the same UI plug-in handle as the core UI and the IDFA manager; it is empty when no
    // plug-in was set.
    m_networkSettingsManager->Initialise(m_coreUIInterface);
}

void Bootstrap::InitIDFAManager() {
    m_idfaManager = std::make_unique<IDFA::VLIDFAManager>();
    m_idfaManager->Initialise(m_coreUIInterface, m_deviceSettingsManager, m_eventsQueue.get());
}

void Bootstrap::ChoosePlayerServer() {
    // The first live plug-in in list order that handles the player wins, and the rest are not
    // asked. With answers false, true, true the second is chosen. If none says yes, the player
    // server stays empty.
    for (const engine::Handle<ServerInterface>& server : m_serverInterfaces) {
        if (server && server->HandlePlayer()) {
            m_playerServer = server;
            return;
        }
    }
}

void Bootstrap::InitLocalPushNotificationManager() {
    // Only constructed here; its settings are initialised in the second half, by
    // InitLocalPushNotification.
    m_localPushNotificationManager = std::make_unique<Utils::LocalPushNotificationManager>(m_eventsQueue.get());
}

void Bootstrap::InitServerSystems() {
    // With no plug-ins the server manager stays null, which is why pause and quit test it before
    // each call.
    if (!m_serverInterfaces.empty()) {
        m_serverManager = std::make_unique<ServerManager>();
        for (const engine::Handle<ServerInterface>& server : m_serverInterfaces)
            m_serverManager->RegisterServerInterface(server, m_deviceSettingsManager);
    }
    // Published even without a plug-in: readers then get the fallback settings.
    m_gameSettingsManager = std::make_unique<VLGameSettings::GameSettingsManager>();
    if (m_gameSettingsInterface) m_gameSettingsManager->Initialise(m_gameSettingsInterface);
    Umbrella::InitialiseGameSettingsUmbrella(m_gameSettingsManager.get());
    // The core facade was set up before this manager existed, so the market is added to it in a
    // separate call. Without a market plug-in both are skipped and the manager stays null.
    if (m_marketInterface) {
        m_marketManager = std::make_unique<MarketManager>();
        m_marketManager->Initialise(m_marketInterface);
        if (Umbrella::CoreAccess* core = Umbrella::Core()) core->InitialiseCoreMarket(m_marketManager.get());
    }
}

void Bootstrap::InitAnalytics() {
    // Made even without servers or a provider, and initialised before it is published, so code
    // that reaches it through the facade finds it set up.
    m_analyticsManager = std::make_unique<VLAnalytics::Analytics::AnalyticsManager>();
    m_analyticsManager->Initialize(m_serverInterfaces, m_analyticsProvider);
    Umbrella::InitialiseAnalyticsUmbrella(m_analyticsManager.get());
}

void Bootstrap::InitGameCore() {
    engine::Handle<engine::GameObject> canvas;
    // Without the UI plug-in the load manager is initialised with an empty canvas handle.
    if (Interface::CoreUIInterface* coreUI = m_coreUIInterface.get()) canvas = coreUI->GetCanvas();
    m_loadManager = std::make_unique<VLGameCore::LoadGame::VLLoadManager>();
    m_loadManager->Initialise(m_gameCoreInterface, canvas);
    // Reads its saved indices here, so the save store and the usage statistics come first.
    m_progressManager = std::make_unique<VLGameCore::Progress::ProgressManager>();
    InitBank();
    Umbrella::InitialiseGameCoreUmbrella(m_loadManager.get(), m_progressManager.get(), m_baseBank.get());
}

void Bootstrap::InitBank() {
    VLGameCore::Interface::GameCoreInterface* gameCore = m_gameCoreInterface.get();
    // Only a game core that asks for SERVER_BANK gets the market's bank; any other type, or no
    // game core plug-in, gives a local bank on the save store. When SERVER_BANK is asked for but
    // there is no market, or it returns null, the error below is logged and start-up goes on. The
    // facade then receives a null bank, and SetCrossLinks and quit skip it.
    if (gameCore && gameCore->GetBankType() == VLGameCore::BankType::SERVER_BANK) {
        if (MarketInterface* market = m_marketInterface.get()) m_baseBank = market->GetServerBank();
    } else {
        m_baseBank = std::make_unique<VLGameCore::Bank::LocalBank>(m_saveDataManager.get());
    }
    if (!m_baseBank)
        Debugger::Error(
            "m_marketInterface.GetServerBank() = null, please make sure you have a bank system setup in your server "
            "submodule.");
}

void Bootstrap::InitSplash() {
    // Looked up on this same object, so the splash component has to be added to it before Awake
    // runs, as RegisterFirstScene does.
    m_splashInterface = GetComponent<SplashScreen::SplashScreenInterface>();
    if (!m_splashInterface) {
        Debugger::Error("Bootstrap: no SplashScreenInterface on the start-up object; starting without a splash.");
        return;
    }
    // The splash may finish when this object is gone; the handle then gives null and the second
    // half is not run.
    engine::Handle<Bootstrap> self(this);
    m_splashInterface->Initialise([self] {
        if (Bootstrap* bootstrap = self.get()) bootstrap->InitAfterSplash();
    });
}

// The one installer step of the first half, so its installer must be registered before Awake.
// Rating, audio and haptics run only after the splash.
void Bootstrap::InitLocalisation() { RunInstaller(InstallerStep::Localisation); }

// The second half.

void Bootstrap::InitAfterSplash() {
    // The flag is set before the work starts, so a repeated or nested callback returns at once and
    // no service is built twice.
    if (m_secondHalfDone) return;
    m_secondHalfDone = true;
    InitGDPR();
    InitAttribution();
    InitLocalPushNotification();
    InitAds();
    InitAppDelegateLoudspeaker();
    InitRating();
    InitAudio();
    InitHaptics();
    InitFacebook();
    InitFirebase();
    // Needs the ads manager from InitAds and the bank from the first half. The scene objects are
    // switched on after it, so code that runs on activation finds both linked.
    SetCrossLinks();
    InitSceneExecutionOrder();
    // The boot is counted for good even if this run never pauses or quits.
    if (m_useStatsManager) m_useStatsManager->SaveCounters();
}

void Bootstrap::InitGDPR() {}

void Bootstrap::InitAttribution() {}

// Queues the permission step at priority 4.
void Bootstrap::InitLocalPushNotification() {
    if (m_localPushNotificationManager) m_localPushNotificationManager->Settings()->Initialise();
}

void Bootstrap::InitAds() {
    // Each early return leaves the ads handle empty and the ads facade unset; SetCrossLinks and
    // pause check the handle, so the rest of start-up goes on without ads.
    engine::Handle<engine::GameObject> host = engine::GameObject::Create("AdsManager");
    if (!host) return;
    engine::Object::DontDestroyOnLoad(host.get());
    m_adsManager = VLAds::Ads::AdsManager::AddTo(*host);
    if (!m_adsManager) return;
    m_adsManager->Initialise(m_adsInterface);
    Umbrella::InitialiseAdsUmbrella(m_adsManager);
}

void Bootstrap::InitRating() { RunInstaller(InstallerStep::Rating); }

void Bootstrap::InitAudio() { RunInstaller(InstallerStep::Audio); }

void Bootstrap::InitHaptics() { RunInstaller(InstallerStep::Haptics); }

namespace {
std::map<Bootstrap::InstallerStep, Bootstrap::Installer>& Installers() {
    // A local static is built at first use, so an installer can be registered even while other
    // static objects are being initialised. The map is separate from any one Bootstrap and keeps
    // its entries until ClearInstallers.
    static std::map<Bootstrap::InstallerStep, Bootstrap::Installer> installers;
    return installers;
}
}  // namespace

// A later installer for the same step replaces the earlier one. Registering does not run anything,
// so an installer set after its step has passed has no effect on this start-up.
void Bootstrap::SetInstaller(InstallerStep step, Installer installer) { Installers()[step] = std::move(installer); }

// Services that were already installed stay alive, as the bootstrap holds them in its own list.
void Bootstrap::ClearInstallers() { Installers().clear(); }

void Bootstrap::RunInstaller(InstallerStep step) {
    auto found = Installers().find(step);
    // A step without an installer, or with an empty one, is skipped. Looking up with find avoids
    // adding an entry for it.
    if (found == Installers().end() || !found->second) return;
    try {
        // A returned service is kept for as long as this object keeps its list, while a null
        // result means there is nothing to keep. An exception is logged and dropped, so one
        // failing service does not stop the steps after it.
        if (auto service = found->second(*this)) m_installedServices.push_back(std::move(service));
    } catch (const std::exception& e) {
        Debugging::Debugger::Error(std::string("Bootstrap: a service installer failed: ") + e.what());
    } catch (...) {
        Debugging::Debugger::Error("Bootstrap: a service installer failed");
    }
}

void Bootstrap::InitFacebook() {
    // Constructing the manager is what starts the SDK, so the guard also prevents a second
    // initialisation.
    if (!m_facebookManager) m_facebookManager = std::make_unique<Facebook::FacebookManager>();
}

void Bootstrap::InitFirebase() {
    if (!m_firebaseManager) m_firebaseManager = std::make_unique<Firebase::FirebaseManager>();
}

void Bootstrap::SetCrossLinks() {
    // Tells ads that core start-up is done, then initialises the bank. The bank has been reachable
    // through the facade since the first half, but is not initialised until here. It may get a
    // null game core, as that plug-in is optional.
    if (VLAds::Ads::AdsManager* ads = m_adsManager.get()) ads->CoreInitialisationCompleted();
    if (m_baseBank) m_baseBank->InitialiseBank(m_gameCoreInterface.get());
}

void Bootstrap::InitSceneExecutionOrder() {
    // Activates the objects in list order, so the list decides which wakes first. Entries that no
    // longer exist are skipped.
    for (const engine::Handle<engine::GameObject>& object : m_sceneExecutionOrder)
        if (engine::GameObject* go = object.get()) go->SetActive(true);
}

// First frame.

void Bootstrap::Start() {
    if (s_instance.get() != this) return;
    AskAndroidPermissions();
    LogPlayerCreatedOnFirstBoot();
}

// Asked once per install; while the device settings report the permission
// as granted nothing is stored and the check repeats at every start.
void Bootstrap::AskAndroidPermissions() {
    static constexpr const char* kPermissionsAsked = "permissions_asked";
    static constexpr const char* kStoragePermission = "android.permission.WRITE_EXTERNAL_STORAGE";
    std::shared_ptr<platform::IPreferenceStore> prefs = platform::Prefs::Store();
    // The default 0 means not asked yet. The first request stores 1, so the next start reads 1 and
    // returns here. Without a preference store nothing is asked, since the answer could not be
    // remembered.
    if (!prefs || prefs->GetInt(kPermissionsAsked, 0) != 0) return;
    Utils::DeviceSettingsManager* deviceSettings = m_deviceSettingsManager.get();
    if (deviceSettings && deviceSettings->Settings().HasStoragePermission()) return;
    // Made durable with the next save-data write, like every engine preference.
    prefs->SetInt(kPermissionsAsked, 1);
    if (!platform::SystemInfo::IsPermissionGranted(kStoragePermission))
        platform::SystemInfo::RequestPermission(kStoragePermission);
}

// With a backend the player-created event is the backend's to send.
void Bootstrap::LogPlayerCreatedOnFirstBoot() {
    Umbrella::AnalyticsAccess* analytics = Umbrella::Analytics();
    Umbrella::CoreAccess* core = Umbrella::Core();
    // The boot count already includes this run: the first boot reads 1 and sends the event, the
    // second reads 2 and does not.
    Stats::UseStatsManager* useStats = core ? core->GetUseStats() : nullptr;
    // Without usage statistics the first boot cannot be told from a later one.
    if (!analytics || !useStats || useStats->GetNumberOfBoots() != 1 || !m_serverInterfaces.empty()) return;
    VLAnalytics::Analytics::PlayerCreatedSchema playerCreated(std::nullopt, {}, std::nullopt);
    analytics->AddEvent(playerCreated);
}

// Pause and quit.

void Bootstrap::OnApplicationFocus(bool hasFocus) {
    if (s_instance.get() != this) return;
    // Losing focus is handled as a pause and gaining it as a resume, so hasFocus false becomes
    // paused true.
    ApplicationPause(!hasFocus);
}

void Bootstrap::ApplicationPause(bool paused) {
    // The same sequence serves pause and resume, with the flag telling them apart. High priority
    // listeners run before usage statistics, progress and the save store, low priority ones after
    // every manager. Keep the save store behind statistics, progress, analytics and requests, so
    // that what they change in it on a pause is there when its turn comes.
    if (m_localPushNotificationManager) m_localPushNotificationManager->Settings()->DoOnApplicationPause(paused);
    if (m_serverManager) m_serverManager->DoOnApplicationPause(paused);
    if (m_analyticsManager) m_analyticsManager->AppSuspendHasBegun(paused);
    CoreEvents::SendHighPriorityOnApplicationPauseEvent(paused);
    if (m_useStatsManager) m_useStatsManager->DoOnApplicationPause(paused);
    if (m_progressManager) m_progressManager->DoOnApplicationPause(paused);
    if (m_analyticsManager) m_analyticsManager->DoOnApplicationPause(paused);
    // After analytics, so a batch it hands over on the way out is cached too.
    if (m_coreRequestsHandler) m_coreRequestsHandler->DoOnApplicationPause(paused);
    if (m_saveDataManager) m_saveDataManager->DoOnApplicationPause(paused);
    if (VLAds::Ads::AdsManager* ads = m_adsManager.get()) ads->DoOnApplicationPause(paused);
    if (m_marketManager) m_marketManager->DoOnApplicationPause(paused);
    if (m_gameSettingsManager) m_gameSettingsManager->DoOnApplicationPause(paused);
    if (m_facebookManager) m_facebookManager->DoOnApplicationPause(paused);
    if (m_firebaseManager) m_firebaseManager->DoOnApplicationPause(paused);
    // A second call to the usage statistics, made once all the other managers have handled the
    // change.
    if (m_useStatsManager) m_useStatsManager->DoOnApplicationPauseCompleted(paused);
    CoreEvents::SendLowPriorityOnApplicationPauseEvent(paused);
}

void Bootstrap::OnApplicationQuit() {
    if (s_instance.get() != this) return;
    ApplicationQuit();
}

void Bootstrap::ApplicationQuit() {
    // Quitting counts as a suspend, so analytics is told first, as on a pause.
    if (m_analyticsManager) m_analyticsManager->AppSuspendHasBegun(true);
    if (m_ntpServerTimeManager) m_ntpServerTimeManager->DoOnApplicationQuit();
    CoreEvents::SendHighPriorityOnApplicationQuitEvent();
    // Here the save store goes ahead of analytics and requests, unlike on a pause. A listener with
    // something to save should therefore use the high priority quit event, which has just been
    // sent.
    if (m_saveDataManager) m_saveDataManager->DoOnApplicationQuit();
    if (m_analyticsManager) m_analyticsManager->DoOnApplicationQuit();
    if (m_coreRequestsHandler) m_coreRequestsHandler->DoOnApplicationQuit();
    if (m_serverManager) m_serverManager->DoOnApplicationQuit();
    // The bank is disposed before the low priority event goes out, so listeners to that event must
    // not count on it.
    if (m_baseBank) m_baseBank->Dispose();
    CoreEvents::SendLowPriorityOnApplicationQuitEvent();
}

void Bootstrap::OnDestroy() {
    // A duplicate destroyed in Awake also ends up here and must not release the facade of the
    // instance that is still running.
    if (s_instance.get() != this) return;
    // The services go with this object; nothing may reach them through the facade afterwards.
    Umbrella::ReleaseAll();
    // With the handle cleared, Instance gives null and a later bootstrap can take over in its
    // Awake.
    s_instance.Reset();
}

}  // namespace ZUDiru
