/*
 * Turns a held pointer into press, drag and release calls on a grid controller. Poll tracks the
 * gesture and calls a hook; the UI handler converts screen pixels through the canvas scale, while
 * the world handler casts a ray from the camera. The controller then asks its grid for the slot at
 * that position and hands both to the mode's rules. SetUp fills in a canvas or camera that was not
 * set beforehand, so it comes before the first gesture.
 */
#include "minigames/grid/GridInput.h"

#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/grid/GridAxisSwitcher.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIEventSystem.h"
#include "presentation/popups/PopUpBase.h"

namespace VLGrid {

using engine::Handle;
using engine::Vector3;

void BaseGridController::OnInputStart(Vector3 position) {
    Handle<Slot> slot = m_grid ? m_grid->GetSlot(position) : nullptr;
    if (!slot) {
        engine::Log::Error("No slot selected");
        return;
    }
    OnPressed(slot.get(), position);
}

void BaseGridController::OnInputDrag(Vector3 position) {
    Handle<Slot> slot = m_grid ? m_grid->GetSlot(position) : nullptr;
    // The slot may be null: a drag can leave the grid while the piece still follows the pointer,
    // so OnDragged must accept null.
    OnDragged(slot.get(), position);
}

void BaseGridController::OnInputReleased(Vector3 position) {
    Handle<Slot> slot = m_grid ? m_grid->GetSlot(position) : nullptr;
    if (!slot) CancelInput();
    else OnReleased(slot.get(), position);
}

void BaseGridController::OnPressedElement(SlotElement* element) {
    Handle<SlotWithItem> base = element ? element->BaseSlot() : nullptr;
    // A press on an element carries no grid position, so rules must not read a place out of the
    // zero passed here.
    if (base) OnPressed(base.get(), Vector3::zero());
}

void InputHandler::Poll() {
    if (!m_enabledInput) return;
    // At most one branch runs per frame. The flag is set even when HandleInput turned the press
    // down, so a controller can get drags and a release with nothing in hand.
    if (engine::Input::GetPointerDown(0) && !m_isDragging) {
        HandleInput();
        m_isDragging = true;
    } else if (engine::Input::GetPointer(0) && m_isDragging) {
        HandleDrag();
    } else if (engine::Input::GetPointerUp(0) && m_isDragging) {
        HandleRelease();
        m_isDragging = false;
    }
}

void InputHandlerUI::SetUp() {
    if (m_canvas) return;
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    Handle<engine::GameObject> object = core ? core->GetCanvas() : nullptr;
    if (object) m_canvas = object->GetComponent<engine::UI::Canvas>();
}

Vector3 InputHandlerUI::ToGridLocal(Vector3 p) const {
    // On a 1920 by 1080 screen with scale factor 2 and the grid at (100, 0), pixel (1160, 540)
    // gives x = (1160 - 960) / 2 - 100 = 0 and y = 0, the grid's origin. Without a canvas, or with
    // a factor of 0, the scale falls back to 1 to avoid dividing by zero.
    const float s = m_canvas && m_canvas->scaleFactor() > 0.0f ? m_canvas->scaleFactor() : 1.0f;
    const Vector3 g = m_grid ? m_grid->transform()->localPosition() : Vector3::zero();
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    return {(p.x - w / 2.0f) / s - g.x, (p.y - h / 2.0f) / s - g.y, p.z / s - g.z};
}

Vector3 InputHandlerUI::PointerLocal() const {
    const engine::Vector2 p = engine::Input::PointerPosition(0);
    return ToGridLocal({p.x, p.y, 0.0f});
}

void InputHandlerUI::HandleInput() {
    if (m_gridController) m_gridController->OnInputStart(PointerLocal());
}

void InputHandlerUI::HandleDrag() {
    if (m_gridController) m_gridController->OnInputDrag(PointerLocal());
}

void InputHandlerUI::HandleRelease() {
    if (m_gridController) m_gridController->OnInputReleased(PointerLocal());
}

void InputHandlerWS::SetUp() {
    if (!m_camera) m_camera = engine::Camera::main();
    if (!m_collider || !m_grid) return;
    const float spacing = m_grid->GetSpacing();
    m_collider->SetSize({m_grid->GetSpacedColumns() + spacing, m_grid->GetGetSpacedRows() + spacing, 0.0f});
    m_collider->transform()->SetLocalRotation(GridAxisSwitcher::GetColliderRotation(m_grid->GetGridData().axisCombination));
}

std::optional<Vector3> InputHandlerWS::HitPoint(Handle<engine::GameObject>* hitObject) const {
    if (!m_camera) return std::nullopt;
    const engine::Vector2 p = engine::Input::PointerPosition(0);
    std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(m_camera->ScreenPointToRay({p.x, p.y, 0.0f}));
    if (!hit || !hit->collider) return std::nullopt;
    // Written only on a hit, so the caller's handle keeps its old value otherwise.
    if (hitObject) *hitObject = Handle<engine::GameObject>(hit->collider->gameObject());
    // Only the handler's rotation and scale are undone; its position stays in.
    Vector3 local = engine::Quaternion::Inverse(transform()->rotation()) * hit->point;
    const Vector3 scale = transform()->lossyScale();
    // Scale is divided out after the rotation, the reverse of how a transform applies them; an
    // axis with scale 0 is left undivided.
    local = {scale.x != 0.0f ? local.x / scale.x : local.x, scale.y != 0.0f ? local.y / scale.y : local.y,
             scale.z != 0.0f ? local.z / scale.z : local.z};
    return local;
}

void InputHandlerWS::HandleInput() {
    Handle<engine::UI::EventSystem> events = engine::UI::EventSystem::current();
    if ((events && events->IsPointerOverGameObject()) || ZUDiru::UI::PopUpBase::IsTherePopupActive()) return;
    Handle<engine::GameObject> object;
    std::optional<Vector3> point = HitPoint(&object);
    if (!point || !m_gridController) return;
    // An element whose own collider was hit names its slot directly, so no position lookup is
    // needed.
    if (Handle<SlotElement> element = object ? object->GetComponent<SlotElement>() : nullptr) {
        m_gridController->OnPressedElement(element.get());
        return;
    }
    m_gridController->OnInputStart(*point);
}

void InputHandlerWS::HandleDrag() {
    std::optional<Vector3> point = HitPoint(nullptr);
    // Off the collider no drag is sent, and the piece waits where it was last moved.
    if (point && m_gridController) m_gridController->OnInputDrag(*point);
}

void InputHandlerWS::HandleRelease() {
    if (!m_gridController) return;
    std::optional<Vector3> point = HitPoint(nullptr);
    // A release off the grid's collider ends the gesture: nothing stays in hand.
    if (!point) m_gridController->CancelInput();
    else m_gridController->OnInputReleased(*point);
}

}  // namespace VLGrid
