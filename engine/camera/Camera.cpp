/*
 * Keeps a list of the enabled cameras and converts points between world, viewport and screen
 * space. OnEnable and OnDisable maintain that list, and main and allCameras read it. Screen
 * conversions go through viewport space, so WorldToScreenPoint and ScreenToWorldPoint are chains
 * of two simpler steps, and the pixel rectangle enters only in the viewport-to-screen half. The
 * point conversions compute the view extents directly from the transform, while the matrices
 * describe the same view for callers that need clip space, so a change to one must be matched in
 * the other.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderTexture.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Holds plain pointers in the order the cameras were enabled, so a camera has to take itself out
// before it dies.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Divides, answering 0 where the divisor is 0 (or the result not a number).
float SafeDiv(float a, float b) {
    // The finite check below also catches a tiny divisor whose quotient overflows to infinity.
    if (b == 0.0f) return 0.0f;
    float r = a / b;
    return std::isfinite(r) ? r : 0.0f;
}

}  // namespace

// The copy shares the target texture with the original, but its render count starts again at 0.
Camera::Camera(const Camera& other)
    : Behaviour(other),
      m_orthographic(other.m_orthographic),
      m_orthographicSize(other.m_orthographicSize),
      m_fieldOfView(other.m_fieldOfView),
      m_near(other.m_near),
      m_far(other.m_far),
      m_aspectOverride(other.m_aspectOverride),
      m_depth(other.m_depth),
      m_cullingMask(other.m_cullingMask),
      m_clearFlags(other.m_clearFlags),
      m_backgroundColor(other.m_backgroundColor),
      m_rect(other.m_rect),
      m_targetTexture(other.m_targetTexture) {}

Handle<Camera> Camera::main() {
    Camera* best = nullptr;
    // Re-enabling a camera moves it to the back of the list, so the lowest instance ID decides,
    // not the list position.
    for (Camera* c : Enabled())
        if (c->CompareTag(kMainCameraTag) && (!best || c->GetInstanceID() < best->GetInstanceID())) best = c;
    return Handle<Camera>(best);
}

std::vector<Handle<Camera>> Camera::allCameras() {
    // Sorts a copy, leaving the shared list in its enabling order.
    std::vector<Camera*> sorted = Enabled();
    std::stable_sort(sorted.begin(), sorted.end(), [](const Camera* a, const Camera* b) {
        if (a->m_depth != b->m_depth) return a->m_depth < b->m_depth;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    std::vector<Handle<Camera>> out;
    out.reserve(sorted.size());
    for (Camera* c : sorted) out.emplace_back(c);
    return out;
}

Event<Camera*>& Camera::onPostRender() {
    static Event<Camera*> event;
    return event;
}

void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() { std::erase(Enabled(), this); }
// Erasing again after OnDisable finds nothing and does no harm.
void Camera::OnDestroy() { std::erase(Enabled(), this); }

void Camera::SetOrthographicSize(float size) { m_orthographicSize = std::isfinite(size) ? std::max(0.0f, size) : 0.0f; }

void Camera::SetFieldOfView(float degrees) {
    // The tangent of half the angle grows without bound towards 180 degrees, hence the upper
    // limit; infinity or NaN falls back to 60.
    m_fieldOfView = std::isfinite(degrees) ? std::clamp(degrees, 0.00001f, 179.0f) : 60.0f;
}

// 0 means no override, so a zero, negative or non-finite aspect acts like ResetAspect.
void Camera::SetAspect(float aspect) { m_aspectOverride = std::isfinite(aspect) && aspect > 0.0f ? aspect : 0.0f; }

Rect Camera::pixelRect() const {
    float w = static_cast<float>(m_targetTexture ? m_targetTexture->width() : Screen::width());
    float h = static_cast<float>(m_targetTexture ? m_targetTexture->height() : Screen::height());
    return {m_rect.x * w, m_rect.y * h, m_rect.width * w, m_rect.height * h};
}

// The cast drops the fraction: half of a target 1025 wide is 512.5, reported as 512.
int32_t Camera::pixelWidth() const { return static_cast<int32_t>(pixelRect().width); }
int32_t Camera::pixelHeight() const { return static_cast<int32_t>(pixelRect().height); }

float Camera::aspect() const {
    if (m_aspectOverride > 0.0f) return m_aspectOverride;
    Rect r = pixelRect();
    return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    Matrix4x4 world = t ? Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()) : Matrix4x4::identity();
    // The object looks along +z but eye space looks down -z, so z is flipped before the rotation
    // is applied: a point 5 units ahead has eye z -5.
    return world * Matrix4x4::Scale({1.0f, 1.0f, -1.0f});
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    if (m_orthographic)
        return Matrix4x4::Ortho(-m_orthographicSize * a, m_orthographicSize * a, -m_orthographicSize,
                                m_orthographicSize, m_near, m_far);
    return Matrix4x4::Perspective(m_fieldOfView, a, m_near, m_far);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = transform();
    if (!t) return {0.5f, 0.5f, 0.0f};
    Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
    // In perspective the half height grows with depth. With a 90 degree field of view at depth 10
    // it is 10, so a local y of 5 lands at 0.5 + 0.5 * 0.5 = 0.75. Behind the camera it turns
    // negative, which mirrors x and y, so callers should look at the sign of the returned z first.
    float halfHeight = m_orthographic ? m_orthographicSize : std::tan(m_fieldOfView * Mathf::Deg2Rad * 0.5f) * local.z;
    float halfWidth = halfHeight * aspect();
    return {0.5f + 0.5f * SafeDiv(local.x, halfWidth), 0.5f + 0.5f * SafeDiv(local.y, halfHeight), local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Transform* t = transform();
    // Here v.z is the depth ahead of the camera; at depth 0 in perspective every viewport point
    // collapses onto the camera position.
    float halfHeight = m_orthographic ? m_orthographicSize : std::tan(m_fieldOfView * Mathf::Deg2Rad * 0.5f) * v.z;
    float halfWidth = halfHeight * aspect();
    Vector3 local{(v.x * 2.0f - 1.0f) * halfWidth, (v.y * 2.0f - 1.0f) * halfHeight, v.z};
    if (!t) return local;
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    float x = r.width != 0.0f ? SafeDiv(s.x - r.x, r.width) : 0.5f;
    float y = r.height != 0.0f ? SafeDiv(s.y - r.y, r.height) : 0.5f;
    return {x, y, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
    // The z passed in is ignored: the ray starts on the near plane whatever the caller gave.
    Vector3 onNear = ViewportToWorldPoint({v.x, v.y, m_near});
    const Transform* t = transform();
    if (m_orthographic || !t) return Ray(onNear, t ? t->forward() : Vector3::forward());
    Vector3 direction = onNear - t->position();
    // A zero near plane puts the point on the camera: aim through the far plane instead.
    if (direction.sqrMagnitude() < 1e-12f) direction = ViewportToWorldPoint({v.x, v.y, 1.0f}) - t->position();
    return Ray(onNear, direction);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::Render() {
    ++m_renderCount;
    // Clearing comes before the event so that what the listeners draw lands on top of the
    // background.
    if (m_targetTexture &&
        (m_clearFlags == CameraClearFlags::SolidColor || m_clearFlags == CameraClearFlags::Skybox))
        m_targetTexture->Fill(m_backgroundColor);
    onPostRender().Invoke(this);
}

}  // namespace engine
