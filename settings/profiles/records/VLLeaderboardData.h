#pragma once

#include "settings/profiles/Record.h"
#include "settings/profiles/records/UserData.h"

namespace Balancy::Data {

// The root of the leaderboard data. Nothing registers it; it loads by name only.
class VLLeaderboardData : public Record<VLLeaderboardData, ParentBaseData> {
public:
    static constexpr std::string_view kTypeName = "VLLeaderboardData";

    const std::shared_ptr<Data::UserData>& UserLeaderboardData() const { return m_userLeaderboardData; }

    template <class V>
    void Fields(V& v) {
        v.Record("UserLeaderboardData", m_userLeaderboardData);
    }

private:
    std::shared_ptr<Data::UserData> m_userLeaderboardData;
};

}  // namespace Balancy::Data
