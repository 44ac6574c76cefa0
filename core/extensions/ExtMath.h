#pragma once

namespace VLGameplay::ExtMath {

// The 32-bit constants the extension operations are defined with.
inline constexpr float kDeg2Rad = 0.0174532924f;
inline constexpr float kRad2Deg = 57.29578f;
// Below this product of squared lengths two vectors have no angle.
inline constexpr float kEpsilonNormalSqrt = 1e-15f;

}  // namespace VLGameplay::ExtMath
