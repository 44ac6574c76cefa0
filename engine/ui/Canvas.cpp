/*
 * Works out a canvas's scale, screen area and root through the detail helpers. A nested canvas
 * takes its scale from the root above it, while a root uses an enabled scaler on its object or
 * else its stored factor. OnEnable and OnDisable pair up to register and unregister the canvas.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/runtime/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInternal.h"

namespace engine::UI {

float Canvas::scaleFactor() const {
    Canvas* root = detail::RootCanvasOf(transform());
    // Only a different canvas is asked, so a root does not call itself forever.
    if (root && root != this) return root->scaleFactor();
    float factor = m_scaleFactor;
    if (CanvasScaler* scaler = detail::Find<CanvasScaler>(gameObject()); scaler && scaler->enabled())
        factor = scaler->ComputeScaleFactor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()),
                                            Screen::dpi());
    // ComputeScaleFactor does not check its own result, so this test is what guarantees callers a
    // positive, finite factor.
    return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

void Canvas::SetScaleFactor(float value) {
    if (std::isfinite(value) && value > 0.0f) m_scaleFactor = value;
}

bool Canvas::isRootCanvas() const { return detail::RootCanvasOf(transform()) == this; }

Handle<Canvas> Canvas::rootCanvas() const {
    Canvas* root = detail::RootCanvasOf(transform());
    return Handle<Canvas>(root ? root : const_cast<Canvas*>(this));
}

Rect Canvas::pixelRect() const {
    if (isRootCanvas()) return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return detail::GeometryOf(transform()).screenRect();
}

Vector2 Canvas::canvasSize() const { return detail::GeometryOf(transform()).localRect.size(); }

Handle<RectTransform> Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

void Canvas::ForceUpdateCanvases() { detail::LayoutAll(); }

void Canvas::OnEnable() { detail::RegisterCanvas(this); }
void Canvas::OnDisable() { detail::UnregisterCanvas(this); }

}  // namespace engine::UI
