#pragma once

#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Component.h"

namespace engine {

class Material;

// Draws its object with materials, one per sub-mesh slot (headless: state
// only). The first slot is "the" material. Disabled renderers are not drawn.
class Renderer : public Component {
public:
    Renderer();
    // A copy shares the original's current materials and makes its own instance on first access.
    Renderer(const Renderer& other);
    ~Renderer() override;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool value) { m_enabled = value; }
    // Enabled on an object active in the hierarchy.
    bool isVisible() const;

    std::shared_ptr<Material> sharedMaterial() const { return m_materials.empty() ? nullptr : m_materials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own instance: on first access a private copy of the
    // shared material (a new default material when there is none) replaces it.
    std::shared_ptr<Material> material();

    // Overrides drawn over the materials (colour "_Color", floats such as fill amounts).
    void SetPropertyBlock(const MaterialPropertyBlock& block) { m_block = block; }
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = m_block; }
    const MaterialPropertyBlock& propertyBlock() const { return m_block; }

    // The world box around what it draws (the object's position, size 0, when nothing).
    virtual Bounds bounds() const;

    // The colour and float a slot draws with: the property block first, then
    // the slot's material, then the fallback.
    Color ResolveColor(size_t slot, const char* property, Color fallback) const;
    float ResolveFloat(size_t slot, const char* property, float fallback) const;

private:
    std::vector<std::shared_ptr<Material>> m_materials;
    MaterialPropertyBlock m_block;
    bool m_instanced = false;
    bool m_enabled = true;
};

}  // namespace engine
