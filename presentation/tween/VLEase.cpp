/*
 * Turns a tween's linear progress x into eased progress, where 0 is the start and 1 the end. A
 * caller asks GetEase for a callable, either by type, which is looked up in a table of plain
 * functions, or by animation curve, which is wrapped in a lambda; both fall back to Linear. The
 * formulas keep no state between calls and do not clamp x, so values outside 0 to 1 run on along
 * the same formula.
 */
#include "presentation/tween/VLEase.h"

#include <cmath>

#include "engine/math/AnimationCurve.h"

namespace VLGameCore {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kC4 = 2.0943952f;  // 2 pi / 3
constexpr float kC5 = 1.3962635f;  // 2 pi / 4.5

// Everything stays in float: std::pow(float, float) and friends are the float overloads.
float Pow(float base, float exponent) { return std::pow(base, exponent); }

using EaseFn = float (*)(float);

// Indexed by the numeric value of Type, so the order here must match the enum. The assert below
// catches a wrong count but not two swapped entries.
constexpr EaseFn kByType[] = {
    &VLEase::Linear,          &VLEase::EaseInSine,      &VLEase::EaseOutSine,      &VLEase::EaseInOutSine,
    &VLEase::EaseInBack,      &VLEase::EaseOutBack,     &VLEase::EaseInOutBack,    &VLEase::EaseInQuad,
    &VLEase::EaseOutQuad,     &VLEase::EaseInOutQuad,   &VLEase::EaseInCubic,      &VLEase::EaseOutCubic,
    &VLEase::EaseInOutCubic,  &VLEase::EaseInQuart,     &VLEase::EaseOutQuart,     &VLEase::EaseInOutQuart,
    &VLEase::EaseInQuint,     &VLEase::EaseOutQuint,    &VLEase::EaseInOutQuint,   &VLEase::EaseInExpo,
    &VLEase::EaseOutExpo,     &VLEase::EaseInOutExpo,   &VLEase::EaseInCirc,       &VLEase::EaseOutCirc,
    &VLEase::EaseInOutCirc,   &VLEase::EaseInElastic,   &VLEase::EaseOutElastic,   &VLEase::EaseInOutElastic,
    &VLEase::EaseInBounce,    &VLEase::EaseOutBounce,   &VLEase::EaseInOutBounce,
};
static_assert(sizeof(kByType) / sizeof(kByType[0]) == VLEase::IN_OUT_BOUNCE + 1);

}  // namespace

VLEase::EaseFunction VLEase::GetEase(Type type) {
    // The signed cast lets one range check reject negative values as well as those past the end,
    // before the table is read.
    auto index = static_cast<int32_t>(type);
    if (index < IN_SINE || index > IN_OUT_BOUNCE) return EaseFunction(&Linear);
    return EaseFunction(kByType[index]);
}

VLEase::EaseFunction VLEase::GetEase(Curve curve) {
    if (!curve) return EaseFunction(&Linear);
    // The lambda holds its own Curve, so the callable does not depend on the caller's variable.
    return [curve = std::move(curve)](float x) { return curve->Evaluate(x); };
}

float VLEase::Linear(float x) { return x; }

float VLEase::EaseInSine(float x) { return 1.0f - std::cos(x * kPi / 2.0f); }
float VLEase::EaseOutSine(float x) { return std::sin(x * kPi / 2.0f); }
float VLEase::EaseInOutSine(float x) { return -(std::cos(kPi * x) - 1.0f) / 2.0f; }

