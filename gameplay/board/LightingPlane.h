#pragma once

#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
}  // namespace engine

// The lit floor under the whole board: scaled to the grid plus a margin.
//
// It is laid as a grid of cell-sized blocks rather than one slab: the world
// pass paints objects far to near by their nearest point, and one big floor
// would be painted over the far tiles by a tilted camera.
class LightingPlane : public engine::Behaviour {
public:
    LightingPlane() = default;
    LightingPlane(const LightingPlane&) = default;

    void SetSizeOffset(engine::Vector3 offset) { m_sizeOffset = offset; }
    engine::Vector3 SizeOffset() const { return m_sizeOffset; }
    // The block's mesh (a unit slab) and the materials the blocks take in turn.
    void SetLook(std::shared_ptr<engine::Mesh> blockMesh, std::vector<std::shared_ptr<engine::Material>> materials);
    // Local scale = gridSize + the offset, component by component; then the
    // floor is laid in blocks about one cell step wide.
    void Configure(engine::Vector3 gridSize);

    int BlockCount() const { return static_cast<int>(m_blocks.size()); }

private:
    void LayBlocks();

    engine::Vector3 m_sizeOffset;
    std::shared_ptr<engine::Mesh> m_blockMesh;
    std::vector<std::shared_ptr<engine::Material>> m_materials;
    std::vector<engine::Handle<engine::GameObject>> m_blocks;
};
