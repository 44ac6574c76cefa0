/*
 * Logs drawable components coming and going, and settles which material values a renderer draws
 * with. Constructors and destructors report to a mutex-guarded log; the keeper of a cached list
 * reads it through DrawablesSince to learn whether dropping the gone components is enough or a
 * full rebuild is needed. For drawing, the property block wins over the materials. material()
 * swaps slot 0 for a private copy, which lasts until a shared setter is called.
 */
#include "engine/render/Renderer.h"

#include <mutex>
#include <vector>

#include "engine/render/Drawables.h"

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace render::detail {

namespace {

struct DrawablesLog {
    std::mutex mutex;
    uint64_t added = 0;
    uint64_t removed = 0;
    // The components that went, the first of them the (goneBase + 1)th.
    std::vector<const Component*> gone;
    // goneBase + gone.size() equals removed whenever the mutex is free, which turns a caller's
    // count into an index into gone.
    uint64_t goneBase = 0;
};

DrawablesLog& Log() {
    static auto* log = new DrawablesLog;  // never destroyed: components may go at exit
    return *log;
}

constexpr size_t kMaxGone = 4096;

}  // namespace

void AddDrawable(const Component*) {
    DrawablesLog& log = Log();
    std::lock_guard<std::mutex> lock(log.mutex);
    ++log.added;
}

void RemoveDrawable(const Component* component) {
    DrawablesLog& log = Log();
    std::lock_guard<std::mutex> lock(log.mutex);
    ++log.removed;
    if (log.gone.size() >= kMaxGone) {
        // Too many to remember: whoever has not looked since builds afresh.
        log.gone.clear();
        // The current removal is not stored either, so the base moves past it and an older count
        // falls below goneBase.
        log.goneBase = log.removed;
        return;
    }
    log.gone.push_back(component);
}

// Returns false, leaving `gone` untouched, when something was added or the log no longer reaches
// back to the caller's count. With goneBase 10 and three removals since, a caller at 10 gets all
// three. Both counts are brought up to date either way, and the read empties the log, so it serves
// a single keeper.
bool DrawablesSince(uint64_t& added, uint64_t& removed, std::vector<const Component*>& gone) {
    DrawablesLog& log = Log();
    std::lock_guard<std::mutex> lock(log.mutex);
    const bool whole = added == log.added && removed >= log.goneBase && removed <= log.removed;
    if (whole)
        gone.assign(log.gone.begin() + static_cast<std::ptrdiff_t>(removed - log.goneBase), log.gone.end());
    added = log.added;
    removed = log.removed;
    // The keeper has them now.
    log.gone.clear();
    log.goneBase = log.removed;
    return whole;
}

}  // namespace render::detail

Renderer::Renderer() { render::detail::AddDrawable(this); }

// m_instanced stays false here, so the copy's first material() call clones the material instead of
// handing out the shared one.
Renderer::Renderer(const Renderer& other)
    : Component(other), m_materials(other.m_materials), m_block(other.m_block), m_enabled(other.m_enabled) {
    render::detail::AddDrawable(this);
}

Renderer::~Renderer() { render::detail::RemoveDrawable(this); }

bool Renderer::isVisible() const { return m_enabled && gameObject() && gameObject()->activeInHierarchy(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (m_materials.empty()) m_materials.push_back(std::move(material));
    else m_materials[0] = std::move(material);
    // Slot 0 is shared again; without this, material() would hand it out as if it were private.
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
    // A missing or null slot draws with the last material: slot 3 of two materials uses index 1. A
    // slot whose own material merely lacks the property goes to the fallback instead.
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
