#pragma once

#include <string>

#include "settings/profiles/Record.h"
#include "settings/profiles/records/InventorySlotData.h"

namespace Balancy::Data {

// The player's inventories: currencies and game items, each a list of owned
// amounts, and the keys of the one-time grants already paid. A grant's items
// and its key live in this one record, so they are written together: a
// restart never finds the items without the key or the key without them.
class InventoryData : public Record<InventoryData> {
public:
    static constexpr std::string_view kTypeName = "InventoryData";

    enum class Kind { Currencies, Items };

    ProfileList<std::shared_ptr<InventorySlotData>>& Slots(Kind kind) {
        return kind == Kind::Currencies ? m_currencies : m_items;
    }
    const ProfileList<std::shared_ptr<InventorySlotData>>& Slots(Kind kind) const {
        return kind == Kind::Currencies ? m_currencies : m_items;
    }
    ProfileList<std::string>& Grants() { return m_grants; }
    const ProfileList<std::string>& Grants() const { return m_grants; }
    // The store products paid for with real money, one entry per product.
    ProfileList<std::string>& Payments() { return m_payments; }
    const ProfileList<std::string>& Payments() const { return m_payments; }

    template <class V>
    void Fields(V& v) {
        v.List("Currencies", m_currencies);
        v.List("Items", m_items);
        v.List("Grants", m_grants);
        v.List("Payments", m_payments);
    }

private:
    ProfileList<std::shared_ptr<InventorySlotData>> m_currencies;
    ProfileList<std::shared_ptr<InventorySlotData>> m_items;
    ProfileList<std::string> m_grants;
    ProfileList<std::string> m_payments;
};

}  // namespace Balancy::Data
