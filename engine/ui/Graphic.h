#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/render/DisplayList.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine::UI {

class Canvas;
class RectTransform;

constexpr Color MultiplyColor(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Where a graphic stands on screen while the frame's drawing is built.
struct GraphicDrawContext {
    Rect localRect;   // own units, relative to the pivot
    Rect screenRect;  // pixels, origin lower-left, y up
    // screen = mapOffset + pixelScale * local
    Vector2 mapOffset;
    Vector2 pixelScale{1.0f, 1.0f};
    float alpha = 1.0f;  // product of the enclosing canvas groups
    bool clipped = false;
    Rect clip;  // pixels, when clipped
    std::string source;

    Vector2 LocalToScreen(Vector2 local) const { return {mapOffset.x + pixelScale.x * local.x, mapOffset.y + pixelScale.y * local.y}; }
    // A length in canvas units as pixels (the smaller scale of the two axes).
    float UnitsToPixels(float units) const;
    // A command of that kind over a box, with the clip and source filled in.
    render::DrawCommand MakeCommand(render::DrawKind kind, const Rect& box) const;
    // The colour with the canvas groups' alpha applied.
    Color Fade(Color c) const { return {c.r, c.g, c.b, c.a * alpha}; }
};

// Base of the drawable UI elements (images, texts): the colour they are drawn
// with, whether they catch pointer presses, and how they draw. The base class
// itself draws nothing, which makes it an invisible touch target.
class Graphic : public Behaviour {
public:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

    // Whether pointer presses stop at this graphic.
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool value) { m_raycastTarget = value; }

    // A multiplier that controls put on top of the colour (pressed and
    // disabled tints, a toggle's mark), so the author's colour stays as set.
    Color tint() const { return m_tint; }
    void SetTint(Color tint) { m_tint = tint; }
    // color x tint.
    Color drawColor() const { return MultiplyColor(m_color, m_tint); }

    Handle<RectTransform> rectTransform() const;
    // The nearest canvas at or above the object.
    Handle<Canvas> canvas() const;

    // Appends the commands that draw the graphic. Called while the frame's
    // drawing is built; must not change anything.
    virtual void PopulateDrawCommands(const GraphicDrawContext& context, std::vector<render::DrawCommand>& out) const;
    // The size a layout group would give it, in canvas units (0: no wish).
    virtual Vector2 preferredSize() const { return {}; }

private:
    Color m_color = Color::white();
    Color m_tint = Color::white();
    bool m_raycastTarget = true;
};

}  // namespace engine::UI
