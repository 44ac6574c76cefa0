#pragma once

#include <cstdint>
#include <string_view>

// The physics layers of the board's pieces. Each kind has its own, so a ray
// cast can ask for exactly the pieces it means (a booster tap for planks, or
// for shredders and floor cells) and never stops at a robot in between.
// Renderers stay on the default layer: only the objects holding the
// colliders carry these.
struct BoardLayers {
    static constexpr int32_t BRICK = 6;
    static constexpr int32_t SHREDDER = 7;
    static constexpr int32_t TILE = 8;
    // The blocker robots (ShredderBlocker::LAYER).
    static constexpr int32_t SHREDDER_BLOCKER = 9;

    static constexpr int32_t MaskOf(int32_t layer) { return int32_t(1) << layer; }

    // The layer of a name used in the content ("Brick", "Shredder", "Tile",
    // "ShredderBlocker"); -1 for any other.
    static constexpr int32_t FromName(std::string_view name) {
        if (name == "Brick") return BRICK;
        if (name == "Shredder") return SHREDDER;
        if (name == "Tile") return TILE;
        if (name == "ShredderBlocker") return SHREDDER_BLOCKER;
        return -1;
    }
};
