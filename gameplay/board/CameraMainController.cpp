#include "gameplay/board/CameraMainController.h"

#include <cmath>
#include <vector>

#include "core/events/GameCoreEvents.h"
#include "engine/camera/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "gameplay/board/BoardManager.h"

using VLGameCore::Events::GameCoreEvents;

namespace {

bool IsMeshRenderer(engine::Renderer* renderer) { return dynamic_cast<engine::MeshRenderer*>(renderer) != nullptr; }

}  // namespace

engine::Handle<engine::GameObject> CameraMainController::CreateBoardCamera(float height) {
    engine::Handle<engine::GameObject> object = engine::GameObject::Create("Main Camera");
    object->SetTag(engine::Camera::kMainCameraTag);
    object->transform()->SetPosition({0.0f, height, 0.0f});
    object->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});
    engine::Handle<engine::Camera> camera = object->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.56f, 0.77f, 0.63f, 1.0f});
    camera->SetNearClipPlane(0.3f);
    camera->SetFarClipPlane(100.0f);
    object->AddComponent<CameraMainController>();
    return object;
}

void CameraMainController::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE, [] { return CreateBoardCamera(); });
}

void CameraMainController::Start() {
    if (m_subscribed) return;
    m_subscribed = true;
    GameCoreEvents::LevelGeneratedEvent.Subscribe([this] { StartCoroutine(FitAtEndOfFrame()); }, this);
}

void CameraMainController::OnDestroy() { GameCoreEvents::LevelGeneratedEvent.UnsubscribeOwner(this); }

engine::Task CameraMainController::FitAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    UpdateCameraFov();
}

void CameraMainController::UpdateCameraFov() {
    if (!BoardManager::Exist()) return;
    m_bounds = CalculateMeshBounds(BoardManager::Instance()->gameObject());
    m_bounds.Expand(0.5f);
    AdjustFOVToFitObject();
}

engine::Bounds CameraMainController::CalculateMeshBounds(engine::GameObject* object) {
    if (!object) return engine::Bounds();
    std::vector<engine::Handle<engine::Renderer>> renderers = object->GetComponentsInChildren<engine::Renderer>();
    if (renderers.empty()) return engine::Bounds();
    engine::Bounds bounds = renderers.front()->bounds();
    for (size_t i = 1; i < renderers.size(); ++i) {
        engine::Renderer* renderer = renderers[i].get();
        // Only meshes on the default layer: robots, particles and lines do not widen the board.
        if (!renderer || renderer->gameObject()->layer() != 0 || !IsMeshRenderer(renderer)) continue;
        bounds.Encapsulate(renderer->bounds());
    }
    return bounds;
}

float CameraMainController::FitFieldOfView(float width, float aspect, float distance) {
    if (aspect <= 0.0f || distance <= 0.0f) return 60.0f;
    return 2.0f * std::atan((width / aspect) / (2.0f * distance)) * 57.29578f;
}

void CameraMainController::AdjustFOVToFitObject() {
    engine::Handle<engine::Camera> camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 offset = camera->transform()->position() - m_bounds.center;
    const float distance = offset.magnitude();
    const float width = 2.0f * m_bounds.extents.x;
    if (distance <= 0.0f || width <= 0.0f) return;
    camera->SetFieldOfView(FitFieldOfView(width, camera->aspect(), distance));
}
