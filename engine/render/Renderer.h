#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace engine {

class Material;

// Draws its object with a material (headless: state only).
class Renderer : public Component {
public:
    Renderer() = default;
    // A copy shares the original's current material and makes its own instance on first access.
    Renderer(const Renderer& other);

    std::shared_ptr<Material> sharedMaterial() const { return m_material; }
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own instance: on first access a private copy of the
    // shared material (a new default material when there is none) replaces it.
    std::shared_ptr<Material> material();

private:
    std::shared_ptr<Material> m_material;
    bool m_instanced = false;
};

}  // namespace engine
