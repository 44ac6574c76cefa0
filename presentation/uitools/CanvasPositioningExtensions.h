#pragma once

#include "engine/math/Math.h"

namespace engine {
class Camera;
namespace UI {
class Canvas;
}
}  // namespace engine

// Conversions between viewport, screen, world and canvas positions. Canvas
// positions are relative to the canvas's centre, in canvas units (w x h is
// the canvas's rectangle). A missing canvas or camera, or a zero size, gives
// the neutral value (zero for canvas positions, the viewport centre for
// viewport positions).
class CanvasPositioningExtensions {
public:
    CanvasPositioningExtensions() = delete;

    // ((v.x - 0.5) w, (v.y - 0.5) h, 0).
    static engine::Vector3 ViewportToCanvasPosition(const engine::UI::Canvas* canvas, engine::Vector3 viewportPosition);
    // The viewport form of (s.x / screen width, s.y / screen height, 0).
    static engine::Vector3 ScreenToCanvasPosition(const engine::UI::Canvas* canvas, engine::Vector3 screenPosition);
    // Through the camera's viewport (the main camera when none is given).
    static engine::Vector3 WorldToCanvasPosition(const engine::UI::Canvas* canvas, engine::Vector3 worldPosition,
                                                 const engine::Camera* camera = nullptr);
    // (0.5 + c.x / w, 0.5 + c.y / h, z).
    static engine::Vector3 CanvasToViewportPosition(const engine::UI::Canvas* canvas, engine::Vector3 canvasPosition,
                                                    float z);
    // The camera's (main camera's) world point of that viewport position.
    static engine::Vector3 CanvasToWorldPosition(const engine::UI::Canvas* canvas, engine::Vector3 canvasPosition,
                                                 float z, const engine::Camera* camera = nullptr);
    // A random point the main camera sees, at depth z (x, then y, from the global random).
    static engine::Vector3 GetRandomVisableWorldPoint(float z);
};
