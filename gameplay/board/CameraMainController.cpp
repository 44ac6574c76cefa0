/*
 * Sets the main camera's field of view from the measured box of the board and the part of the
 * screen that is free for it. A generated level starts a coroutine that measures the board at the
 * end of the frame and fits it. From then on LateUpdate compares the screen size, aspect and free
 * area with those of the last fit and refits from the stored box, without measuring again. The
 * free area is static state shared by all controllers; changing it takes effect at the next
 * LateUpdate.
 */
#include "gameplay/board/CameraMainController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/events/GameCoreEvents.h"
#include "engine/camera/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "gameplay/board/BoardManager.h"

using VLGameCore::Events::GameCoreEvents;

namespace {

bool IsMeshRenderer(engine::Renderer* renderer) { return dynamic_cast<engine::MeshRenderer*>(renderer) != nullptr; }

const engine::Rect kWholeScreen{0.0f, 0.0f, 1.0f, 1.0f};
// Kept outside the component, so an area set before a camera exists, or left from an earlier one,
// applies to the next fit.
engine::Rect s_boardViewport = kWholeScreen;

// Exact comparison is enough: the same inputs go through the same arithmetic and give identical
// values, so an unchanged screen causes no refit.
bool SameRect(const engine::Rect& a, const engine::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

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
    // The far plane must stay beyond the camera's height. At the default height of 40 the plane y
    // = 0 is 40 units away, well inside 0.3 to 100.
    camera->SetFarClipPlane(100.0f);
    object->AddComponent<CameraMainController>();
    return object;
}

void CameraMainController::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE, [] { return CreateBoardCamera(); });
}

void CameraMainController::Start() {
    // A repeated Start must not subscribe twice, or each level would be measured and fitted twice.
    if (m_subscribed) return;
    m_subscribed = true;
    // The callback captures this; passing this as owner lets OnDestroy remove it before the
    // pointer goes stale.
    GameCoreEvents::LevelGeneratedEvent.Subscribe([this] { StartCoroutine(FitAtEndOfFrame()); }, this);
}

void CameraMainController::LateUpdate() {
    // Until a board has been measured m_bounds is only a default box, and there is nothing to fit.
    if (!m_measured) return;
    engine::Handle<engine::Camera> camera = engine::Camera::main();
    if (!camera) return;
    // A resized window or a HUD that moved asks for a new fit of the same board.
    if (engine::Screen::width() != m_fittedWidth || engine::Screen::height() != m_fittedHeight ||
        camera->aspect() != m_fittedAspect || !SameRect(FitArea(), m_fittedArea))
        AdjustFOVToFitObject();
}

