#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "gameplay/level/ColorScheme.h"
#include "engine/math/Vector2Int.h"

// One shredder cell of the rim and the colours it accepts (0 to 2). Copies of
// a level share these records with their source.
struct BrickEater {
    engine::Vector2Int GridPos{0, 0};
    std::vector<std::shared_ptr<ColorScheme>> ColorSchemes;
    bool IsBlockerWayPoint = false;

    BrickEater() = default;
    explicit BrickEater(engine::Vector2Int pos) : GridPos(pos) {}

    // Whether a plank of that colour may enter (golden planks enter every shredder).
    bool Accepts(const ColorScheme* scheme, bool golden = false) const {
        if (golden) return true;
        if (!scheme) return false;
        return std::any_of(ColorSchemes.begin(), ColorSchemes.end(),
                           [scheme](const std::shared_ptr<ColorScheme>& c) { return c.get() == scheme; });
    }
};
