#pragma once

#include "settings/profiles/Record.h"

namespace Balancy::Data {

// The shop's equipped items. No root holds this record.
class ShopItemManager : public Record<ShopItemManager> {
public:
    static constexpr std::string_view kTypeName = "ShopItemManager";

    ProfileList<std::string>& EquippedItems() { return m_equippedItems; }
    const ProfileList<std::string>& EquippedItems() const { return m_equippedItems; }

    template <class V>
    void Fields(V& v) {
        v.List("EquippedItems", m_equippedItems);
    }

private:
    ProfileList<std::string> m_equippedItems;
};

}  // namespace Balancy::Data
