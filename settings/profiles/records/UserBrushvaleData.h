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

    // The last paint commit written into the records (the bank's side of a
    // commit is kept under a grant key carrying the next number).
    int32_t CommitCount() const { return m_commitCount; }
    void SetCommitCount(int32_t value) { SetField(m_commitCount, value, "CommitCount"); }

    template <class V>
    void Fields(V& v) {
        v.List("BrushvaleProfileDatas", m_brushvaleProfileDatas);
        v.Value("CommitCount", m_commitCount, &UserBrushvaleData::SetCommitCount);
    }

private:
    int32_t m_commitCount = 0;
    ProfileList<std::shared_ptr<BrushvaleProfileData>> m_brushvaleProfileDatas;
};

}  // namespace Balancy::Data::VLBrushvale
