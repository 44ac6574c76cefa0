/*
 * Builds a row of item cells joined by plus signs under the layout, or under the widget's own
 * transform when no layout is set. Configuring from a reward empties the row first, while
 * configuring from a table appends to it.
 */
#include "meta/shop/RewardWidget.h"

#include "core/debug/Debugger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "meta/shop/ItemWithAmountCell.h"
#include "settings/models/VorlenItem.h"
#include "settings/models/smartobjects/Reward.h"

using engine::Handle;

Handle<ItemWithAmountCell> RewardWidget::MakeCell() {
    engine::Transform* layout = m_layout ? m_layout.get() : transform();
    Handle<engine::GameObject> object = engine::Object::Instantiate(m_cellTemplate, layout);
    Handle<ItemWithAmountCell> cell = object ? object->GetComponent<ItemWithAmountCell>() : Handle<ItemWithAmountCell>();
    if (!cell) {
        ZUDiru::Debugging::Debugger::Error("RewardWidget: the cell template has no item cell");
        // The unusable object is removed so that it leaves no gap in the row; callers must check
        // for the empty handle.
        if (object) engine::Object::Destroy(object.get());
    }
    return cell;
}

void RewardWidget::MakePlus() {
    engine::Transform* layout = m_layout ? m_layout.get() : transform();
    engine::Object::Instantiate(m_plusTemplate, layout);
}

void RewardWidget::Configure(const Balancy::Models::SmartObjects::Reward& reward) {
    engine::Transform* layout = m_layout ? m_layout.get() : transform();
    // Counts down because unparenting a child shifts the indices of those after it.
    for (int32_t i = layout->childCount() - 1; i >= 0; --i) {
        if (engine::Transform* child = layout->GetChild(i)) {
            // Out of the layout at once, so the new cells are laid out alone.
            child->SetParent(nullptr);
            engine::Object::Destroy(child->gameObject());
        }
    }
    const auto& entries = reward.Items();
    for (size_t i = 0; i < entries.size(); ++i) {
        Handle<ItemWithAmountCell> cell = MakeCell();
        if (!cell) continue;
        cell->Initialise(entries[i]);
        // Runs after Initialise, so an override receives a cell that is already filled.
        SpawnCell(*cell);
        if (i + 1 < entries.size()) MakePlus();
    }
}

void RewardWidget::SpawnCell(ItemWithAmountCell&) {}

void RewardWidget::Configure(const Table& table) {
    size_t i = 0;
    for (const auto& [item, amount] : table) {
        if (Handle<ItemWithAmountCell> cell = MakeCell()) cell->Initialise(item, amount);
        // The count goes up before the test, so no plus follows the last entry: three entries get
        // two.
        if (++i < table.size()) MakePlus();
    }
}
