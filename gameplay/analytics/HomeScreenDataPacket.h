#pragma once

#include <cstdint>
#include <string>

#include "core/analytics/AnalyticsDataPacketBase.h"

// The home view, key "home_screen": seconds and taps since its reset and the
// context the home screen set ("Brushvale" or "Image").
class HomeScreenDataPacket : public VLAnalytics::Analytics::AnalyticsDataPacketBase {
public:
    static constexpr const char* TypeName = "HomeScreenDataPacket";
    static constexpr const char* HASHTABLE_KEY = "home_screen";

    void FillHashTable(Table& table) override;
    std::string HashtableKey() const override { return HASHTABLE_KEY; }
    // Taps 0, start time now, context empty.
    void ResetValues() override;

    void SetContext(const std::string& context) { m_context = context; }
    const std::string& Context() const { return m_context; }
    // So spelled where the home screen calls it.
    void IncremementTap() { ++m_taps; }
    void IncrementTap() { ++m_taps; }
    int32_t Taps() const { return m_taps; }

private:
    std::string m_context;
    int32_t m_taps = 0;
    double m_startTime = 0.0;
};
