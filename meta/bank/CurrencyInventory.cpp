#include "meta/bank/CurrencyInventory.h"

#include <limits>

#include "settings/models/VorlenItem.h"

namespace VLGameCore::Bank {

CurrencyInventory::~CurrencyInventory() = default;

void CurrencyInventory::SetSlotAccepts(int32_t slot, const Item& item) {
    if (slot < 0 || !item) return;
    if (m_slots.size() <= static_cast<size_t>(slot)) m_slots.resize(static_cast<size_t>(slot) + 1);
    m_slots[static_cast<size_t>(slot)] = item->Id();
}

int32_t CurrencyInventory::SlotOf(const Item& item) const {
    if (!item) return -1;
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i] == item->Id()) return static_cast<int32_t>(i);
    return -1;
}

int32_t CurrencyInventory::GetTotalAmount(const Item& item) const {
    if (!item) return 0;
    auto found = m_amounts.find(item->Id());
    return found == m_amounts.end() ? 0 : found->second;
}

int32_t CurrencyInventory::AddItems(const Item& item, int32_t count) {
    if (!item || count <= 0) return 0;
    const int32_t owned = GetTotalAmount(item);
    const int32_t room = std::numeric_limits<int32_t>::max() - owned;
    const int32_t added = count > room ? room : count;
    if (added <= 0) return 0;
    m_amounts.insert_or_assign(item->Id(), owned + added);
    OnItemAdded.Invoke(item, added, SlotOf(item));
    return added;
}

bool CurrencyInventory::RemoveItems(const Item& item, int32_t count) {
    if (!item || count < 0) return false;
    const int32_t owned = GetTotalAmount(item);
    if (owned < count) return false;
    if (count == 0) return true;
    m_amounts.insert_or_assign(item->Id(), owned - count);
    OnItemRemoved.Invoke(item, -count, SlotOf(item));
    return true;
}

}  // namespace VLGameCore::Bank
