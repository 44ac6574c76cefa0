#pragma once

#include <cstdint>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine::UI {

class RectTransform;

enum class RenderMode {
    ScreenSpaceOverlay,
    // Kept for callers that name them; drawn as overlays.
    ScreenSpaceCamera,
    WorldSpace,
};

// The root of a UI tree: everything under its object is drawn on it, over the
// whole screen. Canvases are drawn in ascending sorting order (equal orders in
// creation order), so a higher order draws on top and is hit first.
//
// Canvas units: the screen in pixels divided by the scale factor, which comes
// from a CanvasScaler on the same object when there is one (else from
// SetScaleFactor, 1 by default). A canvas under another canvas is part of
// that canvas's tree (same scale, drawn in place) unless it overrides the
// sorting, in which case it is drawn as a pass of its own at its order.
class Canvas : public Behaviour {
public:
    Canvas() = default;
    Canvas(const Canvas&) = default;

    RenderMode renderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode) { m_renderMode = mode; }
    int32_t sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int32_t order) { m_sortingOrder = order; }
    bool overrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool value) { m_overrideSorting = value; }
    // The camera that renders the canvas into an image (snapshots); null:
    // the canvas is drawn straight onto the screen.
    Handle<Camera> worldCamera() const { return m_worldCamera; }
    void SetWorldCamera(Handle<Camera> camera) { m_worldCamera = std::move(camera); }

    // Screen pixels per canvas unit (the root canvas's for a nested canvas).
    float scaleFactor() const;
    // Used without a scaler; a value that is not a positive number is ignored.
    void SetScaleFactor(float value);

    bool isRootCanvas() const;
    // The topmost canvas at or above this one (itself for a root canvas).
    Handle<Canvas> rootCanvas() const;
    // The screen area the canvas covers, in pixels.
    Rect pixelRect() const;
    // Width and height of the canvas rectangle in canvas units.
    Vector2 canvasSize() const;
    Handle<RectTransform> rectTransform() const;

    // Brings every rectangle and layout group of the active canvases up to
    // date now (the engine does it each frame before the UI events and after
    // LateUpdate).
    static void ForceUpdateCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    int32_t m_sortingOrder = 0;
    bool m_overrideSorting = false;
    float m_scaleFactor = 1.0f;
    Handle<Camera> m_worldCamera;
};

}  // namespace engine::UI
