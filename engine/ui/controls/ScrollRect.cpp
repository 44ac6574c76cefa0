/*
 * Moves a content rectangle behind a viewport. Drag events place the content from the pointer's
 * total distance since the drag began, while LateUpdate handles spring-back, inertia and bounds,
 * measures the drag's speed and reports changes. Both rely on CalculateOffset for the way back
 * inside the bounds. Bounds are compared in screen pixels but positions and velocity are in
 * content units, with ContentScale converting between them. The previous position stored at the
 * end of LateUpdate is what the next frame's velocity is measured from.
 */
#include "engine/ui/controls/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInternal.h"

namespace engine::UI {

using detail::AxisOf;
using detail::SetAxis;

namespace {
// Turns an overshoot into a smaller one that grows ever more slowly and stays within the view
// size: 100 past the bound of a 400 view gives about 48, and 400 gives about 142. The sign is
// kept.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - (1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}
}  // namespace

// Fields left out of the list start at their defaults, so a copy is at rest and has no previous
// state to compare with. A new setting must be added here or copies lose it.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Behaviour(other),
      m_content(other.m_content),
      m_viewport(other.m_viewport),
      m_horizontal(other.m_horizontal),
      m_vertical(other.m_vertical),
      m_movementType(other.m_movementType),
      m_elasticity(other.m_elasticity),
      m_inertia(other.m_inertia),
      m_decelerationRate(other.m_decelerationRate),
      m_onValueChanged(other.m_onValueChanged) {}

Handle<RectTransform> ScrollRect::rectTransform() const { return GetComponent<RectTransform>(); }

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = m_viewport.get()) return v;
    return detail::Find<RectTransform>(gameObject());
}

// Negative or non-finite values are ignored and the old one stays.
void ScrollRect::SetElasticity(float seconds) {
    if (std::isfinite(seconds) && seconds >= 0.0f) m_elasticity = seconds;
}

// At 0 the content stops on the next inertia step; at 1 it does not slow down.
void ScrollRect::SetDecelerationRate(float rate) {
    if (std::isfinite(rate)) m_decelerationRate = Mathf::Clamp01(rate);
}

bool ScrollRect::Ready() const { return isActiveAndEnabled() && m_content && viewRect(); }

// The anchored position is measured in the parent's units, hence the parent's scale and not the
// content's own. Zero becomes 1 because callers divide by the result.
Vector2 ScrollRect::ContentScale() const {
    Transform* parent = m_content ? m_content->transform()->parent() : nullptr;
    Vector2 s = parent ? detail::GeometryOf(parent).map.scale : Vector2{1.0f, 1.0f};
    if (s.x == 0.0f) s.x = 1.0f;
    if (s.y == 0.0f) s.y = 1.0f;
    return s;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (m_movementType == MovementType::Unrestricted || !m_content) return offset;
    RectTransform* view = viewRect();
    if (!view) return offset;
    const Rect v = view->screenRect();
    const Rect c = m_content->screenRect();
    const Vector2 scale = ContentScale();
    const Vector2 pivot = m_content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !m_horizontal : !m_vertical) continue;
        // The content has not moved yet, so delta is added to its current screen edges.
        float d = AxisOf(delta, axis) * AxisOf(scale, axis);
        float cMin = AxisOf(c.min(), axis) + d, cMax = AxisOf(c.max(), axis) + d;
        float vMin = AxisOf(v.min(), axis), vMax = AxisOf(v.max(), axis);
        float excess = (vMax - vMin) - (cMax - cMin);
        if (excess > 0.0f) {
            // A small content rests on its pivot's side of the view.
            float p = AxisOf(pivot, axis);
            // Widens the content to the view's size for the test. A 100 px content at 0..100 in a
            // 0..400 view with pivot 0.5 counts as -150..250, so the offset is 150 px and it ends
            // up centred at 150..250.
            cMin -= excess * p;
            cMax += excess * (1.0f - p);
        }
        float px = 0.0f;
        // Once widened, the content can leave a gap at one end only. The tolerance keeps rounding
        // errors from counting as out of bounds, so a content at rest gets an offset of exactly
        // zero.
        if (cMin - vMin > 0.001f) px = vMin - cMin;
        else if (cMax - vMax < -0.001f) px = vMax - cMax;
        SetAxis(offset, axis, px / AxisOf(scale, axis));
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    if (!m_content) return;
    Vector2 current = m_content->anchoredPosition();
    // A locked axis keeps its present value, whatever the caller computed for it.
    if (!m_horizontal) position.x = current.x;
    if (!m_vertical) position.y = current.y;
    if (position.x != current.x || position.y != current.y) m_content->SetAnchoredPosition(position);
}

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 out;
    RectTransform* view = viewRect();
    if (!m_content || !view) return out;
    const Rect v = view->screenRect();
    const Rect c = m_content->screenRect();
    for (int axis = 0; axis < 2; ++axis) {
        float cSize = AxisOf(c.size(), axis), vSize = AxisOf(v.size(), axis);
        float vMin = AxisOf(v.min(), axis), cMin = AxisOf(c.min(), axis);
        // A 1000 px content starting at -150 in a view starting at 0 and 400 wide gives 150 / 600
        // = 0.25. The result is not clamped, so a content pulled past its bounds reads below 0 or
        // above 1. The first case also avoids dividing by zero when the sizes match.
        float value = (cSize <= vSize || Mathf::Approximately(cSize, vSize)) ? (vMin > cMin ? 1.0f : 0.0f)
                                                                             : (vMin - cMin) / (cSize - vSize);
        SetAxis(out, axis, value);
    }
    return out;
}

