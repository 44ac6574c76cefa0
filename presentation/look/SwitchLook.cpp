/*
 * Turns the knob's local x into a blend factor from 0 to 1 and paints the track's fill, gradient
 * and outline with the blended colour, once in Setup and again on enabling and each late update.
 */
#include "presentation/look/SwitchLook.h"

#include <algorithm>

namespace Look {

void SwitchLook::Setup(engine::Handle<engine::UI::Image> track, engine::Handle<engine::UI::RectTransform> knob,
                       float travel, engine::Color offColour, engine::Color onColour) {
    m_track = std::move(track);
    m_knob = std::move(knob);
    // A travel of zero or less becomes 1, because Position divides by twice this value.
    m_travel = travel > 0.0f ? travel : 1.0f;
    m_off = offColour;
    m_on = onColour;
    Apply();
}

float SwitchLook::Position() const {
    const engine::UI::RectTransform* knob = m_knob.get();
    if (!knob) return 0.0f;
    float x = knob->transform()->localPosition().x;
    // With a travel of 50, x = -50 gives 0, x = 0 gives 0.5, and anything beyond 50 is held at 1.
    return std::clamp((x + m_travel) / (2.0f * m_travel), 0.0f, 1.0f);
}

void SwitchLook::Apply() {
    engine::UI::Image* track = m_track.get();
    if (!track) return;
    const float t = Position();
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    engine::Color top{mix(m_off.r, m_on.r), mix(m_off.g, m_on.g), mix(m_off.b, m_on.b), 1.0f};
    track->SetColor(top);
    track->SetGradient({top.r * 0.8f, top.g * 0.8f, top.b * 0.8f, 1.0f});
    track->SetOutline(6.0f, {top.r * 0.55f, top.g * 0.55f, top.b * 0.55f, 1.0f});
}

}  // namespace Look
