#pragma once

#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace VLGameplay {

// Rectangle arithmetic over (x, y, width, height); each operation returns a new rectangle.
class RectExt {
public:
    RectExt() = delete;

    using Rect = engine::Rect;
    using Vector2 = engine::Vector2;

    static constexpr Rect Set(const Rect&, Vector2 pos, Vector2 size) { return {pos.x, pos.y, size.x, size.y}; }
    // From pos to pos2.
    static constexpr Rect SetBetween(const Rect&, Vector2 pos, Vector2 pos2) {
        return {pos.x, pos.y, pos2.x - pos.x, pos2.y - pos.y};
    }
    static constexpr Rect SetPosition(const Rect& rect, Vector2 pos) { return {pos.x, pos.y, rect.width, rect.height}; }
    static constexpr Rect SetPosition(const Rect& rect, float x, float y) { return {x, y, rect.width, rect.height}; }
    static constexpr Vector2 GetSize(const Rect& rect) { return {rect.width, rect.height}; }
    static constexpr Rect SetSize(const Rect& rect, Vector2 size) { return {rect.x, rect.y, size.x, size.y}; }
    // Grown by pixel on every side.
    static constexpr Rect ScaleBy(const Rect& rect, float pixel) { return ScaleBy(rect, pixel, pixel); }
    // Grown by x on the left and right, by y at the top and bottom.
    static constexpr Rect ScaleBy(const Rect& rect, float x, float y) {
        return {rect.x - x, rect.y - y, rect.width + 2.0f * x, rect.height + 2.0f * y};
    }
    static constexpr Rect ShiftBy(const Rect& rect, float x, float y) {
        return {rect.x + x, rect.y + y, rect.width, rect.height};
    }
    // The smallest rectangle that covers both.
    static constexpr Rect Include(const Rect& rect, const Rect& other) {
        return Rect::MinMaxRect(Min(rect.xMin(), other.xMin()), Min(rect.yMin(), other.yMin()),
                                Max(rect.xMax(), other.xMax()), Max(rect.yMax(), other.yMax()));
    }

private:
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
};

}  // namespace VLGameplay
