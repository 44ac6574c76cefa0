/*
 * Sizes the floor to the board's grid and tiles it with child blocks. Configure writes the local
 * scale first, and LayBlocks reads that scale back to decide how many blocks fit, so the two steps
 * can't be swapped. SetLook merely stores the mesh and materials: it has to come before Configure,
 * because without a mesh the old blocks go and no new ones are laid.
 */
#include "gameplay/board/LightingPlane.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "gameplay/board/BoardConfig.h"

void LightingPlane::SetLook(std::shared_ptr<engine::Mesh> blockMesh,
                            std::vector<std::shared_ptr<engine::Material>> materials) {
    m_blockMesh = std::move(blockMesh);
    m_materials = std::move(materials);
}

void LightingPlane::Configure(engine::Vector3 gridSize) {
    transform()->SetLocalScale({gridSize.x + m_sizeOffset.x, gridSize.y + m_sizeOffset.y, gridSize.z + m_sizeOffset.z});
    LayBlocks();
}

void LightingPlane::LayBlocks() {
    for (engine::Handle<engine::GameObject>& block : m_blocks)
        if (block) engine::Object::Destroy(block.get());
    m_blocks.clear();
    if (!m_blockMesh) return;
    const VLGrid::GridData& grid = BoardConfig::Get().GridSettings();
    const float stepX = grid.slotSpacing + static_cast<float>(grid.slotSize.x);
    const float stepY = grid.slotSpacing + static_cast<float>(grid.slotSize.y);
    const engine::Vector3 scale = transform()->localScale();
    // The count is the scale divided by the cell step, rounded: 7.4 over a step of 1.0 gives 7
    // blocks. The 0.01 minimum keeps a zero step from dividing by zero.
    const int nx = std::clamp(static_cast<int>(std::lround(scale.x / std::max(stepX, 0.01f))), 1, 64);
    const int nz = std::clamp(static_cast<int>(std::lround(scale.z / std::max(stepY, 0.01f))), 1, 64);
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < nz; ++j) {
            engine::Handle<engine::GameObject> block =
                engine::GameObject::Create("Floor " + std::to_string(i) + "," + std::to_string(j));
            block->transform()->SetParent(transform(), false);
            // Positions and sizes are fractions of the parent's scale: nx = 4 puts the centres at
            // -0.375, -0.125, 0.125 and 0.375, with blocks 0.25 wide.
            block->transform()->SetLocalPosition({(static_cast<float>(i) + 0.5f) / static_cast<float>(nx) - 0.5f, 0.0f,
                                                  (static_cast<float>(j) + 0.5f) / static_cast<float>(nz) - 0.5f});
            block->transform()->SetLocalScale({1.0f / static_cast<float>(nx), 1.0f, 1.0f / static_cast<float>(nz)});
            block->AddComponent<engine::MeshFilter>()->SetSharedMesh(m_blockMesh);
            // With two materials, i + j alternates them like a chessboard.
            if (!m_materials.empty())
                block->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
                    m_materials[static_cast<size_t>(i + j) % m_materials.size()]);
            else
                block->AddComponent<engine::MeshRenderer>();
            m_blocks.push_back(block);
        }
    }
}
