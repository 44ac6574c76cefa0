#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Camera;
}

// Keeps its camera (a child of the main camera) where the main camera is,
// with the same field of view, after every frame's updates, so what it draws
// lines up with the main view.
class OverlayCamera : public engine::Behaviour {
public:
    OverlayCamera() = default;
    OverlayCamera(const OverlayCamera& other) : Behaviour(other) {}

    engine::Camera* Camera() const;
    engine::Camera* mainCamera() const;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    engine::Handle<engine::Camera> m_camera;
    engine::Handle<engine::Camera> m_mainCamera;
};
