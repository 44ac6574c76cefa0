#pragma once

#include <array>
#include <cstdint>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace engine::UI {

// The UI placement of an object, kept beside its Transform: a rectangle
// anchored to the parent's rectangle.
//
// - The anchors are fractions of the parent's rectangle (0,0 its lower-left,
//   1,1 its upper-right). Equal anchors pin the object to a point; different
//   ones stretch it with the parent.
// - pivot is the point of the own rectangle (fractions again) that the
//   Transform's local position stands for; scaling and the anchored position
//   refer to it.
// - anchoredPosition is the pivot's offset from the anchor reference point;
//   sizeDelta is the size beyond the anchors' span (the whole size for equal
//   anchors).
//
// The Transform's local x/y follow the anchored position. Something that moves
// the Transform (a tween, an animator) moves the rectangle: the anchored
// position takes the move over at the next read or layout pass. Local z,
// rotation and scale are left to the Transform; rotation does not turn the
// drawn rectangle.
//
// Under a canvas, units are canvas units (reference pixels for a scaled
// canvas). A root canvas drives its own rectangle (the screen in canvas
// units); its fields are written by the layout pass and setting them has no
// effect. Objects under a canvas without a RectTransform take their parent's
// rectangle (offset by their local position), so plain containers are
// transparent.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return m_sizeDelta; }
    // Lower-left corner relative to the lower-left anchor, upper-right corner
    // relative to the upper-right anchor.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Anchors 0..1, offsets 0: the parent's rectangle exactly.
    void SetFullStretch();

    // The rectangle in own local units, relative to the pivot.
    Rect rect() const;
    // The rectangle in screen pixels (origin lower-left, y up); zero outside a canvas.
    Rect screenRect() const;
    // Screen-pixel corners: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetWorldCorners() const;

    // Size along an axis, keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Pins the object to one edge of the parent at an inset, with a size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent's rectangle in its own local units (zero rectangle without one).
    Rect parentRect() const;

    // Layout pass: brings the Transform's local x/y in line with the fields
    // against the given parent rectangle. Engine-internal.
    void SyncToParent(const Rect& parentRect);
    // Pivot position in the parent's local units and own local rectangle
    // against a parent rectangle, without writing anything.
    Vector2 PivotPositionIn(const Rect& parentRect) const;
    Rect RectIn(const Rect& parentRect) const;
    // Writes the fields of a root canvas (size in canvas units, the canvas
    // Transform placed at the screen centre with the scale). Engine-internal.
    void DriveAsRootCanvas(Vector2 size, Vector2 screenCentre, float scale);

private:
    Vector2 AnchorReference(const Rect& parentRect) const;
    bool MovedFromOutside() const;
    int32_t ParentId() const;
    Vector2 anchoredPositionNow() const;
    // Folds an outside move of the Transform into the anchored position.
    void AbsorbTransformMove();
    template <class F>
    void Edit(F&& change);

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition;
    Vector2 m_sizeDelta{100.0f, 100.0f};
    // The local x/y last written to the Transform; a different value means
    // something else moved it.
    bool m_written = false;
    Vector2 m_writtenPosition;
    Rect m_writtenParentRect;
    int32_t m_writtenParentId = 0;
};

// Conversions between screen pixels and UI rectangles.
class RectTransformUtility {
public:
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
    // The screen point in the rectangle's local units (relative to its pivot); false outside a canvas.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector2& localPoint);
    static Vector2 LocalPointToScreenPoint(const RectTransform* rect, Vector2 localPoint);
};

}  // namespace engine::UI
