#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Look {

// Colours a switch's track after where its knob stands: the off colour with
// the knob at the left end, the on colour at the right end, blended between,
// so the track follows the knob's slide whatever moves it.
class SwitchLook : public engine::Behaviour {
public:
    SwitchLook() = default;
    SwitchLook(const SwitchLook&) = default;

    void Setup(engine::Handle<engine::UI::Image> track, engine::Handle<engine::UI::RectTransform> knob, float travel,
               engine::Color offColour, engine::Color onColour);
    // 0 with the knob at the off end, 1 at the on end.
    float Position() const;

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();

    engine::Handle<engine::UI::Image> m_track;
    engine::Handle<engine::UI::RectTransform> m_knob;
    float m_travel = 50.0f;
    engine::Color m_off;
    engine::Color m_on;
};

}  // namespace Look
