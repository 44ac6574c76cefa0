#pragma once

#include "settings/profiles/Record.h"

namespace Balancy::Data {

// How many of one item the player owns, by the item's LiveOps id.
class InventorySlotData : public Record<InventorySlotData> {
public:
    static constexpr std::string_view kTypeName = "InventorySlotData";

    const Text& ItemId() const { return m_itemId; }
    void SetItemId(Text value) { SetField(m_itemId, std::move(value), "ItemId"); }
    int32_t Count() const { return m_count; }
    void SetCount(int32_t value) { SetField(m_count, value, "Count"); }

    template <class V>
    void Fields(V& v) {
        v.Value("ItemId", m_itemId, &InventorySlotData::SetItemId);
        v.Value("Count", m_count, &InventorySlotData::SetCount);
    }

private:
    Text m_itemId;
    int32_t m_count = 0;
};

}  // namespace Balancy::Data
