#include "engine/render/Renderer.h"

#include <atomic>

#include "engine/render/Drawables.h"

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace render::detail {

namespace {
std::atomic<uint64_t> g_drawablesVersion{0};
}

// Only the version is kept: the world pass finds the components themselves
// in the scene when it changes.
void AddDrawable(const Component*) { g_drawablesVersion.fetch_add(1, std::memory_order_relaxed); }
void RemoveDrawable(const Component*) { g_drawablesVersion.fetch_add(1, std::memory_order_relaxed); }
uint64_t DrawablesVersion() { return g_drawablesVersion.load(std::memory_order_relaxed); }

}  // namespace render::detail

Renderer::Renderer() { render::detail::AddDrawable(this); }

Renderer::Renderer(const Renderer& other)
    : Component(other), m_materials(other.m_materials), m_block(other.m_block), m_enabled(other.m_enabled) {
    render::detail::AddDrawable(this);
}

Renderer::~Renderer() { render::detail::RemoveDrawable(this); }

bool Renderer::isVisible() const { return m_enabled && gameObject() && gameObject()->activeInHierarchy(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (m_materials.empty()) m_materials.push_back(std::move(material));
    else m_materials[0] = std::move(material);
    m_instanced = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_materials = std::move(materials);
    m_instanced = false;
}

std::shared_ptr<Material> Renderer::material() {
    std::shared_ptr<Material> current = sharedMaterial();
    if (!m_instanced || !current) {
        current = current ? std::make_shared<Material>(*current) : std::make_shared<Material>();
        current->SetName(current->name() + " (Instance)");
        if (m_materials.empty()) m_materials.push_back(current);
        else m_materials[0] = current;
        m_instanced = true;
    }
    return current;
}

Bounds Renderer::bounds() const {
    const Transform* t = transform();
    return Bounds(t ? t->position() : Vector3::zero(), Vector3::zero());
}

Color Renderer::ResolveColor(size_t slot, const char* property, Color fallback) const {
    if (const Color* c = m_block.FindColor(property)) return *c;
    const Material* m = slot < m_materials.size() ? m_materials[slot].get() : nullptr;
    if (!m && !m_materials.empty()) m = m_materials.back().get();
    if (const Color* c = m ? m->FindColor(property) : nullptr) return *c;
    return fallback;
}

float Renderer::ResolveFloat(size_t slot, const char* property, float fallback) const {
    if (const float* f = m_block.FindFloat(property)) return *f;
    const Material* m = slot < m_materials.size() ? m_materials[slot].get() : nullptr;
    if (!m && !m_materials.empty()) m = m_materials.back().get();
    if (const float* f = m ? m->FindFloat(property) : nullptr) return *f;
    return fallback;
}

}  // namespace engine
