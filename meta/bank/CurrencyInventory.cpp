/*
 * Holds one count per item id and keeps three things in step: the counts in memory, the bound
 * profile record and the listeners. A change goes through AddItems or RemoveItems, which update
 * the map first, then the record through Store, then raise the event, so a listener already reads
 * the new amount. Bind works the other way: the record's counts replace the map and the
 * differences are reported. Counts stay at zero or above on every path.
 */
#include "meta/bank/CurrencyInventory.h"

#include <limits>

#include "settings/liveops/ModelStore.h"
#include "settings/models/VorlenItem.h"

namespace VLGameCore::Bank {

CurrencyInventory::~CurrencyInventory() = default;

void CurrencyInventory::SetSlotAccepts(int32_t slot, const Item& item) {
    if (slot < 0 || !item) return;
    // Growing the list leaves empty ids in between: setting slot 2 first creates slots 0 and 1
    // with no model.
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
    // Comparing with the room left avoids overflowing the sum: with 2147483600 owned, adding 100
    // adds only 47.
    const int32_t added = count > room ? room : count;
    if (added <= 0) return 0;
    m_amounts.insert_or_assign(item->Id(), owned + added);
    Store(item->Id(), owned + added);
    OnItemAdded.Invoke(item, added, SlotOf(item));
    return added;
}

bool CurrencyInventory::RemoveItems(const Item& item, int32_t count) {
    if (!item || count < 0) return false;
    const int32_t owned = GetTotalAmount(item);
    if (owned < count) return false;
    // Removing zero succeeds without a write or an event.
    if (count == 0) return true;
    m_amounts.insert_or_assign(item->Id(), owned - count);
    Store(item->Id(), owned - count);
    // Removals are reported as negative amounts: taking 3 from 5 stores 2 and reports -3.
    OnItemRemoved.Invoke(item, -count, SlotOf(item));
    return true;
}

void CurrencyInventory::Bind(std::shared_ptr<Balancy::Data::InventoryData> data,
                             Balancy::Data::InventoryData::Kind kind) {
    m_data = std::move(data);
    m_kind = kind;
    if (!m_data) return;
    ZUDiru::Utils::OrderedMap<std::string, int32_t> stored;
    for (const auto& slot : m_data->Slots(kind)) {
        // Entries without an id or with a negative count are skipped, which also keeps the
        // subtractions below within 32 bits.
        if (!slot || !slot->ItemId() || slot->ItemId()->empty() || slot->Count() < 0) continue;
        stored.insert_or_assign(*slot->ItemId(), slot->Count());
    }
    ZUDiru::Utils::OrderedMap<std::string, int32_t> before = std::move(m_amounts);
    // The map gets a copy, so a listener that changes counts during the reports does not disturb
    // the loops over the local maps.
    m_amounts = stored;
    // The coin counters follow the counts through the reports.
    for (const auto& [id, amount] : stored) {
        auto old = before.find(id);
        const int32_t was = old == before.end() ? 0 : old->second;
        // Held 10 and recorded 25 reports +15. An id with no known model keeps its count but is
        // not reported.
        if (amount != was) Report(Balancy::ModelLookup::Find<Balancy::Models::VorlenItem>(id), amount - was);
    }
    for (const auto& [id, was] : before) {
        if (stored.find(id) == stored.end() && was != 0)
            Report(Balancy::ModelLookup::Find<Balancy::Models::VorlenItem>(id), -was);
    }
}

void CurrencyInventory::Store(const std::string& id, int32_t amount) {
    if (!m_data) return;
    auto& slots = m_data->Slots(m_kind);
    for (const auto& slot : slots) {
        if (slot && slot->ItemId() && *slot->ItemId() == id) {
            slot->SetCount(amount);
            return;
        }
    }
    auto slot = Balancy::Data::InventorySlotData::Instantiate();
    slot->SetItemId(id);
    slot->SetCount(amount);
    slots.Add(std::move(slot));
}

void CurrencyInventory::Report(const Item& item, int32_t difference) {
    if (!item || difference == 0) return;
    if (difference > 0) OnItemAdded.Invoke(item, difference, SlotOf(item));
    else OnItemRemoved.Invoke(item, difference, SlotOf(item));
}

}  // namespace VLGameCore::Bank