void CameraMainController::SetBoardViewport(engine::Rect viewport) {
    // An area from -0.2 to 0.7 is cut to 0 to 0.7. One wholly off screen, such as 1.2 to 1.5,
    // collapses to 1 to 1 and is rejected below.
    const float xMin = std::clamp(viewport.xMin(), 0.0f, 1.0f), xMax = std::clamp(viewport.xMax(), 0.0f, 1.0f);
    const float yMin = std::clamp(viewport.yMin(), 0.0f, 1.0f), yMax = std::clamp(viewport.yMax(), 0.0f, 1.0f);
    // An area with nothing left (or not a number) keeps the whole screen.
    if (!(xMax > xMin) || !(yMax > yMin)) {
        s_boardViewport = kWholeScreen;
        return;
    }
    s_boardViewport = engine::Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

void CameraMainController::ResetBoardViewport() { s_boardViewport = kWholeScreen; }

engine::Rect CameraMainController::BoardViewport() { return s_boardViewport; }

engine::Rect CameraMainController::FitArea() {
    // At least 1, so a window of zero size does not divide by zero below.
    const float width = static_cast<float>(std::max(1, engine::Screen::width()));
    const float height = static_cast<float>(std::max(1, engine::Screen::height()));
    const float gap = MARGIN * std::min(width, height);
    const engine::Rect area = s_boardViewport;
    // The gap is equal in pixels on both axes: 1080 x 1920 gives 16.2 pixels, which is 0.015 of
    // the width and about 0.0084 of the height. The cap of a quarter per side leaves at least half
    // of a narrow area, so its edges cannot cross.
    const float mx = std::min(gap / width, area.width * 0.25f), my = std::min(gap / height, area.height * 0.25f);
    return engine::Rect::MinMaxRect(area.xMin() + mx, area.yMin() + my, area.xMax() - mx, area.yMax() - my);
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
    // Set only once the box is stored, since it lets LateUpdate refit from that box.
    m_measured = true;
    AdjustFOVToFitObject();
}

engine::Bounds CameraMainController::CalculateMeshBounds(engine::GameObject* object) {
    if (!object) return engine::Bounds();
    std::vector<engine::Handle<engine::Renderer>> renderers = object->GetComponentsInChildren<engine::Renderer>();
    if (renderers.empty()) return engine::Bounds();
    // Starting from a real box keeps the world origin out of the result, which a default box would
    // pull in.
    engine::Bounds bounds = renderers.front()->bounds();
    for (size_t i = 1; i < renderers.size(); ++i) {
        engine::Renderer* renderer = renderers[i].get();
        // Only meshes on the default layer: robots, particles and lines do not widen the board.
        if (!renderer || renderer->gameObject()->layer() != 0 || !IsMeshRenderer(renderer)) continue;
        bounds.Encapsulate(renderer->bounds());
    }
    return bounds;
}

// Turns the width into the height the view must span, then into an angle in degrees. Width 10,
// aspect 0.5 and distance 40 need height 20, so the angle is 2 * atan(20 / 80), about 28 degrees.
float CameraMainController::FitFieldOfView(float width, float aspect, float distance) {
    if (aspect <= 0.0f || distance <= 0.0f) return 60.0f;
    return 2.0f * std::atan((width / aspect) / (2.0f * distance)) * 57.29578f;
}

float CameraMainController::FitFieldOfView(const engine::Camera& camera, const engine::Bounds& bounds,
                                           engine::Rect area) {
    const engine::Transform* t = camera.transform();
    if (!t) return 0.0f;
    // The inverse rotation brings each corner into the camera's own axes, where z is the depth
    // along the view.
    const engine::Quaternion inverse = engine::Quaternion::Inverse(t->rotation());
    const engine::Vector3 eye = t->position();
    const float aspect = camera.aspect();
    if (!(aspect > 0.0f)) return 0.0f;
    // The camera does not turn, so its centre line stays at 0.5, 0.5 and each side has its own
    // room: an area from 0 to 0.7 across leaves 0.5 to the left but only 0.2 to the right.
    const float right = area.xMax() - 0.5f, left = 0.5f - area.xMin();
    const float top = area.yMax() - 0.5f, bottom = 0.5f - area.yMin();
    // The tangent of half the field of view each corner needs, on each side of the centre line.
    float needed = 0.0f;
    // A point appears at offset / (2 * depth * scale * tangent) from the centre; solving for the
    // tangent that just fills the room gives the expression below. Offset 5, depth 40, aspect 0.5
    // and room 0.5 need 0.25. The largest need wins.
    auto need = [&](float offset, float depth, float positiveRoom, float negativeRoom, float scale) {
        if (offset == 0.0f) return true;
        const float room = offset > 0.0f ? positiveRoom : negativeRoom;
        if (!(room > 0.0f)) return false;
        needed = std::max(needed, 0.5f * std::fabs(offset) / (depth * scale * room));
        return true;
    };
    const engine::Vector3 lo = bounds.min(), hi = bounds.max();
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the index pick the low or high side per axis: corner 5 is high x, low
        // y, high z.
        const engine::Vector3 world{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        const engine::Vector3 local = inverse * (world - eye);
        if (!(local.z > 1e-4f)) return 0.0f;
        if (!need(local.x, local.z, right, left, aspect) || !need(local.y, local.z, top, bottom, 1.0f)) return 0.0f;
    }
    if (!(needed > 0.0f) || !std::isfinite(needed)) return 0.0f;
    return 2.0f * std::atan(needed) * 57.29578f;
}

void CameraMainController::AdjustFOVToFitObject() {
    engine::Handle<engine::Camera> camera = engine::Camera::main();
    if (!camera) return;
    const engine::Rect area = FitArea();
    // Recorded before the fit is tried, so a fit that fails is not repeated every frame.
    m_fittedWidth = engine::Screen::width();
    m_fittedHeight = engine::Screen::height();
    m_fittedAspect = camera->aspect();
    m_fittedArea = area;
    // Every corner of the board inside the free area; where that cannot be
    // worked out, the board's width across the screen.
    const float fitted = FitFieldOfView(*camera, m_bounds, area);
    if (fitted > 0.0f && fitted < 179.0f) {
        camera->SetFieldOfView(fitted);
        return;
    }
    const engine::Vector3 offset = camera->transform()->position() - m_bounds.center;
    const float distance = offset.magnitude();
    const float width = 2.0f * m_bounds.extents.x;
    // With no usable distance or width the field of view stays as it was.
    if (distance <= 0.0f || width <= 0.0f) return;
    camera->SetFieldOfView(FitFieldOfView(width, camera->aspect(), distance));
}
