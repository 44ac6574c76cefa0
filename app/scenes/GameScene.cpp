#include "app/scenes/GameScene.h"

#include "app/scenes/BoardLayoutLog.h"
#include "engine/camera/Camera.h"
#include "engine/render/pipeline/ScriptableRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "gameplay/analytics/GameplayAnalytics.h"
#include "gameplay/analytics/MilestoneLoadingScreen.h"
#include "gameplay/analytics/MilestoneSplashScreen.h"
#include "gameplay/board/BoardLook.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/CameraMainController.h"
#include "gameplay/board/MovesManager.h"
#include "gameplay/boosters/BoosterManager.h"
#include "gameplay/boosters/BoosterTemplates.h"
#include "gameplay/effects/RippleBlitRendererFeature.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/flow/GameplayProgressManager.h"
#include "gameplay/flow/ProjectBootstrap.h"
#include "gameplay/flow/ProjectSceneRoot.h"
#include "gameplay/hud/HudTemplates.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/LevelRegistry.h"
#include "gameplay/tutorial/TutorialTemplates.h"
#include "meta/home/HomeTemplates.h"
#include "engine/scene/Templates.h"
#include "presentation/templates/GameTemplates.h"
#include "meta/shop/ShopTemplates.h"

namespace app {

namespace {

using engine::Handle;

void BuildCamera() {
    if (engine::Camera::main()) return;
    if (Handle<engine::GameObject> camera = CameraMainController::CreateBoardCamera())
        camera->AddComponent<BoardLayoutLog>();
}

}  // namespace

void RegisterGameTemplates() {
    LevelRegistry::RegisterTypes();
    BoardLook::Register();
    HudTemplates::RegisterAll();
    // The home screen stands over the plain start screen.
    HomeTemplates::RegisterAll();
    ShopTemplates::RegisterAll();
    // After the level's views: it puts the booster bar on the game screen.
    BoosterTemplates::RegisterAll();
    TutorialTemplates::RegisterAll();
    // The splash and the loading screen report the loading funnel's milestones.
    engine::Templates::Register(Look::TemplatePaths::kSplash, [] {
        Handle<engine::GameObject> splash = Look::GameTemplates::BuildSplash();
        if (splash) splash->AddComponent<MilestoneSplashScreen>();
        return splash;
    });
    engine::Templates::Register(Look::TemplatePaths::kLoadingScreen, [] {
        Handle<engine::GameObject> loading = Look::GameTemplates::BuildLoadingScreen();
        if (loading) loading->AddComponent<MilestoneLoadingScreen>();
        return loading;
    });
}

void InstallRenderFeatures() {
    for (const auto& feature : engine::render::ScriptableRendererData::rendererFeatures())
        if (std::dynamic_pointer_cast<RippleBlitRendererFeature>(feature)) return;
    engine::render::ScriptableRendererData::AddRendererFeature(std::make_shared<RippleBlitRendererFeature>());
}

void BuildGameObjects(Handle<engine::UI::Canvas> canvas) {
    Handle<engine::GameObject> root = engine::GameObject::Create("ProjectSceneRoot");
    root->AddComponent<ProjectSceneRoot>();
    root->AddComponent<ProjectBootstrap>();
    BuildCamera();
    // The game's analytics listen to the flow, the board and the views from the first level on.
    GameplayAnalytics::Install();
    // The board asks the level flow for the level it lays out.
    BoardManager::SetVariantProvider([] { return GameManager::CurrentLevelVariant(0); });
    BoardManager::Instance();
    MovesManager::Instance();
    LevelManager::Instance();
    GameplayProgressManager::Instance();
    InputManager::Instance();
    // The booster service hands the input its booster taps.
    BoosterManager::Instance();
    // The tutorial stages, over the views; they look for work once a level is laid out.
    TutorialTemplates::BuildTutorial();
    // Last: the level flow (made by the main view already, on the same canvas)
    // opens the start screen, whose Play button starts the first game.
    GameManager::SetSceneCanvas(canvas);
    GameManager::Instance();
}

}  // namespace app
