/*
 * Moves and fades the hand graphic in an endless loop. Setup supplies the graphic and resets the
 * clock; Update adds unscaled time, reduces it to a phase p from 0 up to 1, and derives the offset
 * and alpha from that.
 */
#include "gameplay/tutorial/HandMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "presentation/look/ShapeGraphic.h"

namespace {

// Eases in and out: 0 gives 0, 0.25 about 0.16, 0.5 gives 0.5. The clamp lets callers pass values
// beyond 1.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void HandMotion::Setup(Kind kind, engine::Handle<Look::ShapeGraphic> hand) {
    m_kind = kind;
    m_hand = hand;
    m_time = 0.0f;
}

void HandMotion::Update() {
    Look::ShapeGraphic* hand = m_hand.get();
    if (!hand) return;
    m_time += engine::Time::unscaledDeltaTime();
    engine::Vector2 offset;
    float alpha = 1.0f;
    if (m_kind == Kind::Tap) {
        // Hover, press onto the point, lift.
        const float p = std::fmod(m_time, TAP_PERIOD) / TAP_PERIOD;
        // Pressed fully from p 0.35 to 0.55, lifted again by 0.90, then hovering until the loop
        // wraps.
        const float press = p < 0.35f ? Smooth(p / 0.35f) : (p < 0.55f ? 1.0f : 1.0f - Smooth((p - 0.55f) / 0.35f));
        offset = {28.0f * (1.0f - press), -28.0f * (1.0f - press)};
    } else {
        const float p = std::fmod(m_time, SWIPE_PERIOD) / SWIPE_PERIOD;
        const float a = m_direction * 3.14159265f / 180.0f;
        const engine::Vector2 dir{std::cos(a), std::sin(a)};
        // Appear with the fingertip on the plank, rest there, push it a
        // short way toward its shredder, fade out.
        const float along = p < SWIPE_REST ? 0.0f : Smooth((p - SWIPE_REST) / 0.35f);
        // The drag ends at p 0.70 and holds its full length.
        offset = {dir.x * m_length * along, dir.y * m_length * along};
        // Alpha reaches 0 at p 0.94, which hides the jump back to the start.
        alpha = p < 0.12f ? p / 0.12f : (p > 0.78f ? std::max(0.0f, 1.0f - (p - 0.78f) / 0.16f) : 1.0f);
    }
    if (engine::UI::RectTransform* rect = hand->gameObject()->GetComponent<engine::UI::RectTransform>().get())
        rect->SetAnchoredPosition(offset);
    engine::Color colour = hand->color();
    colour.a = alpha;
    hand->SetColor(colour);
}
