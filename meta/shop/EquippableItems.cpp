/*
 * Switches world objects on or off when a shop item is equipped: the manager filters the event by
 * category and hands the id to its items.
 */
#include "meta/shop/EquippableItems.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "meta/shop/StoreEvents.h"

bool EquippableItem::HasClientID(const std::string& id) const {
    return std::find(m_clientIds.begin(), m_clientIds.end(), id) != m_clientIds.end();
}

void EquippableItem::ItemEquipped(const std::string& id) { gameObject()->SetActive(HasClientID(id)); }

void EquippableItemManager::Awake() {
    // Dropping an earlier subscription first keeps a repeated Awake from handling each event
    // twice.
    StoreEvents::ItemEquipped.UnsubscribeOwner(this);
    StoreEvents::ItemEquipped.Subscribe(
        [this](const std::string& id, Balancy::Models::Store::Category category) {
            if (category != m_category) return;
            for (const auto& item : m_items)
                if (EquippableItem* equippable = item.get()) equippable->ItemEquipped(id);
        },
        this);
}

void EquippableItemManager::OnDestroy() { StoreEvents::ItemEquipped.UnsubscribeOwner(this); }
