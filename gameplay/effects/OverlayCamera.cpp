/*
 * Finds two cameras on enable, the object's own and the nearest one from its parent upward, then
 * copies field of view, position and rotation from the second in each late update. With no parent
 * camera found, the object stays where it is.
 */
#include "gameplay/effects/OverlayCamera.h"

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

engine::Camera* OverlayCamera::Camera() const { return m_camera.get(); }
engine::Camera* OverlayCamera::mainCamera() const { return m_mainCamera.get(); }

void OverlayCamera::OnEnable() {
    m_camera = GetComponent<engine::Camera>();
    m_mainCamera = nullptr;
    engine::Transform* parent = transform() ? transform()->parent() : nullptr;
    // The search starts at the parent's object, so this object's own camera is not taken for the
    // main one.
    if (parent && parent->gameObject()) m_mainCamera = parent->gameObject()->GetComponentInParent<engine::Camera>(true);
}

void OverlayCamera::LateUpdate() {
    engine::Camera* main = m_mainCamera.get();
    if (!main) return;
    // A missing own camera skips only the field of view; the transform still follows.
    if (engine::Camera* own = m_camera.get()) own->SetFieldOfView(main->fieldOfView());
    engine::Transform* t = transform();
    if (!t) return;
    t->SetPosition(main->transform()->position());
    t->SetRotation(main->transform()->rotation());
}
