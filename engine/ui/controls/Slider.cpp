/*
 * Keeps a value within two bounds and mirrors it into the anchors of the fill and handle
 * rectangles. Value changes go through Set, which clamps, stores, redraws and then notifies.
 * Pointer input takes the reverse path: a screen position becomes a fraction of the track, then a
 * value, then goes through Set. Layout setters call UpdateVisuals directly, since they move the
 * rectangles without changing the value.
 */
#include "engine/ui/controls/Slider.h"

#include <cmath>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInternal.h"

namespace engine::UI {

namespace {
bool Vertical(Slider::Direction d) { return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom; }
bool Reversed(Slider::Direction d) { return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom; }
}  // namespace

// The bounds may be given in either order, hence the min and max. In a range of 0 to 10 with whole
// numbers, 12.6 becomes 10 and 3.5 becomes 4.
float Slider::Clamp(float value) const {
    float lo = std::min(m_min, m_max), hi = std::max(m_min, m_max);
    float v = Mathf::Clamp(value, lo, hi);
    return m_wholeNumbers ? std::round(v) : v;
}

void Slider::SetMinValue(float value) {
    if (!std::isfinite(value)) return;
    m_min = value;
    Set(m_value, true);
    // Needed even when Set finds the value unchanged, because its relative place moved: 5 in 0 to
    // 10 sits at 0.5, but at 0.75 once the minimum is -10.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    if (!std::isfinite(value)) return;
    m_max = value;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    m_wholeNumbers = value;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
    // NaN compares unequal to everything, so it would pass the change test below and be stored.
    if (std::isnan(value)) return;
    float v = Clamp(value);
    if (v == m_value) return;
    m_value = v;
    UpdateVisuals();
    // Listeners run last, so they see the new value and rectangles that already match it.
    if (notify) m_onValueChanged.Invoke(m_value);
}

float Slider::normalizedValue() const {
    // Equal bounds would otherwise divide by a zero range.
    if (m_max == m_min) return 0.0f;
    return Mathf::InverseLerp(m_min, m_max, m_value);
}

void Slider::SetNormalizedValue(float value) {
    if (std::isnan(value)) return;
    SetValue(Mathf::Lerp(m_min, m_max, value));
}

void Slider::SetDirection(Direction direction) {
    m_direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(Handle<RectTransform> rect) {
    m_fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(Handle<RectTransform> rect) {
    m_handleRect = rect;
    UpdateVisuals();
}

// Only the anchors along the sliding axis are replaced; the others are read and written back as
// they were. At t = 0.25, LeftToRight fills 0 to 0.25 with the handle at 0.25, while RightToLeft
// fills 0.75 to 1 with the handle at 0.75.
void Slider::UpdateVisuals() {
    const int axis = Vertical(m_direction) ? 1 : 0;
    const float t = normalizedValue();
    if (RectTransform* fill = m_fillRect.get()) {
        Vector2 min = fill->anchorMin(), max = fill->anchorMax();
        detail::SetAxis(min, axis, Reversed(m_direction) ? 1.0f - t : 0.0f);
        detail::SetAxis(max, axis, Reversed(m_direction) ? 1.0f : t);
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = m_handleRect.get()) {
        Vector2 min = handle->anchorMin(), max = handle->anchorMax();
        float at = Reversed(m_direction) ? 1.0f - t : t;
        detail::SetAxis(min, axis, at);
        detail::SetAxis(max, axis, at);
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateFromPointer(const PointerEventData& eventData) {
    // Checked on every drag event too, so a slider disabled in mid-drag stops following the
    // finger.
    if (!IsInteractable()) return;
    // The track is the handle's parent, else the fill's parent, because their anchors are
    // fractions of that rectangle; the slider's own rectangle is the last resort.
    RectTransform* track = nullptr;
    if (RectTransform* h = m_handleRect.get(); h && h->transform()->parent())
        track = detail::Find<RectTransform>(h->transform()->parent());
    if (!track)
        if (RectTransform* f = m_fillRect.get(); f && f->transform()->parent())
            track = detail::Find<RectTransform>(f->transform()->parent());
    if (!track) track = detail::Find<RectTransform>(gameObject());
    if (!track) return;
    Rect r = track->screenRect();
    const bool vertical = Vertical(m_direction);
    float length = vertical ? r.height : r.width;
    if (length <= 0.0f) return;
    float t = vertical ? (eventData.position.y - r.y) / length : (eventData.position.x - r.x) / length;
    // A finger beyond the track pins the value to that end. On a track from x = 100 with width
    // 200, x = 150 gives 0.25, which RightToLeft turns into 0.75.
    t = Mathf::Clamp01(t);
    if (Reversed(m_direction)) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    UpdateFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) { UpdateFromPointer(eventData); }

// Lets the handle follow from the first movement instead of waiting for the drag threshold.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

}  // namespace engine::UI
