#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/json/OrderedMap.h"
#include "engine/runtime/Event.h"
#include "settings/profiles/records/InventoryData.h"

namespace Balancy::Models {
class VorlenItem;
}

namespace VLGameCore::Bank {

// The player's currency inventory as the LiveOps bank sees it: one 32-bit
// count per currency model (keyed by its LiveOps id), slots that accept a
// model, and a report for every amount added or removed (item, count, slot).
// Counts never wrap: an addition that would pass the 32-bit limit stops at it.
// Until it is bound to the player's profile record the counts live in memory
// only; once bound, every change is written through to the record (and so to
// the LiveOps profile storage).
class CurrencyInventory {
public:
    using Item = std::shared_ptr<const Balancy::Models::VorlenItem>;

    CurrencyInventory() = default;
    virtual ~CurrencyInventory();
    CurrencyInventory(const CurrencyInventory&) = delete;
    CurrencyInventory& operator=(const CurrencyInventory&) = delete;

    // Slot index -> the model it accepts (the slot list grows as needed).
    void SetSlotAccepts(int32_t slot, const Item& item);
    // -1 when no slot accepts the model.
    int32_t SlotOf(const Item& item) const;

    int32_t GetTotalAmount(const Item& item) const;
    // Every count held, by client id, in the order first seen.
    const ZUDiru::Utils::OrderedMap<std::string, int32_t>& Amounts() const { return m_amounts; }
    // Adds count (> 0) of the item; answers what was added (less near the
    // limit, 0 for no item or no positive count) and reports it.
    int32_t AddItems(const Item& item, int32_t count);
    // Removes count (> 0) when that many are owned; reports it.
    bool RemoveItems(const Item& item, int32_t count);

    // The record's list of that kind holds the counts from now on: its counts
    // replace the held ones, each difference reported as an addition or a
    // removal. Null unbinds (the counts stay, in memory).
    void Bind(std::shared_ptr<Balancy::Data::InventoryData> data, Balancy::Data::InventoryData::Kind kind);
    bool IsBound() const { return m_data != nullptr; }

    engine::Event<const Item&, int32_t, int32_t> OnItemAdded;
    engine::Event<const Item&, int32_t, int32_t> OnItemRemoved;

private:
    void Store(const std::string& id, int32_t amount);
    void Report(const Item& item, int32_t difference);

    ZUDiru::Utils::OrderedMap<std::string, int32_t> m_amounts;
    std::shared_ptr<Balancy::Data::InventoryData> m_data;
    Balancy::Data::InventoryData::Kind m_kind = Balancy::Data::InventoryData::Kind::Currencies;
    std::vector<std::string> m_slots;
};

}  // namespace VLGameCore::Bank
