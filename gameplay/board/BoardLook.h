#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Color.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

// The board's look, built in code: plank meshes per length, the golden
// material, and the templates of tiles, the lighting plane and planks
// (registered by Register()).
class BoardLook {
public:
    BoardLook() = delete;

    static constexpr const char* SHREDDER_TEMPLATE = "Prefabs/Board/Shredder";
    static constexpr const char* SHREDDER_BLOCKER_TEMPLATE = "Prefabs/Board/ShredderBlocker";
    static constexpr const char* TILE_TEMPLATE = "Prefabs/Board/TileCell";
    static constexpr const char* LIGHTING_PLANE_TEMPLATE = "Prefabs/Board/LightingPlane";

    // "Prefabs/Board/Brick-1" .. "Prefabs/Board/Brick-3".
    static std::string PlankTemplatePath(int32_t size);
    // A bevelled wooden plank size cells long along +x from its anchor cell's
    // centre, cells cellStep apart; shared per length and step.
    static std::shared_ptr<engine::Mesh> PlankMesh(int32_t size, float cellStep = 1.0f);
    // A bevelled slab centred on the origin, its top at y = 0.
    static std::shared_ptr<engine::Mesh> SlabMesh(float sizeX, float height, float sizeZ, float bevel);

    // Plank heights: the slab's top stands at this height above the floor.
    static constexpr float PLANK_HEIGHT = 0.42f;
    static constexpr float PLANK_WIDTH = 0.78f;
    static std::shared_ptr<engine::Material> GoldenMaterial();

    // The colour of the floor cell: two light shades in a checker.
    static engine::Color TileColor(int32_t column, int32_t row);

    // Registers the tile, lighting plane and plank templates (cells cellStep apart).
    static void Register(float cellStep);
    // Registered with the board configuration's grid step.
    static void Register();
};
