/*
 * Moves a phase round the ring in unscaled time, wrapping at the dot count, and sets each dot's
 * alpha by how far it trails that phase.
 */
#include "presentation/look/SpinnerDots.h"

#include <cmath>

#include "engine/time/Time.h"

namespace Look {

void SpinnerDots::OnEnable() { Show(); }

void SpinnerDots::Update() {
    const float count = static_cast<float>(m_dots.size());
    if (count <= 0.0f) return;
    m_phase = std::fmod(m_phase + engine::Time::unscaledDeltaTime() * m_speed, count);
    Show();
}

void SpinnerDots::Show() {
    const size_t n = m_dots.size();
    for (size_t i = 0; i < n; ++i) {
        engine::UI::Image* dot = m_dots[i].get();
        if (!dot) continue;
        // Distance behind the head, 0 at the head.
        float behind = std::fmod(m_phase - static_cast<float>(i) + static_cast<float>(n), static_cast<float>(n));
        // With 8 dots and phase 4, dot 2 gets alpha 0.65 and dot 5, 7 behind, about 0.21.
        float glow = 1.0f - behind / static_cast<float>(n);
        engine::Color c = dot->color();
        c.a = 0.2f + 0.8f * glow * glow;
        dot->SetColor(c);
    }
}

}  // namespace Look
