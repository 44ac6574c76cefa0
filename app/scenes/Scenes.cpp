/*
 * Registers the scenes and templates of the program and builds the first and the main scene.
 * RegisterScenes fills the template registry and hands over the builders as functions, which run
 * later. ConfigureFirstScene then equips the start-up object with its plug-ins, while
 * BuildMainScene makes the canvas, the game on it and the component that hands the canvas to the
 * pop-ups. The builders load templates by path, so registration has to come first.
 * RegisterMiniGameScene puts another builder under the main scene's name.
 */
#include "app/scenes/Scenes.h"

#include "app/scenes/GameScene.h"
#include "app/scenes/LifecycleLog.h"
#include "app/scenes/LiveOpsLog.h"
#include "app/scenes/MainView.h"
#include "analytics/redshift/RedshiftAnalyticsProvider.h"
#include "core/facade/CoreUIInterface.h"
#include "core/facade/GameCoreInterface.h"
#include "core/save/buckets/game/ProjectSaveDataInterface.h"
#include "core/startup/Bootstrap.h"
#include "core/startup/SplashScreenInterface.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/factory/UIFactory.h"
#include "gameplay/analytics/MilestoneBalancyLoaded.h"
#include "meta/bank/BalancyInventory.h"
#include "meta/market/BalancyMarketInterface.h"
#include "meta/decoration/BrushvaleRooms.h"
#include "meta/levelcomplete/LevelCompleteTemplates.h"
#include "meta/rewards/RewardTemplates.h"
#include "minigames/play/DotsGame.h"
#include "minigames/play/MergeGame.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/controls/Selectable.h"
#include "presentation/audio/AudioAutoButton.h"
#include "presentation/audio/AudioInterface.h"
#include "presentation/audio/AudioSoundList.h"
#include "presentation/canvas/VorlenCanvas.h"
#include "presentation/look/Kit.h"
#include "presentation/look/Theme.h"
#include "presentation/rating/RatingInterface.h"
#include "presentation/rating/RatingTemplates.h"
#include "presentation/templates/GameTemplates.h"
#include "settings/datasheets/DataSheetAnalytics.h"
#include "settings/quality/QualityDataDownloader.h"
#include "settings/quality/QualityDataHandler.h"
#include "settings/quality/QualitySettingsManager.h"
#include "settings/server/BalancyBootstrapEvents.h"
#include "settings/server/BalancyGameSettingsInterface.h"
#include "settings/server/BalancyServerInterface.h"

