/*
 * Converts points between viewport, screen, world and canvas coordinates, with viewport fractions
 * as the common middle form. Screen and world points become fractions first and are then scaled by
 * the canvas size; the way back divides by that size and leaves the last step to the camera.
 * Nothing is kept between calls: canvas size, screen size and main camera are read afresh.
 */
#include "presentation/uitools/CanvasPositioningExtensions.h"

#include "engine/camera/Camera.h"
#include "engine/math/Random.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

// A zero size stands for a missing canvas or rectangle, so the conversions need no null check of
// their own.
engine::Vector2 CanvasSize(const engine::UI::Canvas* canvas) {
    if (!canvas) return {};
    engine::Handle<engine::UI::RectTransform> rect = canvas->rectTransform();
    if (!rect) return {};
    const engine::Rect r = rect->rect();
    return {r.width, r.height};
}

const engine::Camera* OrMain(const engine::Camera* camera) { return camera ? camera : engine::Camera::main().get(); }

}  // namespace

engine::Vector3 CanvasPositioningExtensions::ViewportToCanvasPosition(const engine::UI::Canvas* canvas,
                                                                      engine::Vector3 v) {
    const engine::Vector2 size = CanvasSize(canvas);
    // On an 800 x 600 canvas the viewport point (0.75, 0.5) gives (200, 0, 0).
    return {(v.x - 0.5f) * size.x, (v.y - 0.5f) * size.y, 0.0f};
}

engine::Vector3 CanvasPositioningExtensions::ScreenToCanvasPosition(const engine::UI::Canvas* canvas,
                                                                    engine::Vector3 s) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Keeps the divisions below from a zero divisor; the canvas centre is the answer then.
    if (w <= 0.0f || h <= 0.0f) return {};
    return ViewportToCanvasPosition(canvas, {s.x / w, s.y / h, 0.0f});
}

engine::Vector3 CanvasPositioningExtensions::WorldToCanvasPosition(const engine::UI::Canvas* canvas,
                                                                   engine::Vector3 worldPosition,
                                                                   const engine::Camera* camera) {
    const engine::Camera* cam = OrMain(camera);
    if (!cam) return {};
    return ViewportToCanvasPosition(canvas, cam->WorldToViewportPoint(worldPosition));
}

engine::Vector3 CanvasPositioningExtensions::CanvasToViewportPosition(const engine::UI::Canvas* canvas,
                                                                      engine::Vector3 c, float z) {
    const engine::Vector2 size = CanvasSize(canvas);
    // Each axis is guarded on its own: on an 800 x 0 canvas the point (200, 50) gives x 0.75 and y
    // 0.5.
    const float x = size.x != 0.0f ? c.x / size.x : 0.0f;
    const float y = size.y != 0.0f ? c.y / size.y : 0.0f;
    return {0.5f + x, 0.5f + y, z};
}

engine::Vector3 CanvasPositioningExtensions::CanvasToWorldPosition(const engine::UI::Canvas* canvas,
                                                                   engine::Vector3 canvasPosition, float z,
                                                                   const engine::Camera* camera) {
    const engine::Camera* cam = OrMain(camera);
    if (!cam) return {};
    return cam->ViewportToWorldPoint(CanvasToViewportPosition(canvas, canvasPosition, z));
}

engine::Vector3 CanvasPositioningExtensions::GetRandomVisableWorldPoint(float z) {
    const engine::Camera* cam = engine::Camera::main().get();
    if (!cam) return {0.0f, 0.0f, z};
    // Nothing is drawn when there is no camera, so the global random sequence does not move on in
    // that case.
    const float x = engine::Random::value();
    const float y = engine::Random::value();
    engine::Vector3 p = cam->ViewportToWorldPoint({x, y, 0.0f});
    p.z = z;
    return p;
}
