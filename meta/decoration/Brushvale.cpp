/*
 * Runs one room of paintables: which take part, in what order, and whether the room looks locked
 * or open. SetUp has to come before Config, because Config matches the model's entries against the
 * paintables and id stored there. The order Config builds then drives the look, the completion
 * check and the choice of the next paintable.
 */
#include "meta/decoration/Brushvale.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "meta/decoration/BrushvaleBalancyHelper.h"
#include "meta/decoration/BrushvaleContainer.h"
#include "meta/decoration/BrushvaleManager.h"
#include "meta/decoration/BrushvaleRendererController.h"
#include "meta/decoration/Paintable.h"
#include "settings/models/brushvale/BrushvaleData.h"
#include "settings/profiles/records/BrushvaleProfileData.h"

void Brushvale::Awake() {
    m_brushvaleRendererController = gameObject()->GetComponent<::BrushvaleRendererController>();
}

void Brushvale::OnEnable() {
    // Without a renderer controller, found in Awake, the look is left alone.
    if (m_brushvaleRendererController) ToggleMaterial();
}

void Brushvale::SetUp(std::string id, std::string name, std::vector<engine::Handle<Paintable>> paintables) {
    m_brushvaleID = std::move(id);
    m_brushvaleName = std::move(name);
    m_paintables = std::move(paintables);
}

void Brushvale::Config(int index) {
    BrushvaleManager* manager = BrushvaleManager::Instance();
    BrushvaleContainer* container = manager ? manager->BrushvaleContainer() : nullptr;
    const auto model = container ? container->GetBrushvaleSettings(index) : nullptr;
    // Set before the look is refreshed, since ToggleMaterial compares this index with the active
    // one.
    m_brushvaleIndex = index;
    ToggleMaterial();
    m_isComplete = BrushvaleBalancyHelper::IsBrushvaleProfileComplete(m_brushvaleID);
    m_paintableOrder.clear();
    if (model && container) {
        for (const auto& entry : model->PaintableConfiguration()) {
            if (!entry || !container->PaintableExistsLocally(entry->PaintableID(), m_brushvaleID)) continue;
            auto found = std::find_if(m_paintables.begin(), m_paintables.end(), [&](const auto& paintable) {
                return paintable && paintable->PaintableID() == entry->PaintableID();
            });
            if (found == m_paintables.end()) continue;
            // The model's configuration decides the order, not the list given to SetUp;
            // GetActivePaintable relies on it.
            m_paintableOrder.push_back(*found);
            (*found)->Config(m_brushvaleID, entry);
        }
    }
    for (const auto& paintable : m_paintables) {
        if (!paintable) continue;
        const bool inOrder = std::find(m_paintableOrder.begin(), m_paintableOrder.end(), paintable) != m_paintableOrder.end();
        // Paintables the model does not list, or that are not available locally, are hidden.
        if (!inOrder) paintable->gameObject()->SetActive(false);
    }
    // Repeated because the first call ran before the new order existed; this one refreshes the
    // paintables just configured.
    ToggleMaterial();
}

void Brushvale::ToggleMaterial() {
    if (!m_brushvaleRendererController) return;
    BrushvaleManager* manager = BrushvaleManager::Instance();
    // Rooms past the active one are locked: with active index 2, room 3 is locked and room 2 is
    // open. Without a manager the room shows as open.
    if (manager && manager->ActiveBrushvaleIndex() < m_brushvaleIndex) {
        m_brushvaleRendererController->ShowLocked(manager->LockedMaterial());
        return;
    }
    m_brushvaleRendererController->RestoreMaterials();
    // The room's own look includes its paintables' painted colours; unpainted ones go back to theirs.
    for (const auto& paintable : m_paintableOrder) {
        if (paintable) paintable->RefreshLook();
    }
}

bool Brushvale::IsComplete() const {
    if (m_isComplete) return true;
    // The flag read in Config may be out of date, so the paintables are asked too. An empty order
    // counts as complete.
    return std::all_of(m_paintableOrder.begin(), m_paintableOrder.end(),
                       [](const auto& paintable) { return paintable && paintable->IsComplete(); });
}

engine::Handle<Paintable> Brushvale::GetActivePaintable() const {
    for (const auto& paintable : m_paintableOrder) {
        if (paintable && !paintable->IsComplete()) return paintable;
    }
    // An empty handle means nothing is left to paint.
    return {};
}
