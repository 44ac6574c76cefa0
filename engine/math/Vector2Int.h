/*
 * Does componentwise int32_t arithmetic on pairs and bridges to the float Vector2. Going to
 * Vector2 is implicit, while the way back takes a named rounding, since fractions are lost.
 * Callers must keep integer results in range, as signed overflow is undefined.
 */
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

// A 2D vector of integers: grid cells, pixel positions, sizes.
struct Vector2Int {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int left() { return {-1, 0}; }
    static constexpr Vector2Int right() { return {1, 0}; }

    // The sum must fit int32_t: (30000, 30000) gives 1800000000, while (40000, 40000) would need
    // 3200000000. magnitude() casts before multiplying and so has no such limit.
    constexpr int32_t sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(static_cast<float>(x) * x + static_cast<float>(y) * y); }
    // A float holds whole numbers exactly only up to 2^24, so larger components may be rounded:
    // 16777217 becomes 16777216.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    // Rounds towards negative infinity, so cells keep the same width across zero: -0.5 goes to -1,
    // where a plain cast would give 0.
    static Vector2Int FloorToInt(Vector2 v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(Vector2 v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
    // Halves go to the even neighbour.
    static Vector2Int RoundToInt(Vector2 v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
};

constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2Int operator-(Vector2Int a) { return {-a.x, -a.y}; }
constexpr Vector2Int operator*(Vector2Int a, int32_t s) { return {a.x * s, a.y * s}; }
constexpr Vector2Int operator*(int32_t s, Vector2Int a) { return {a.x * s, a.y * s}; }
inline Vector2Int& operator+=(Vector2Int& a, Vector2Int b) { return a = a + b; }
inline Vector2Int& operator-=(Vector2Int& a, Vector2Int b) { return a = a - b; }
// Exact. Comparing with a Vector2 instead converts the integer side and uses the approximate
// operator.
constexpr bool operator==(Vector2Int a, Vector2Int b) { return a.x == b.x && a.y == b.y; }

}  // namespace engine
