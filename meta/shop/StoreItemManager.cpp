/*
 * Remembers which item is equipped in each shop category. Init loads the saved map and subscribes
 * to ItemEquipped; each such event updates the map and saves it, and GetEquippedItem reads from
 * memory.
 */
#include "meta/shop/StoreItemManager.h"

#include "core/save/buckets/game/BucketServerShop.h"
#include "meta/shop/StoreEvents.h"
#include "presentation/vorlen/Vorlen.h"

namespace {

// The category's number is the key in the save data, so renumbering the enum would attach saved
// items to other categories.
std::string Key(Balancy::Models::Store::Category category) { return std::to_string(static_cast<int32_t>(category)); }

}  // namespace

void StoreItemManager::Init() {
    m_equipped = Vorlen::GetDictionary<std::string, std::string>(BucketServerShop::EQUIPPED_ITEM);
    // Dropping an earlier subscription first keeps a repeated Init from handling each event twice.
    StoreEvents::ItemEquipped.UnsubscribeOwner(this);
    StoreEvents::ItemEquipped.Subscribe(
        [this](const std::string& id, Balancy::Models::Store::Category category) { OnItemEquipped(id, category); },
        this);
}

void StoreItemManager::OnDestroy() {
    MonoSingleton::OnDestroy();
    StoreEvents::ItemEquipped.UnsubscribeOwner(this);
}

std::string StoreItemManager::GetEquippedItem(Balancy::Models::Store::Category category) const {
    auto found = m_equipped.find(Key(category));
    if (found != m_equipped.end()) return found->second;
    return m_defaultId.empty() ? DEFAULT_EQUIPPED_ITEM_CLIENT_ID_VALUE : m_defaultId;
}

void StoreItemManager::OnItemEquipped(const std::string& clientId, Balancy::Models::Store::Category category) {
    m_equipped.insert_or_assign(Key(category), clientId);
    // The whole map is written back, not just the changed entry.
    Vorlen::SetDictionary<std::string, std::string>(BucketServerShop::EQUIPPED_ITEM, m_equipped);
    Vorlen::Save();
}
