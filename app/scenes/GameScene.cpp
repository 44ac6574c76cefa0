#include "app/scenes/GameScene.h"

#include "app/scenes/BoardLayoutLog.h"
#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "gameplay/board/BoardLook.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/CameraMainController.h"
#include "gameplay/board/MovesManager.h"
#include "gameplay/boosters/BoosterManager.h"
#include "gameplay/boosters/BoosterTemplates.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/flow/GameplayProgressManager.h"
#include "gameplay/hud/HudTemplates.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/LevelRegistry.h"

namespace app {

namespace {

using engine::Handle;

// Above the board, tilted a little toward the player so the planks show their sides.
constexpr float kCameraPitch = 72.0f;
constexpr float kCameraDistance = 21.0f;
constexpr float kCameraFieldOfView = 40.0f;

void BuildCamera() {
    if (engine::Camera::main()) return;
    Handle<engine::GameObject> object = engine::GameObject::Create("Main Camera");
    object->SetTag(engine::Camera::kMainCameraTag);
    const engine::Quaternion rotation = engine::Quaternion::Euler({kCameraPitch, 0.0f, 0.0f});
    object->transform()->SetPositionAndRotation(rotation * engine::Vector3{0.0f, 0.0f, -kCameraDistance}, rotation);
    Handle<engine::Camera> camera = object->AddComponent<engine::Camera>();
    camera->SetOrthographic(false);
    camera->SetFieldOfView(kCameraFieldOfView);
    camera->SetNearClipPlane(0.3f);
    camera->SetFarClipPlane(100.0f);
    object->AddComponent<CameraMainController>();
    object->AddComponent<BoardLayoutLog>();
}

}  // namespace

void RegisterGameTemplates() {
    LevelRegistry::RegisterTypes();
    BoardLook::Register();
    HudTemplates::RegisterAll();
    // After the level's views: it puts the booster bar on the game screen.
    BoosterTemplates::RegisterAll();
}

void BuildGameObjects(Handle<engine::UI::Canvas> canvas) {
    BuildCamera();
    // The board asks the level flow for the level it lays out.
    BoardManager::SetVariantProvider([] { return GameManager::CurrentLevelVariant(0); });
    BoardManager::Instance();
    MovesManager::Instance();
    LevelManager::Instance();
    GameplayProgressManager::Instance();
    InputManager::Instance();
    // The booster service hands the input its booster taps.
    BoosterManager::Instance();
    // Last: it opens the start screen, whose Play button starts the first game.
    GameManager::SetSceneCanvas(canvas);
    GameManager::Instance();
}

}  // namespace app