// Reaches 1 at x = 1 only if IN_BACK_C3 is IN_BACK_C1 + 1.
float VLEase::EaseInBack(float x) { return IN_BACK_C3 * x * x * x - IN_BACK_C1 * x * x; }
float VLEase::EaseOutBack(float x) {
    // The base is negative for x below 1; pow accepts that only because the exponents are whole
    // numbers.
    return 1.0f + OUT_BACK_C3 * Pow(x - 1.0f, 3.0f) + OUT_BACK_C1 * Pow(x - 1.0f, 2.0f);
}
float VLEase::EaseInOutBack(float x) {
    constexpr float c2 = IN_OUT_BACK_C2;
    // The halves meet at 0.5 whatever c2 is: there the first tends to ((c2 + 1) - c2) / 2 and the
    // second gives (-1 + 2) / 2.
    return x < 0.5f ? Pow(2.0f * x, 2.0f) * ((c2 + 1.0f) * 2.0f * x - c2) / 2.0f
                    : (Pow(2.0f * x - 2.0f, 2.0f) * ((c2 + 1.0f) * (x * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
}

float VLEase::EaseInQuad(float x) { return x * x; }
float VLEase::EaseOutQuad(float x) { return 1.0f - (1.0f - x) * (1.0f - x); }
float VLEase::EaseInOutQuad(float x) {
    return x < 0.5f ? 2.0f * x * x : 1.0f - Pow(-2.0f * x + 2.0f, 2.0f) / 2.0f;
}

float VLEase::EaseInCubic(float x) { return x * x * x; }
float VLEase::EaseOutCubic(float x) { return 1.0f - Pow(1.0f - x, 3.0f); }
float VLEase::EaseInOutCubic(float x) {
    // The factor 4 brings the first half to 0.5 at the middle. At x = 0.75 the base is 0.5, giving
    // 1 - 0.125 / 2 = 0.9375.
    return x < 0.5f ? 4.0f * x * x * x : 1.0f - Pow(-2.0f * x + 2.0f, 3.0f) / 2.0f;
}

float VLEase::EaseInQuart(float x) { return x * x * x * x; }
// With an even exponent the curve turns back past the end: x = 1.5 gives 0.9375.
float VLEase::EaseOutQuart(float x) { return 1.0f - Pow(1.0f - x, 4.0f); }
float VLEase::EaseInOutQuart(float x) {
    return x < 0.5f ? 8.0f * x * x * x * x : 1.0f - Pow(-2.0f * x + 2.0f, 4.0f) / 2.0f;
}

float VLEase::EaseInQuint(float x) { return x * x * x * x * x; }
float VLEase::EaseOutQuint(float x) { return 1.0f - Pow(1.0f - x, 5.0f); }
float VLEase::EaseInOutQuint(float x) {
    return x < 0.5f ? 16.0f * x * x * x * x * x : 1.0f - Pow(-2.0f * x + 2.0f, 5.0f) / 2.0f;
}

// Without the exact test x = 0 would give 2^-10, about 0.001, and the tween would not start on its
// origin.
float VLEase::EaseInExpo(float x) { return x == 0.0f ? 0.0f : Pow(2.0f, 10.0f * x - 10.0f); }
float VLEase::EaseOutExpo(float x) { return x == 1.0f ? 1.0f : 1.0f - Pow(2.0f, -10.0f * x); }
float VLEase::EaseInOutExpo(float x) {
    if (x == 0.0f) return 0.0f;
    if (x == 1.0f) return 1.0f;
    return x < 0.5f ? Pow(2.0f, 20.0f * x - 10.0f) / 2.0f : (2.0f - Pow(2.0f, -20.0f * x + 10.0f)) / 2.0f;
}

// Needs x within -1 to 1; beyond that the root is of a negative number and the result is NaN.
float VLEase::EaseInCirc(float x) { return 1.0f - std::sqrt(1.0f - Pow(x, 2.0f)); }
float VLEase::EaseOutCirc(float x) { return std::sqrt(1.0f - Pow(x - 1.0f, 2.0f)); }
float VLEase::EaseInOutCirc(float x) {
    return x < 0.5f ? (1.0f - std::sqrt(1.0f - Pow(2.0f * x, 2.0f))) / 2.0f
                    : (std::sqrt(1.0f - Pow(-2.0f * x + 2.0f, 2.0f)) + 1.0f) / 2.0f;
}

float VLEase::EaseInElastic(float x) {
    if (x == 0.0f) return 0.0f;
    if (x == 1.0f) return 1.0f;
    return -Pow(2.0f, 10.0f * x - 10.0f) * std::sin((x * 10.0f - 10.75f) * kC4);
}
float VLEase::EaseOutElastic(float x) {
    if (x == 0.0f) return 0.0f;
    if (x == 1.0f) return 1.0f;
    return Pow(2.0f, -10.0f * x) * std::sin((x * 10.0f - 0.75f) * kC4) + 1.0f;
}
float VLEase::EaseInOutElastic(float x) {
    if (x == 0.0f) return 0.0f;
    if (x == 1.0f) return 1.0f;
    // At x = 0.5 the sine's argument is -1.125 * kC5, a quarter turn back, so both branches give
    // 0.5.
    return x < 0.5f ? -(Pow(2.0f, 20.0f * x - 10.0f) * std::sin((20.0f * x - 11.125f) * kC5)) / 2.0f
                    : Pow(2.0f, -20.0f * x + 10.0f) * std::sin((20.0f * x - 11.125f) * kC5) / 2.0f + 1.0f;
}

float VLEase::EaseInBounce(float x) { return 1.0f - EaseOutBounce(1.0f - x); }
// Four parabola pieces, the later ones shifted to dip to 0.75, 0.9375 and 0.984375. They join at
// height 1 only if OUT_BOUNCE_N1 is the square of OUT_BOUNCE_D1: the second then starts at 0.25 +
// 0.75.
float VLEase::EaseOutBounce(float x) {
    constexpr float n1 = OUT_BOUNCE_N1;
    constexpr float d1 = OUT_BOUNCE_D1;
    if (x < 1.0f / d1) return n1 * x * x;
    if (x < 2.0f / d1) {
        x -= 1.5f / d1;
        return n1 * x * x + 0.75f;
    }
    // This threshold is compared in double precision (0.9090909090909091).
    if (static_cast<double>(x) < 2.5 / static_cast<double>(d1)) {
        x -= 2.25f / d1;
        return n1 * x * x + 0.9375f;
    }
    x -= 2.625f / d1;
    return n1 * x * x + 0.984375f;
}
float VLEase::EaseInOutBounce(float x) {
    // Each half runs EaseOutBounce at double speed and half height, the first mirrored; at x = 0.5
    // the second gives (1 + 0) / 2.
    return x < 0.5f ? (1.0f - EaseOutBounce(1.0f - 2.0f * x)) / 2.0f : (1.0f + EaseOutBounce(2.0f * x - 1.0f)) / 2.0f;
}

}  // namespace VLGameCore
