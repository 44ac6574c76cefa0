#pragma once

#include "engine/math/Math.h"

// Pointer positions scaled by the screen's density, so a drag covers the
// same distance in these units on every device.
class ControlUtils {
public:
    // Taken when the device reports no density.
    static constexpr float DEFAULT_DPI = 217.0f;

    ControlUtils() = delete;

    // The pointer position (finger 0) with x and y divided by screen width / dpi,
    // z unchanged. The factor is taken on first use and kept.
    static engine::Vector3 GetScaledMousePos();
    // The factor in use (takes it when not taken yet).
    static engine::Vector2 ScaleFactor();
    // Forgets the factor (tests).
    static void ResetForTests();
};
