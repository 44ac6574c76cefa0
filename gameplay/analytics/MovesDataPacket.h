#pragma once

#include <cstdint>
#include <string>

#include "core/analytics/AnalyticsDataPacketBase.h"

// What the level's moves did, key "moves": six counters. Each increment also
// sends the "move" event with its move type (the member "miss_colour" goes
// out as the move type "miss_color").
class MovesDataPacket : public VLAnalytics::Analytics::AnalyticsDataPacketBase {
public:
    static constexpr const char* TypeName = "MovesDataPacket";
    static constexpr const char* HASHTABLE_KEY = "moves";

    void FillHashTable(Table& table) override;
    std::string HashtableKey() const override { return HASHTABLE_KEY; }
    void ResetValues() override;

    void IncrementShred();
    void IncrementUnlock();
    void IncrementMissColour();
    void IncrementMissShredder();
    void IncrementEmpty();
    void IncrementFrozen();

    // The board's name for a move outcome ("shred", "unlock", "colour_miss",
    // "shredder_miss", "empty_move", "frozen_hit") counted on the packet;
    // false for a name it does not know.
    bool CountBoardOutcome(const std::string& what);

    int32_t Shred() const { return m_shred; }
    int32_t Unlock() const { return m_unlock; }
    int32_t MissColour() const { return m_missColour; }
    int32_t MissShredder() const { return m_missShredder; }
    int32_t Empty() const { return m_empty; }
    int32_t Frozen() const { return m_frozen; }

private:
    int32_t m_shred = 0;
    int32_t m_unlock = 0;
    int32_t m_missColour = 0;
    int32_t m_missShredder = 0;
    int32_t m_empty = 0;
    int32_t m_frozen = 0;
};