namespace app {

namespace {

using engine::Handle;
using engine::Templates;
using engine::UI::UIFactory;
using Look::TemplatePaths;

constexpr const char* kSoundList = "Audio/SoundList";
constexpr const char* kCurrency = "coin";
// Over the main scene's canvas, so the loading screen covers the main view until it goes.
constexpr int32_t kCoreCanvasOrder = 10;
// The game at the LiveOps service. The public key identifies the game; it is no secret.
constexpr const char* kLiveOpsGameId = "timber-tumble";
constexpr const char* kLiveOpsPublicKey = "timber-tumble-desktop";

// The LiveOps backend (the player's backend) and the settings it brings.
void AddLiveOps(ZUDiru::Bootstrap& bootstrap) {
    auto server = bootstrap.gameObject()->AddComponent<BalancyServerInterface>();
    if (server) {
        // The server is given its identity and switches before the bootstrap gets hold of it
        // below.
        server->SetGameId(kLiveOpsGameId);
        server->SetPublicKey(kLiveOpsPublicKey);
        server->SetKeepProfileBetweenReinstalls(false);
        server->SetHandlePlayer(true);
        bootstrap.SetServerInterfaces({Handle<ZUDiru::ServerInterface>(server.get())});
    }
    auto settings = bootstrap.gameObject()->AddComponent<BalancyGameSettingsInterface>();
    if (settings) bootstrap.SetGameSettingsInterface(Handle<VLGameSettings::GameSettingsInterface>(settings.get()));
    // The player's inventories come with the LiveOps documents.
    BalancyBootstrapEvents::DocumentsLoaded.Subscribe([] { BalancyInventory::Instance(); });
    // Coins and booster uses are counted where every grant lands: the LiveOps
    // currency inventory, through the bank the market plug-in supplies.
    bootstrap.SetMarketInterface(bootstrap.gameObject()->AddComponent<BalancyMarketInterface>());
}

// The canvas the SDK shows its splash, loading screen and first pop-ups on,
// under a parent that survives the scene loads.
Handle<engine::GameObject> BuildCoreCanvas() {
    Handle<engine::GameObject> holder = engine::GameObject::Create("CoreUI");
    Handle<engine::UI::Canvas> canvas =
        UIFactory::CreateCanvas("CoreCanvas", Look::Theme::kReferenceResolution, 0.5f, kCoreCanvasOrder);
    Look::Kit::FitWholeReference(canvas);
    canvas->transform()->SetParent(holder->transform(), false);
    // Touches reach every later scene through the same event system.
    if (Handle<engine::UI::EventSystem> events = UIFactory::EnsureEventSystem())
        engine::Object::DontDestroyOnLoad(events->gameObject());
    // Answers the canvas's own object, not the holder; ConfigureFirstScene passes it on as the
    // scene canvas.
    return Handle<engine::GameObject>(canvas->gameObject());
}

// Called through the configure hook set in RegisterScenes. The plug-ins become components of the
// start-up object itself, and those with settings are filled in before the bootstrap receives
// them.
void ConfigureFirstScene(ZUDiru::Bootstrap& bootstrap, ZUDiru::SplashScreen::SplashScreenInterface& splash) {
    bootstrap.SetSaveDataInterface(bootstrap.gameObject()->AddComponent<ProjectSaveDataInterface>());

    auto audio = bootstrap.gameObject()->AddComponent<VLAudio::Interface::AudioInterface>();
    if (audio) {
        audio->UseStandardMixer();
        audio->SetAudioSoundList(VLAudio::AudioSoundList::Load(kSoundList));
    }
    // Called even if the component could not be added, in which case the bootstrap gets an empty
    // handle. AddLiveOps differs: it leaves out the call for a missing server or settings
    // component.
    bootstrap.SetAudioInterface(audio);
    auto rating = bootstrap.gameObject()->AddComponent<VLRating::Interface::RatingInterface>();
    // Relies on RatingTemplates::RegisterAll, which RegisterScenes has called by then.
    if (rating) rating->SetRatingPopUp(Templates::Load(Look::RatingTemplates::kRatingPopUp));
    bootstrap.SetRatingInterface(rating);
    // Every control the player presses taps.
    if (auto tapper = bootstrap.gameObject()->AddComponent<AudioAutoButton>())
        tapper->SetSelectionQueries(
            [] {
                // Looked up at each query instead of being captured once, so the answer follows
                // whichever event system is current. Without one, the empty handle stands for no
                // selection.
                Handle<engine::UI::EventSystem> events = engine::UI::EventSystem::current();
                return events ? events->currentSelectedGameObject() : Handle<engine::GameObject>();
            },
            [](const engine::GameObject& object) { return static_cast<bool>(object.GetComponent<engine::UI::Selectable>()); });
    // The analytics provider the start-up hands to the hub.
    bootstrap.SetAnalyticsProvider(
        bootstrap.gameObject()->AddComponent<VLAnalytics::Analytics::RedshiftAnalyticsProvider>());
    AddLiveOps(bootstrap);
    MilestoneBalancyLoaded::Create();

    // This interface and the game core one below are looked up, not added: the start-up object is
    // expected to carry them already. If one is absent, its whole block is skipped, and for this
    // one that includes building the core canvas.
    if (auto coreUI = bootstrap.GetComponent<ZUDiru::Interface::CoreUIInterface>()) {
        coreUI->SetSceneCanvas(BuildCoreCanvas());
        coreUI->SetInfoPopUp(Templates::Load(TemplatePaths::kInfo));
        coreUI->SetForceConnectionPopUp(Templates::Load(TemplatePaths::kForceConnection));
        coreUI->SetIDFAPopUp(Templates::Load(TemplatePaths::kIDFA));
        coreUI->SetVorlenIDFAPopUp(Templates::Load(TemplatePaths::kVorlenIDFA));
    }
    if (auto gameCore = bootstrap.GetComponent<VLGameCore::Interface::GameCoreInterface>()) {
        gameCore->SetLoadingScreenPrefab(Templates::Load(TemplatePaths::kLoadingScreen));
        gameCore->SetBankType(VLGameCore::BankType::SERVER_BANK);
        // Shares its constant with the first entry of the currency list below, so the reward
        // currency is always one of the listed ones.
        gameCore->SetGameRewardCurrencyID(kCurrency);
        gameCore->SetCurrencies({kCurrency, "paint_point", "hammer_booster", "chainsaw_booster"});
    }
    splash.SetSplashScreenPrefab(Templates::Load(TemplatePaths::kSplash));
}

// The quality chooser with its device-table loader; the chooser survives scene loads.
void BuildQualityObjects() {
    // A main scene that is loaded again finds the chooser of the first load and must not add a
    // second one.
    if (QualitySettingsManager::Exist()) return;
    Handle<engine::GameObject> object = engine::GameObject::Create(QualitySettingsManager::TypeName);
    Handle<QualitySettingsManager> manager = object->AddComponent<QualitySettingsManager>();
    if (!manager) return;
    Handle<QualityDataHandler> handler = object->AddComponent<QualityDataHandler>();
    // The handler works with the manager's table, so the manager has to be added before it.
    handler->Settings = manager->GetQualityTable();
    object->AddComponent<DataSheetAnalytics>();
    object->AddComponent<QualityDataDownloader>();
}

void BuildMainScene() {
    // Comes before the canvas check, so the quality objects are there even when no canvas can be
    // made.
    BuildQualityObjects();
    Handle<engine::UI::Canvas> canvas =
        UIFactory::CreateCanvas("MainCanvas", Look::Theme::kReferenceResolution, 0.5f, 0);
    if (!canvas) return;
    Look::Kit::FitWholeReference(canvas);
    Handle<engine::UI::RectTransform> view = BuildMainView(canvas->transform());
    // The component that hands the canvas over is added after this, so the game already stands
    // when pop-ups move to this canvas and the splash completes.
    BuildGameObjects(canvas);
    // On its first frame the canvas becomes the one pop-ups go on, which completes the splash.
    Handle<ZUDiru::UI::VorlenCanvas> fitter = canvas->gameObject()->AddComponent<ZUDiru::UI::VorlenCanvas>();
    fitter->SetCanvas(canvas);
    fitter->SetSafeAreaRect(view);
    // Belongs together with waitForCanvasOverride in RegisterScenes: the start-up waits for a
    // canvas to take over, and this one is marked to do so.
    fitter->SetOverrideCanvas(true);
}

}  // namespace

void RegisterScenes() {
    Look::GameTemplates::RegisterAll();
    // Follows the general templates because it registers splash and loading screen builders of its
    // own, which wrap those of GameTemplates and add the milestone components.
    RegisterGameTemplates();
    // Adds the ripple feature only if the renderer's list does not hold one yet, so a repeated
    // call changes nothing.
    InstallRenderFeatures();
    RewardTemplates::RegisterAll();
    BrushvaleRooms::RegisterAll();
    LevelCompleteTemplates::RegisterAll();
    Look::RatingTemplates::RegisterAll();
    // This log function and the next are passed as hooks, not called, so nothing is subscribed
    // while the scenes are being registered.
    engine::Engine::AddLoadHook(&LogUILifecycle);
    engine::Engine::AddLoadHook(&LogLiveOpsMilestones);
    engine::SceneManager::RegisterScene(ZUDiru::Bootstrap::MAIN_SCENE_NAME, &BuildMainScene);

    // The first scene holds the start-up object and the plug-ins the program supplies.
    ZUDiru::Bootstrap::FirstSceneSetup setup;
    setup.waitForCanvasOverride = true;
    setup.configure = &ConfigureFirstScene;
    ZUDiru::Bootstrap::RegisterFirstScene(std::move(setup));
}

// Uses the same scene name as the plank game, so the start-up needs no knowledge of the choice.
// Only "dots" and "merge" are known; any other name, such as the empty default of the option,
// registers nothing and answers false.
bool RegisterMiniGameScene(const std::string& name) {
    if (name == "dots") engine::SceneManager::RegisterScene(ZUDiru::Bootstrap::MAIN_SCENE_NAME, &DotsGame::BuildScene);
    else if (name == "merge") engine::SceneManager::RegisterScene(ZUDiru::Bootstrap::MAIN_SCENE_NAME, &MergeGame::BuildScene);
    else return false;
    return true;
}

}  // namespace app
