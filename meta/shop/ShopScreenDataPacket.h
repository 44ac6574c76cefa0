/*
 * Declares an analytics packet that counts taps and remembers a start time, both renewed by
 * ResetValues and read by FillHashTable.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/analytics/AnalyticsDataPacketBase.h"

// The shop screen, key "store_screen": seconds and taps since its reset.
class ShopScreenDataPacket : public VLAnalytics::Analytics::AnalyticsDataPacketBase {
public:
    static constexpr const char* TypeName = "ShopScreenDataPacket";
    static constexpr const char* HASHTABLE_KEY = "store_screen";

    void FillHashTable(Table& table) override;
    std::string HashtableKey() const override { return HASHTABLE_KEY; }
    void ResetValues() override;

    void IncrementTap() { ++m_taps; }
    int32_t Taps() const { return m_taps; }

private:
    int32_t m_taps = 0;
    // Taken from Now() in ResetValues; before the first reset the duration is measured from 0.
    double m_startTime = 0.0;
};
