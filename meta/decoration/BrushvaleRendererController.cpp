#include "meta/decoration/BrushvaleRendererController.h"

#include "engine/scene/GameObject.h"

void BrushvaleRendererController::Awake() { Collect(); }

void BrushvaleRendererController::Collect() {
    if (m_collected) return;
    m_collected = true;
    for (const auto& renderer : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        m_renderers.push_back({renderer, renderer->sharedMaterials()});
    }
}

void BrushvaleRendererController::ShowLocked(const std::shared_ptr<engine::Material>& material) {
    if (!material) return;
    Collect();
    for (auto& slots : m_renderers) {
        if (!slots.renderer) continue;
        const size_t count = std::max<size_t>(1, slots.own.size());
        slots.renderer->SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(count, material));
    }
    m_locked = true;
}

void BrushvaleRendererController::RestoreMaterials() {
    Collect();
    for (auto& slots : m_renderers) {
        if (slots.renderer) slots.renderer->SetSharedMaterials(slots.own);
    }
    m_locked = false;
}
