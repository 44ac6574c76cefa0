#pragma once

#include "settings/profiles/Record.h"
#include "settings/profiles/records/ZUDiruData.h"

namespace Balancy::Data {

// The root of the core player data.
class ProfileData : public Record<ProfileData, ParentBaseData> {
public:
    static constexpr std::string_view kTypeName = "ProfileData";

    const std::shared_ptr<ZUDiruData>& CoreData() const { return m_coreData; }

    template <class V>
    void Fields(V& v) {
        v.Record("CoreData", m_coreData);
    }

private:
    std::shared_ptr<ZUDiruData> m_coreData;
};

}  // namespace Balancy::Data
