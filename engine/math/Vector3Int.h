/*
 * Holds integer triples and converts them to and from Vector3 one component at a time. Sums,
 * products and sqrMagnitude stay in int32_t and must not overflow; magnitude and the Vector3
 * conversion work in float.
 */
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

// A 3D vector of integers.
struct Vector3Int {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    constexpr Vector3Int() = default;
    // z may be left out, which places the vector in the z = 0 plane.
    constexpr Vector3Int(int32_t x_, int32_t y_, int32_t z_ = 0) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3Int zero() { return {0, 0, 0}; }
    static constexpr Vector3Int one() { return {1, 1, 1}; }

    // With three equal components the largest that fits is 26754, since 3 * 26754 * 26754 =
    // 2147329548.
    constexpr int32_t sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const {
        // The cast on the left operand makes each product a float, so large components lose
        // precision here rather than overflow.
        return std::sqrt(static_cast<float>(x) * x + static_cast<float>(y) * y + static_cast<float>(z) * z);
    }
    constexpr operator Vector3() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }

    static Vector3Int FloorToInt(Vector3 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    // Rounds towards positive infinity: 1.2 goes to 2 and -1.5 to -1.
    static Vector3Int CeilToInt(Vector3 v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)}; }
    // Halves go to the even neighbour.
    static Vector3Int RoundToInt(Vector3 v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }
};

constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3Int operator-(Vector3Int a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3Int operator*(Vector3Int a, int32_t s) { return {a.x * s, a.y * s, a.z * s}; }
// Exact match on all three components, with no tolerance as in Vector3.
constexpr bool operator==(Vector3Int a, Vector3Int b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace engine
