#pragma once

#include "settings/profiles/Record.h"

namespace Balancy::Data {

// A leaderboard league of the player. Nothing in the game sets it yet.
class League : public Record<League> {
public:
    static constexpr std::string_view kTypeName = "League";

    int64_t TimeStamp() const { return m_timeStamp; }
    void SetTimeStamp(int64_t value) { SetField(m_timeStamp, value, "TimeStamp"); }
    int32_t Current() const { return m_current; }
    void SetCurrent(int32_t value) { SetField(m_current, value, "Current"); }

    template <class V>
    void Fields(V& v) {
        v.Value("TimeStamp", m_timeStamp, &League::SetTimeStamp);
        v.Value("Current", m_current, &League::SetCurrent);
    }

private:
    int64_t m_timeStamp = 0;
    int32_t m_current = 0;
};

}  // namespace Balancy::Data
