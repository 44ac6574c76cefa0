#pragma once

#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine::UI {
class Image;
class Text;
}  // namespace engine::UI

// The gift-box bar: levels won toward the next box, "3/5". It fills by tween;
// when the box has just been earned it runs to full and reads "5/5". The home
// screen's copy reads the home screen's gift-box source instead of the
// rewards, and hides while that source has nothing to show.
class PrizeProgressWidget : public engine::Behaviour {
public:
    static constexpr float TWEEN_FILLER_DURATION = 0.3f;

    PrizeProgressWidget() = default;
    PrizeProgressWidget(const PrizeProgressWidget&) = default;

    void SetParts(engine::Handle<engine::UI::Image> filler, engine::Handle<engine::UI::Text> text) {
        m_filler = filler;
        m_text = text;
    }
    void SetConfigureOnEnable(bool value) { m_configureOnEnable = value; }
    // Read HomeGiftProgress (the home screen) rather than the rewards.
    void SetReadsHomeSource(bool value) { m_readsHomeSource = value; }

    // At once: the bar and text for that level (negative: the current one).
    void Set(int32_t level);
    // Toward the current progress (or to full when the bar has wrapped).
    void TweenFiller();
    // At once to the given fill, the text for the current level.
    void TweenFiller(float fill);

    float Fill() const;
    bool IsTweening() const { return m_tweening; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void SetText(int32_t count);
    void SetText(int32_t count, int32_t needed);
    void ShowHomeSource();

    engine::Handle<engine::UI::Image> m_filler;
    engine::Handle<engine::UI::Text> m_text;
    bool m_configureOnEnable = false;
    bool m_readsHomeSource = false;
    bool m_tweening = false;
    float m_from = 0.0f;
    float m_to = 0.0f;
    float m_elapsed = 0.0f;
    int32_t m_textAtEnd = -1;
};
