#pragma once

#include <cstdint>
#include <string>

#include "core/json/JsonValue.h"

namespace VLAnalytics::Analytics {

// A live snapshot of one part of the game state that events carry along: the
// packet adds its own sub-table, under its key, to the table an event sends.
// Packets are made and kept by AnalyticsDataPacketManager, which resets each
// new one once it is whole (a reset from a base constructor would not reach
// the subclass).
class AnalyticsDataPacketBase {
public:
    using Table = ZUDiru::Utils::JsonTable;

    virtual ~AnalyticsDataPacketBase();

    // Adds the sub-table under HashtableKey().
    virtual void FillHashTable(Table& table) = 0;
    virtual std::string HashtableKey() const = 0;
    virtual void ResetValues() = 0;

    // The nearest integer, halves to even (2.5 -> 2, 3.5 -> 4), clamped to
    // the 32-bit range; 0 for NaN.
    static int32_t RoundHalfToEven(double value);
    // Whole seconds, rounded as above.
    static int32_t WholeSeconds(double seconds) { return RoundHalfToEven(seconds); }
    // Whole seconds of scaled game time since the start time (engine time).
    static int32_t SecondsSince(double startTime);
    // The scaled game time now, as packets record their start (double: a
    // float clock drifts off the half seconds that decide the rounding).
    static double Now();

protected:
    AnalyticsDataPacketBase() = default;
};

}  // namespace VLAnalytics::Analytics
