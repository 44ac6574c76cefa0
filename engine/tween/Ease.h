#pragma once

#include <cstdint>

namespace engine::tween {

// The easing of a tween: how its progress follows its time.
enum class Ease : int32_t {
    Unset,  // the default (OutQuad)
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Custom,  // an animation curve or a function (set with SetEase)
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;

// Progress at time fraction t (0..1) for the named ease. Back eases use
// overshoot; elastic eases use overshoot as their amplitude (at least 1) and
// period (0: 0.3). Custom and Unset answer as the default ease.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0.0f);

}  // namespace engine::tween
