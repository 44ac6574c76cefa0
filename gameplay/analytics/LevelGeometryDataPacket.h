#pragma once

#include <string>

#include "core/analytics/AnalyticsDataPacketBase.h"

// The stored level being played, key "level_geometry": the variant's id, the
// record's difficulty, the grid, budget, plank and colour counts, and the
// mechanics the level was authored with. Without a variant on the board it
// writes "levelVariantData not found!!!" to the engine log and adds nothing.
class LevelGeometryDataPacket : public VLAnalytics::Analytics::AnalyticsDataPacketBase {
public:
    static constexpr const char* TypeName = "LevelGeometryDataPacket";
    static constexpr const char* HASHTABLE_KEY = "level_geometry";
    static constexpr const char* NO_VARIANT_LINE = "levelVariantData not found!!!";

    void FillHashTable(Table& table) override;
    std::string HashtableKey() const override { return HASHTABLE_KEY; }
    void ResetValues() override {}
};
