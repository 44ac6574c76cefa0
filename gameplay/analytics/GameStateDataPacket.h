#pragma once

#include <cstdint>
#include <string>

#include "core/analytics/AnalyticsDataPacketBase.h"

// The level in play, key "game_state": seconds since the level started, how
// much of the board is cleared, the boosters used, the mechanics left on the
// board and the level's attempt, continue and extra-move counters.
class GameStateDataPacket : public VLAnalytics::Analytics::AnalyticsDataPacketBase {
public:
    static constexpr const char* TypeName = "GameStateDataPacket";
    static constexpr const char* HASHTABLE_KEY = "game_state";

    void FillHashTable(Table& table) override;
    std::string HashtableKey() const override { return HASHTABLE_KEY; }
    // Start time now, both booster counters 0.
    void ResetValues() override;

    // The axe broke a plank; the chainsaw was used.
    void AddAxeUse() { ++m_axeUses; }
    void AddSawUse() { ++m_sawUses; }
    int32_t AxeUses() const { return m_axeUses; }
    int32_t SawUses() const { return m_sawUses; }

    // 1 - left / total; 0 when the stored level has no planks (never NaN).
    static float LevelProgress(int32_t planksLeft, int32_t planksTotal);

private:
    double m_startTime = 0.0;
    int32_t m_axeUses = 0;
    int32_t m_sawUses = 0;
};
