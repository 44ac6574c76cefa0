#pragma once

#include "engine/math/Rect.h"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The display the game draws on: its size in pixels, density, safe area and
// orientation. The window feeds it; tests set it. Reset restores the default
// phone-shaped screen.
class Screen {
public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

    static int width();
    static int height();
    // Dots per inch; 0 when the device does not say.
    static float dpi();
    // The part of the screen not covered by notches and rounded corners, in pixels.
    static Rect safeArea();
    static ScreenOrientation orientation();

    // A size below 0 is taken as 0. The safe area follows the size unless one was set.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(Rect area);
    static void SetOrientation(ScreenOrientation orientation);
    static void Reset();
};

}  // namespace engine
