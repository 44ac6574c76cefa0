#pragma once

#include "engine/scene/Handle.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/UIEvent.h"

namespace engine::UI {

class Graphic;
class ToggleGroup;

// An on/off switch: a click flips it (a toggle of a group that does not
// allow "none" stays on). Its mark graphic is shown only while it is on
// (through a canvas group on the mark's object when there is one, so the
// mark's children go with it; else through the mark's tint).
class Toggle : public Selectable, public IPointerClickHandler {
public:
    using ToggleEvent = UIEvent<bool>;

    Toggle() = default;
    Toggle(const Toggle&) = default;

    bool isOn() const { return m_isOn; }
    // Runs the change listeners when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleEvent& onValueChanged() { return m_onValueChanged; }

    // The mark (a check, a knob) shown while on.
    Handle<Graphic> graphic() const { return m_graphic; }
    void SetGraphic(Handle<Graphic> graphic);
    Handle<ToggleGroup> group() const { return m_group; }
    void SetGroup(Handle<ToggleGroup> group);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowMark();

    bool m_isOn = false;
    bool m_switchingOffForGroup = false;
    ToggleEvent m_onValueChanged;
    Handle<Graphic> m_graphic;
    Handle<ToggleGroup> m_group;
};

}  // namespace engine::UI
