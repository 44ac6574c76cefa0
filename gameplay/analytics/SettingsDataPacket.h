#pragma once

#include <cstdint>
#include <string>

#include "core/analytics/AnalyticsDataPacketBase.h"

// The player's switches and the settings view, key "settings": seconds and
// taps since the view opened (its reset), and the sound, haptics and music
// switches as they stand (off when their service is not running).
class SettingsDataPacket : public VLAnalytics::Analytics::AnalyticsDataPacketBase {
public:
    static constexpr const char* TypeName = "SettingsDataPacket";
    static constexpr const char* HASHTABLE_KEY = "settings";

    void FillHashTable(Table& table) override;
    std::string HashtableKey() const override { return HASHTABLE_KEY; }
    void ResetValues() override;

    void IncrementTap() { ++m_taps; }
    int32_t Taps() const { return m_taps; }

private:
    double m_startTime = 0.0;
    int32_t m_taps = 0;
};
