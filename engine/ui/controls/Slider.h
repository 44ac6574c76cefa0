#pragma once

#include "engine/scene/Handle.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/UIEvent.h"

namespace engine::UI {

class RectTransform;

// A value between a minimum and a maximum, set by pressing or dragging along
// the slider. The fill rectangle stretches from the start to the value; the
// handle stands at the value (both by their anchors in their parent).
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    using SliderEvent = UIEvent<float>;

    Slider() = default;
    Slider(const Slider&) = default;

    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool value);

    float value() const { return m_value; }
    // Clamped (and rounded with whole numbers); runs the listeners on a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float value);
    SliderEvent& onValueChanged() { return m_onValueChanged; }

    Direction direction() const { return m_direction; }
    void SetDirection(Direction direction);
    Handle<RectTransform> fillRect() const { return m_fillRect; }
    void SetFillRect(Handle<RectTransform> rect);
    Handle<RectTransform> handleRect() const { return m_handleRect; }
    void SetHandleRect(Handle<RectTransform> rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& eventData);

    float m_min = 0.0f;
    float m_max = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
    Direction m_direction = Direction::LeftToRight;
    Handle<RectTransform> m_fillRect;
    Handle<RectTransform> m_handleRect;
    SliderEvent m_onValueChanged;
};

}  // namespace engine::UI
