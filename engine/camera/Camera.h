#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/LayerMask.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view of the scene from its object's position and rotation (scale is
// ignored), looking along the object's forward (+z) axis with y up.
//
// Spaces: screen points are pixels from the bottom-left corner of the
// camera's pixel rectangle's target (the Screen, or the target texture when
// one is set), y up, z the distance along the view direction in world units;
// viewport points are the same over the camera's rectangle scaled to 0..1.
// A zero-sized screen or a degenerate projection never divides by zero: the
// conversions answer the viewport centre (0.5, 0.5) or the screen origin.
class Camera : public Behaviour {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera() = default;
    Camera(const Camera& other);

    // The first enabled camera on an active object tagged "MainCamera", in creation order; null when none.
    static Handle<Camera> main();
    // Enabled cameras on active objects, by depth, then in creation order.
    static std::vector<Handle<Camera>> allCameras();
    // After every Render: renderers that draw into a camera's target hook in here.
    static Event<Camera*>& onPostRender();

    bool orthographic() const { return m_orthographic; }
    void SetOrthographic(bool value) { m_orthographic = value; }
    // Half the view's height in world units (orthographic). Negative values are taken as 0.
    float orthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size);
    // Vertical, in degrees, kept within 0.00001..179 (perspective).
    float fieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return m_near; }
    void SetNearClipPlane(float distance) { m_near = distance; }
    float farClipPlane() const { return m_far; }
    void SetFarClipPlane(float distance) { m_far = distance; }
    // Width over height: the value set, else the pixel rectangle's (1 when its height is 0).
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { m_aspectOverride = 0.0f; }
    // Drawing order among cameras: lower first.
    float depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    int32_t cullingMask() const { return m_cullingMask; }
    void SetCullingMask(int32_t mask) { m_cullingMask = mask; }
    CameraClearFlags clearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    Color backgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(Color color) { m_backgroundColor = color; }
    // The part of the target drawn on, in viewport units (0, 0, 1, 1 by default).
    Rect rect() const { return m_rect; }
    void SetRect(Rect rect) { m_rect = rect; }
    const std::shared_ptr<RenderTexture>& targetTexture() const { return m_targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { m_targetTexture = std::move(texture); }

    // The rect in pixels of the target (screen or target texture).
    Rect pixelRect() const;
    int32_t pixelWidth() const;
    int32_t pixelHeight() const;

    // World to the camera's right-handed eye space (looking down -z), and back.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    // Eye space to clip space for the current mode, aspect and planes.
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point: away from the camera position
    // (perspective) or along the view direction (orthographic).
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // Draws once now. With a target texture the CPU back end clears it to the
    // background colour (clear flags Skybox or SolidColor), then onPostRender runs.
    void Render();
    int32_t renderCount() const { return m_renderCount; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool m_orthographic = false;
    float m_orthographicSize = 5.0f;
    float m_fieldOfView = 60.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    float m_aspectOverride = 0.0f;
    float m_depth = 0.0f;
    int32_t m_cullingMask = LayerMask::kEverything;
    CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
    Color m_backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    Rect m_rect{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<RenderTexture> m_targetTexture;
    int32_t m_renderCount = 0;
};

}  // namespace engine
