#include "engine/render/Renderer.h"

#include "engine/render/Material.h"

namespace engine {

Renderer::Renderer(const Renderer& other) : Component(other), m_material(other.m_material) {}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    m_material = std::move(material);
    m_instanced = false;
}

std::shared_ptr<Material> Renderer::material() {
    if (!m_instanced || !m_material) {
        m_material = m_material ? std::make_shared<Material>(*m_material) : std::make_shared<Material>();
        m_material->SetName(m_material->name() + " (Instance)");
        m_instanced = true;
    }
    return m_material;
}

}  // namespace engine
