/*
 * Records each child renderer's own materials once, then swaps the renderers between those, a
 * locked material and tinted copies. Every switch goes through Collect first, so it also works
 * before Awake. A room and its paintables can each carry a controller over the same renderers; the
 * last call decides what a renderer shows.
 */
#include "meta/decoration/BrushvaleRendererController.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void BrushvaleRendererController::Awake() { Collect(); }

void BrushvaleRendererController::Collect() {
    // A second pass would record the locked or tinted materials as the object's own. Renderers
    // added after the first pass are not picked up.
    if (m_collected) return;
    m_collected = true;
    for (const auto& renderer : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        m_renderers.push_back({renderer, renderer->sharedMaterials(), {}});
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

void BrushvaleRendererController::ShowFill(const std::shared_ptr<engine::Material>& locked, float fill, bool complete) {
    Collect();
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (complete && fill >= 1.0f) {
        RestoreMaterials();
        for (auto& slots : m_renderers) {
            for (const auto& material : slots.own) {
                // Written to the object's own materials, not to copies, and RestoreMaterials does
                // not reset it.
                if (material) material->SetFloat("_Complete", 1.0f);
            }
        }
        return;
    }
    const engine::Color from = locked ? locked->color() : engine::Color{0.6f, 0.6f, 0.6f, 1.0f};
    for (auto& slots : m_renderers) {
        if (!slots.renderer) continue;
        // The copies are made once and reused; tinting the own materials would destroy the colour
        // the blend aims at.
        if (slots.filled.size() != slots.own.size()) {
            slots.filled.clear();
            for (const auto& material : slots.own) {
                slots.filled.push_back(std::make_shared<engine::Material>(material ? *material : engine::Material("BrushvaleFill")));
            }
        }
        for (size_t i = 0; i < slots.own.size(); ++i) {
            const engine::Color to = slots.own[i] ? slots.own[i]->color() : from;
            engine::Material& material = *slots.filled[i];
            // Halfway from a red of 0.64 to 0.72 gives 0.68. Alpha comes straight from the target.
            material.SetColor({from.r + (to.r - from.r) * fill, from.g + (to.g - from.g) * fill,
                               from.b + (to.b - from.b) * fill, to.a});
            material.SetFloat("_Fill", fill);
            material.SetFloat("_Complete", complete ? 1.0f : 0.0f);
        }
        slots.renderer->SetSharedMaterials(slots.filled);
    }
    m_locked = false;
}

bool BrushvaleRendererController::IsRoomLocked() const {
    // Starting at the parent keeps this object's own controller out of the search.
    engine::Transform* parent = transform()->parent();
    if (!parent) return false;
    engine::Handle<BrushvaleRendererController> room = parent->gameObject()->GetComponentInParent<BrushvaleRendererController>();
    return room && room->IsLocked();
}
