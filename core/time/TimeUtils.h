#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace ZUDiru::Utils {

// A UTC instant to the millisecond.
using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

enum class DayOfWeek : int32_t { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// The one place the SDK reads time: the device's wall clock (the engine's, so tests
// can set it) and network time. "Epoch" is 1970-01-01T00:00:00 UTC; millisecond
// results are truncated toward zero.
class TimeUtils {
public:
    TimeUtils() = delete;

    // Device UTC now, in milliseconds since the epoch.
    static int64_t GetEpochTimeMills();
    // No value until the first time-server reply of the run.
    static std::optional<int64_t> GetEpochTimeMillsNTP();
    static std::optional<DateTime> GetDateTimeNTP();
    static int64_t GetEpochTimeSeconds();
    // Midnight (UTC) of the date in milliseconds since the epoch; 0 for dates not
    // after the epoch and for dates that do not exist.
    static int64_t GetTimeMills(int32_t year, int32_t month, int32_t day);
    // Whole hours of the device's UTC offset, truncated toward zero (+5:30 -> 5, -3:30 -> -3).
    static int32_t GetUTCOffsetHours();
    static DateTime GetDateTimeFromEpochTime(int64_t milliseconds);
    // "5 March 2024" (UTC). Empty for instants outside the years 1 to 9999.
    static std::string GetDateStringFromEpochTime(int64_t milliseconds);
    // "5.03.24" (UTC). Empty for instants outside the years 1 to 9999.
    static std::string GetDateStringAsNumberFormatFromEpochTime(int64_t milliseconds);
    // Today's day of week (UTC) moved by `offset` days.
    static DayOfWeek GetDayOfTheWeek(int32_t offset);
    static int64_t ConvertDateTimeToEpochTime(DateTime date);
    static double MillisecondsToSeconds(int64_t milliseconds);
};

}  // namespace ZUDiru::Utils
