/*
 * Keeps one process-wide screen record that the setters fill and the getters read. Values are
 * cleaned on the way in, so size and density are never negative when read back.
 */
#include "engine/runtime/Screen.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {
namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = 0.0f;
    // Empty means the safe area is worked out from the size on each read.
    std::optional<Rect> safeArea;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }

// After SetSize(1080, 1920) with no area set, this gives 0, 0, 1080, 1920; an area that was set is
// returned unchanged whatever the size becomes.
Rect Screen::safeArea() {
    const auto& s = State();
    if (s.safeArea) return *s.safeArea;
    return {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}

ScreenOrientation Screen::orientation() { return State().orientation; }

void Screen::SetSize(int width, int height) {
    State().width = std::max(0, width);
    State().height = std::max(0, height);
}

// NaN, infinity and negative values all become 0, the value for an unknown density.
void Screen::SetDpi(float dpi) { State().dpi = std::isfinite(dpi) && dpi > 0.0f ? dpi : 0.0f; }
void Screen::SetSafeArea(Rect area) { State().safeArea = area; }
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }
void Screen::Reset() { State() = ScreenState{}; }

}  // namespace engine
