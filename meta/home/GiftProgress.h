#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine::UI {
class Image;
class Text;
}

// How far the gift box has filled: the levels won towards the next box.
struct GiftBoxProgress {
    int32_t filled = 0;
    int32_t needed = 1;
};

// The home screen's door to the gift box: the gift box registers where its
// progress is read; until it does, the home screen shows no gift-box bar.
class HomeGiftProgress {
public:
    using Source = std::function<std::optional<GiftBoxProgress>()>;
    HomeGiftProgress() = delete;

    static void SetSource(Source source);
    // Nothing when no source is set or it has nothing to show; a need below 1
    // is read as 1 and the fill is kept within it.
    static std::optional<GiftBoxProgress> Current();
    static void ResetForTests() { SetSource(nullptr); }
};

// The bar of the gift box's progress on the home screen.
class HomeGiftBar : public engine::Behaviour {
public:
    HomeGiftBar() = default;
    HomeGiftBar(const HomeGiftBar&) = default;

    void SetParts(engine::Handle<engine::UI::Image> fill, engine::Handle<engine::UI::Text> count) {
        m_fill = fill;
        m_count = count;
    }
    // At once, for the current progress (the level argument is kept for
    // callers that name one; -1 the current).
    void Set(int32_t level = -1);
    // Fills up to the current progress.
    void TweenFiller();
    float ShownFill() const { return m_shownFill; }

protected:
    void Start() override;

private:
    void Show(bool tween);

    engine::Handle<engine::UI::Image> m_fill;
    engine::Handle<engine::UI::Text> m_count;
    float m_shownFill = 0.0f;
    bool m_set = false;
};
