#pragma once

#include <cstdint>
#include <string>

#include "core/analytics/AnalyticsDataPacketBase.h"

// The decoration packet, key "brushvale_level_end": time and taps since the
// build view opened and the paint points the player brought into it, with
// the active room and its progress.
class BrushvaleLevelEndDataPacket : public VLAnalytics::Analytics::AnalyticsDataPacketBase {
public:
    static constexpr const char* TypeName = "BrushvaleLevelEndDataPacket";
    static constexpr const char* HASHTABLE_KEY = "brushvale_level_end";

    void FillHashTable(Table& table) override;
    std::string HashtableKey() const override { return HASHTABLE_KEY; }
    void ResetValues() override;

    void IncrementTap() { ++m_taps; }
    int32_t Taps() const { return m_taps; }
    void SetPointsEarned(int64_t points) { m_pointsEarned = points; }
    int64_t PointsEarned() const { return m_pointsEarned; }

private:
    int32_t m_taps = 0;
    int64_t m_pointsEarned = 0;
    double m_startTime = 0.0;
};

// The build view's analytics events.
class BrushvaleAnalytics {
public:
    BrushvaleAnalytics() = delete;

    static constexpr const char* BRUSHVALE_START = "bnf_brushvale_paint_start";
    static constexpr const char* BRUSHVALE_END = "bnf_brushvale_paint_end";
    static constexpr const char* BRUSHVALE_COMPLETED = "bnf_brushvale_completed";

    // A build view opened: the packet starts afresh with the points brought in.
    static void PopulateDataPacket();
    static void SendBrushvaleStartAnalytic();
    static void SendBrushvaleEndAnalytic();
    static void SendBasicBrushvaleEvent(const std::string& eventName);
    static void SendBrushvaleCompletedEvent(const std::string& brushvaleId, int brushvaleIndex);
    // A tap in the build view; nothing before the first build view.
    static void IncrementTap();
};