void ScrollRect::SetNormalized(int axis, float value) {
    RectTransform* view = viewRect();
    if (!m_content || !view || std::isnan(value)) return;
    const Rect v = view->screenRect();
    const Rect c = m_content->screenRect();
    float hidden = AxisOf(c.size(), axis) - AxisOf(v.size(), axis);
    // The reverse of normalizedPosition: 0.25 with 600 px hidden puts the content's low edge 150
    // px before the view's.
    float targetMin = AxisOf(v.min(), axis) - value * hidden;
    float movePx = targetMin - AxisOf(c.min(), axis);
    Vector2 pos = m_content->anchoredPosition();
    float move = movePx / AxisOf(ContentScale(), axis);
    if (std::fabs(move) < 0.001f) return;
    SetAxis(pos, axis, AxisOf(pos, axis) + move);
    // Written directly rather than through SetContentPosition, so this also moves an axis that is
    // locked for dragging. Clearing the velocity keeps earlier inertia from carrying the content
    // on.
    m_content->SetAnchoredPosition(pos);
    m_velocity = {};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalized(0, value.x);
    SetNormalized(1, value.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!Ready()) return;
    // OnDrag measures from these two starting points instead of adding up steps, so corrections at
    // the bounds do not accumulate and the content follows the pointer back.
    m_pointerStart = eventData.position;
    m_contentStart = m_content->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!m_dragging || !Ready()) return;
    Vector2 scale = ContentScale();
    Vector2 pointerDelta = eventData.position - m_pointerStart;
    Vector2 position = m_contentStart + Vector2{pointerDelta.x / scale.x, pointerDelta.y / scale.y};
    Vector2 current = m_content->anchoredPosition();
    Vector2 offset = CalculateOffset(position - current);
    position += offset;
    // The offset has just put the content on its bound; elastic movement lets part of the
    // overshoot back in. Pulled 100 units too far in a 400 unit view, it rests about 48 past the
    // bound.
    if (m_movementType == MovementType::Elastic) {
        Rect v = viewRect()->screenRect();
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, v.width / scale.x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, v.height / scale.y);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { m_dragging = false; }

void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = {};
}

void ScrollRect::LateUpdate() {
    if (!m_content || !viewRect()) return;
    const float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    Vector2 position = m_content->anchoredPosition();
    if (!m_dragging && dt > 0.0f && (offset.x != 0.0f || offset.y != 0.0f || m_velocity.x != 0.0f || m_velocity.y != 0.0f)) {
        for (int axis = 0; axis < 2; ++axis) {
            float off = AxisOf(offset, axis);
            if (m_movementType == MovementType::Elastic && off != 0.0f) {
                // Spring back: most of the way within the elasticity time.
                float k = 1.0f - std::exp(-dt * 3.0f / std::max(m_elasticity, 0.001f));
                // The last half unit is taken in one step, since the exponential alone would only
                // approach the bound. With elasticity 0.1 and a 1/60 s frame, k is about 0.39;
                // after 0.1 s about 95% of the way is covered.
                float step = std::fabs(off) < 0.5f ? off : off * k;
                SetAxis(position, axis, AxisOf(position, axis) + step);
                SetAxis(m_velocity, axis, 0.0f);
            } else if (m_inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135, a speed of 1000 falls to 135 after one second. Below 1 unit per second it
                // stops.
                float vel = AxisOf(m_velocity, axis) * std::pow(m_decelerationRate, dt);
                if (std::fabs(vel) < 1.0f) vel = 0.0f;
                SetAxis(m_velocity, axis, vel);
                SetAxis(position, axis, AxisOf(position, axis) + vel * dt);
            } else {
                SetAxis(m_velocity, axis, 0.0f);
            }
        }
        if (m_movementType == MovementType::Clamped) {
            // The new position is not written yet, so the bounds are tested with its distance from
            // the current one.
            Vector2 back = CalculateOffset(position - m_content->anchoredPosition());
            // Stopped at a bound: no speed into it.
            if (back.x != 0.0f) m_velocity.x = 0.0f;
            if (back.y != 0.0f) m_velocity.y = 0.0f;
            position += back;
        }
        SetContentPosition(position);
    }
    // Must run before NotifyIfChanged, which overwrites m_prevPosition. Blending evens out jerky
    // pointer input: a 1/60 s frame takes in a sixth of the new speed, and one of 0.1 s or longer
    // takes all of it. Inertia starts from this velocity after release.
    if (m_dragging && m_inertia && dt > 0.0f && m_hasPrev) {
        Vector2 now = m_content->anchoredPosition();
        Vector2 newVelocity = (now - m_prevPosition) / dt;
        m_velocity = Vector2::LerpUnclamped(m_velocity, newVelocity, std::min(1.0f, dt * 10.0f));
    }
    NotifyIfChanged();
}

void ScrollRect::NotifyIfChanged() {
    Vector2 position = m_content->anchoredPosition();
    Rect c = m_content->screenRect();
    Rect v = viewRect()->screenRect();
    bool changed = !m_hasPrev || !(c == m_prevContentRect) || !(v == m_prevViewRect) ||
                   position.x != m_prevPosition.x || position.y != m_prevPosition.y;
    // Stored before the listeners run, so a move made by a listener is seen as a change in the
    // next frame. The very first call only records, as there is nothing to compare with.
    m_prevPosition = position;
    m_prevContentRect = c;
    m_prevViewRect = v;
    bool first = !m_hasPrev;
    m_hasPrev = true;
    if (changed && !first) m_onValueChanged.Invoke(normalizedPosition());
}

}  // namespace engine::UI
