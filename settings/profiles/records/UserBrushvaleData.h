#pragma once

#include "settings/profiles/Record.h"
#include "settings/profiles/records/BrushvaleProfileData.h"

namespace Balancy::Data::VLBrushvale {

// The player's decoration progress, one entry per room.
class UserBrushvaleData : public Record<UserBrushvaleData> {
public:
    static constexpr std::string_view kTypeName = "VLBrushvale.UserBrushvaleData";

    ProfileList<std::shared_ptr<BrushvaleProfileData>>& BrushvaleProfileDatas() { return m_brushvaleProfileDatas; }
    const ProfileList<std::shared_ptr<BrushvaleProfileData>>& BrushvaleProfileDatas() const {
        return m_brushvaleProfileDatas;
    }

    template <class V>
    void Fields(V& v) {
        v.List("BrushvaleProfileDatas", m_brushvaleProfileDatas);
    }

private:
    ProfileList<std::shared_ptr<BrushvaleProfileData>> m_brushvaleProfileDatas;
};

}  // namespace Balancy::Data::VLBrushvale
