/*
 * Turns anchors, pivot, anchored position and size delta into a local rectangle and a pivot
 * position, and keeps the Transform's local x/y in step with them. Each write remembers the
 * position, the parent rectangle and the parent's id, so a local position that differs later
 * reveals a move by other code. Setters run through Edit, which folds such a move into the
 * anchored position before changing fields and writing again; getters work out the folded value
 * without storing it. Screen queries take their geometry from the shared node helpers instead of
 * the remembered values.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIInternal.h"

namespace engine::UI {

using detail::Finite;
using detail::Mul;

namespace {
// A nested canvas fails this test because the topmost canvas above it is another one, so its
// rectangle still follows its parent.
bool IsRootCanvasObject(const RectTransform* rt) {
    Canvas* canvas = detail::Find<Canvas>(rt->gameObject());
    return canvas && detail::RootCanvasOf(rt->transform()) == canvas;
}
}  // namespace

// The pivot picks the point between the two anchors. With anchors 0 and 1, pivot 0.25 and a parent
// from -200 to 200, the reference is -200 + 400 * 0.25 = -100.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    Vector2 anchor{Mathf::LerpUnclamped(m_anchorMin.x, m_anchorMax.x, m_pivot.x),
              Mathf::LerpUnclamped(m_anchorMin.y, m_anchorMax.y, m_pivot.y)};
    return parentRect.min() + Mul(parentRect.size(), anchor);
}

// For a parent 400 wide, anchors 0.25 to 0.75 and a size delta of -20, the width is 200 - 20 =
// 180, and pivot 0.5 puts the left edge at -90.
Rect RectTransform::RectIn(const Rect& parentRect) const {
    Vector2 size = Mul(parentRect.size(), m_anchorMax - m_anchorMin) + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::PivotPositionIn(const Rect& parentRect) const {
    return AnchorReference(parentRect) + anchoredPositionNow();
}

// The comparison is exact, so even a tiny move counts. Before the first write there is nothing to
// compare with and the fields win over the Transform; a NaN or infinite position is never taken
// over.
bool RectTransform::MovedFromOutside() const {
    Vector2 local = transform()->localPosition().xy();
    return m_written && (local.x != m_writtenPosition.x || local.y != m_writtenPosition.y) && Finite(local);
}

int32_t RectTransform::ParentId() const {
    Transform* parent = transform()->parent();
    return parent ? parent->GetInstanceID() : 0;
}

// An outside move is read against the parent's rectangle of the last write:
// the mover placed the object in the layout it saw then. After a change of
// parent (that kept the world position) it is read against the new parent.
Vector2 RectTransform::anchoredPositionNow() const {
    if (!MovedFromOutside()) return m_anchoredPosition;
    // Take an object pinned to the right edge of a parent that spans -200 to 200: a move to x 170
    // reads as 170 - 200 = -30. Had the parent since grown to reach 300, reading against that
    // would give -130 instead.
    Rect basis = ParentId() == m_writtenParentId ? m_writtenParentRect : parentRect();
    return transform()->localPosition().xy() - AnchorReference(basis);
}

void RectTransform::AbsorbTransformMove() {
    if (!MovedFromOutside()) return;
    // This must come before the next line: once the written position matches the Transform,
    // anchoredPositionNow returns the stored field and the move would be lost.
    m_anchoredPosition = anchoredPositionNow();
    // Marks the move as taken over. Otherwise SyncToParent at the end of Edit would absorb it
    // again and overwrite an anchored position that the setter has just stored.
    m_writtenPosition = transform()->localPosition().xy();
}

// Runs for every node twice a frame: the Transform is looked up once.
void RectTransform::SyncToParent(const Rect& parentRect) {
    Transform* t = transform();
    const Vector3 local = t->localPosition();
    // A non-finite local position passes this test but is refused by AbsorbTransformMove, so the
    // write below replaces it with the position from the fields.
    if (m_written && (local.x != m_writtenPosition.x || local.y != m_writtenPosition.y)) AbsorbTransformMove();
    Vector2 desired = AnchorReference(parentRect) + m_anchoredPosition;
    if (local.x != desired.x || local.y != desired.y) t->SetLocalPosition({desired.x, desired.y, local.z});
    m_written = true;
    m_writtenPosition = desired;
    // The rectangle and the parent's id are the basis against which the next outside move is read,
    // so they must be stored together with the position.
    m_writtenParentRect = parentRect;
    const Transform* parent = t->parent();
    m_writtenParentId = parent ? parent->GetInstanceID() : 0;
}

// Outside moves are not absorbed here but overwritten. Equal anchors make the size delta the whole
// size, and with an empty parent rectangle the reference point is the origin, so the anchored
// position is the screen centre itself.
void RectTransform::DriveAsRootCanvas(Vector2 size, Vector2 screenCentre, float scale) {
    m_anchorMin = m_anchorMax = Vector2::zero();
    m_pivot = {0.5f, 0.5f};
    m_sizeDelta = size;
    m_anchoredPosition = screenCentre;
    Transform* t = transform();
    Vector3 local = t->localPosition();
    if (local.x != screenCentre.x || local.y != screenCentre.y) t->SetLocalPosition({screenCentre.x, screenCentre.y, local.z});
    Vector3 s = t->localScale();
    if (s.x != scale || s.y != scale) t->SetLocalScale({scale, scale, s.z});
    m_written = true;
    m_writtenPosition = screenCentre;
    m_writtenParentRect = {};
    m_writtenParentId = ParentId();
}

// Worked out afresh through the parents, so it can differ from m_writtenParentRect until the next
// sync.
Rect RectTransform::parentRect() const {
    Transform* parent = transform()->parent();
    return parent ? detail::GeometryOf(parent).localRect : Rect{};
}

Vector2 RectTransform::anchoredPosition() const { return anchoredPositionNow(); }

// With anchored x 10, width delta 100 and pivot 0.5 the offsets are -40 and 60; their difference
// is the size delta.
Vector2 RectTransform::offsetMin() const { return anchoredPositionNow() - Mul(m_sizeDelta, m_pivot); }
Vector2 RectTransform::offsetMax() const { return anchoredPositionNow() + Mul(m_sizeDelta, Vector2::one() - m_pivot); }

// Every setter first takes over an outside move of the Transform (so it is
// not lost), changes the fields, then writes the Transform again.
template <class F>
void RectTransform::Edit(F&& change) {
    Rect parent = parentRect();
    // Comes before the change because the move was made under the old anchors and pivot; new ones
    // would read it as a different anchored position.
    AbsorbTransformMove();
    change(parent);
    // A root canvas keeps its Transform here, as DriveAsRootCanvas writes both its fields and its
    // Transform.
    if (!IsRootCanvasObject(this)) SyncToParent(parent);
}

// Non-finite input is dropped in the setters because it would reach the Transform through
// SyncToParent. The anchored position and size delta stay as they are, so new anchors can move or
// resize the rectangle.
void RectTransform::SetAnchorMin(Vector2 value) {
    if (!Finite(value)) return;
    Edit([&](const Rect&) { m_anchorMin = value; });
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (!Finite(value)) return;
    Edit([&](const Rect&) { m_anchorMax = value; });
}

// Both anchors change within one Edit, so the Transform never sees a state with only one of them
// set.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (!Finite(min) || !Finite(max)) return;
    Edit([&](const Rect&) { m_anchorMin = min; m_anchorMax = max; });
}

// The anchored position is kept, so the rectangle shifts around it: at width 100, going from pivot
// 0.5 to 0 moves the left edge from -50 to 0 relative to the pivot.
void RectTransform::SetPivot(Vector2 value) {
    if (!Finite(value)) return;
    Edit([&](const Rect&) { m_pivot = value; });
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    if (!Finite(value)) return;
    Edit([&](const Rect&) { m_anchoredPosition = value; });
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (!Finite(value)) return;
    Edit([&](const Rect&) { m_sizeDelta = value; });
}

void RectTransform::SetOffsetMin(Vector2 value) {
    if (!Finite(value)) return;
    Edit([&](const Rect&) {
        Vector2 offset = value - (m_anchoredPosition - Mul(m_sizeDelta, m_pivot));
        m_sizeDelta -= offset;
        m_anchoredPosition += Mul(offset, Vector2::one() - m_pivot);
    });
}

// The mirror case: from the same start, setting 70 gives size 120 and position 10, and the lower
// offset stays at 10 - 60 = -50.
void RectTransform::SetOffsetMax(Vector2 value) {
    if (!Finite(value)) return;
    Edit([&](const Rect&) {
        Vector2 offset = value - (m_anchoredPosition + Mul(m_sizeDelta, Vector2::one() - m_pivot));
        m_sizeDelta += offset;
        m_anchoredPosition += Mul(offset, m_pivot);
    });
}

void RectTransform::SetFullStretch() {
    Edit([&](const Rect&) {
        m_anchorMin = Vector2::zero();
        m_anchorMax = Vector2::one();
        // Zero offsets whatever the pivot.
        m_sizeDelta = Vector2::zero();
        m_anchoredPosition = Vector2::zero();
    });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    if (!std::isfinite(size)) return;
    int a = static_cast<int>(axis);
    Edit([&](const Rect& parent) {
        // The span is the size the anchors alone give. For a parent of 400 with anchors 0.25 to
        // 0.75 it is 200, so a wanted size of 150 stores -50. If the parent is resized later,
        // stretched anchors change the size again.
        float span = detail::AxisOf(parent.size(), a) * (detail::AxisOf(m_anchorMax, a) - detail::AxisOf(m_anchorMin, a));
        detail::SetAxis(m_sizeDelta, a, size - span);
    });
}

// The other axis keeps its anchors, size and position.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    if (!std::isfinite(inset) || !std::isfinite(size)) return;
    int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.0f : 0.0f;
    Edit([&](const Rect&) {
        detail::SetAxis(m_anchorMin, a, anchor);
        detail::SetAxis(m_anchorMax, a, anchor);
        detail::SetAxis(m_sizeDelta, a, size);
        float pivot = detail::AxisOf(m_pivot, a);
        // The anchored position is the pivot's, so the part of the size between edge and pivot is
        // added to the inset. Inset 10, size 100 and pivot 0.5 give 60 from the left edge or -60
        // from the right one.
        detail::SetAxis(m_anchoredPosition, a, fromEnd ? -inset - size * (1.0f - pivot) : inset + size * pivot);
    });
}

Rect RectTransform::rect() const { return detail::GeometryOf(transform()).localRect; }

Rect RectTransform::screenRect() const {
    detail::NodeGeometry g = detail::GeometryOf(transform());
    return g.underCanvas ? g.screenRect() : Rect{};
}

// Outside a canvas all four corners are zero, because screenRect is.
std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = screenRect();
    return {Vector3{r.xMin(), r.yMin(), 0.0f}, Vector3{r.xMin(), r.yMax(), 0.0f}, Vector3{r.xMax(), r.yMax(), 0.0f},
            Vector3{r.xMax(), r.yMin(), 0.0f}};
}

// Tests the bare rectangle; masks, canvas groups and raycast settings play no part.
bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
    if (!rect) return false;
    detail::NodeGeometry g = detail::GeometryOf(rect->transform());
    return g.underCanvas && g.screenRect().Contains(screenPoint);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              Vector2& localPoint) {
    if (!rect) return false;
    detail::NodeGeometry g = detail::GeometryOf(rect->transform());
    // Also fails under a canvas when the map has a zero scale, which cannot be inverted.
    return g.underCanvas && g.map.Inverse(screenPoint, localPoint);
}

Vector2 RectTransformUtility::LocalPointToScreenPoint(const RectTransform* rect, Vector2 localPoint) {
    if (!rect) return {};
    return detail::GeometryOf(rect->transform()).map.Apply(localPoint);
}

}  // namespace engine::UI
