#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// How far the gift box has filled: the levels won towards the next box.
struct GiftBoxProgress {
    int32_t filled = 0;
    int32_t needed = 1;
};

// The home screen's door to the gift box: the level-complete rewards register
// where its progress is read; until they do, the home screen shows no
// gift-box bar (the bar is the level-complete screen's PrizeProgressWidget).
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
