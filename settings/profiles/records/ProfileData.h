#pragma once

#include "settings/profiles/Record.h"
#include "settings/profiles/records/InventoryData.h"
#include "settings/profiles/records/ZUDiruData.h"

namespace Balancy::Data {

// The root of the core player data.
class ProfileData : public Record<ProfileData, ParentBaseData> {
public:
    static constexpr std::string_view kTypeName = "ProfileData";

    const std::shared_ptr<ZUDiruData>& CoreData() const { return m_coreData; }
    // The player's inventories, beside the core data so that the registration
    // gift and its flag are written in one go.
    const std::shared_ptr<InventoryData>& Inventories() const { return m_inventories; }

    template <class V>
    void Fields(V& v) {
        v.Record("CoreData", m_coreData);
        v.Record("Inventories", m_inventories);
    }

private:
    std::shared_ptr<ZUDiruData> m_coreData;
    std::shared_ptr<InventoryData> m_inventories;
};

}  // namespace Balancy::Data
