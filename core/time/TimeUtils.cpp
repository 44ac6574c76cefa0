/*
 * Supplies the current time from the device or the network and converts between epoch
 * milliseconds, calendar dates and text. The network getters ask NTPServerTimeManager and return
 * nullopt until it has accepted a reply; the other clock reads go to engine::Time. Dates are
 * worked out in UTC, and a date outside the handled range gives 0 or an empty string, not an
 * error.
 */
#include "core/time/TimeUtils.h"

#include <array>
#include <cstdio>

#include "core/time/NTPServerTimeManager.h"
#include "engine/time/Time.h"

namespace ZUDiru::Utils {

namespace {

using namespace std::chrono;

constexpr std::array<const char*, 12> kMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                                      "July",    "August",   "September", "October", "November", "December"};

// The calendar date of an instant, when it lies in the years 1 to 9999.
bool CivilDate(int64_t milliseconds, year_month_day& date) {
    // Bounds of 0001-01-01 and 10000-01-01 in milliseconds since the epoch.
    constexpr int64_t kFirst = -62135596800000LL;
    constexpr int64_t kEnd = 253402300800000LL;
    // The end bound is exclusive. On false `date` is left unset, so callers must not read it.
    if (milliseconds < kFirst || milliseconds >= kEnd) return false;
    date = year_month_day{floor<days>(sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(milliseconds)))};
    return true;
}

}  // namespace

int64_t TimeUtils::GetEpochTimeMills() { return engine::Time::EpochMilliseconds(); }

std::optional<int64_t> TimeUtils::GetEpochTimeMillsNTP() {
    if (!NTPServerTimeManager::IsTimeInitialized()) return std::nullopt;
    return ConvertDateTimeToEpochTime(NTPServerTimeManager::NTPDate());
}

std::optional<DateTime> TimeUtils::GetDateTimeNTP() {
    if (!NTPServerTimeManager::IsTimeInitialized()) return std::nullopt;
    return NTPServerTimeManager::NTPDate();
}

int64_t TimeUtils::GetEpochTimeSeconds() { return GetEpochTimeMills() / 1000; }

int64_t TimeUtils::GetTimeMills(int32_t year, int32_t month, int32_t day) {
    // Runs before the casts, because std::chrono::month and day store small numbers only and a
    // large value could come out as a valid one.
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || year > 9999) return 0;
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // Catches days the month lacks, such as 30 February.
    if (!date.ok()) return 0;
    const int64_t ms = duration_cast<milliseconds>(sys_days(date).time_since_epoch()).count();
    // 0 stands for bad input and for dates up to 1970-01-01 alike; 1970-01-02 gives 86400000.
    return ms > 0 ? ms : 0;
}

// Truncates towards zero: 330 minutes give 5, -210 give -3.
int32_t TimeUtils::GetUTCOffsetHours() { return engine::Time::UtcOffsetMinutes() / 60; }

DateTime TimeUtils::GetDateTimeFromEpochTime(int64_t milliseconds) {
    return DateTime(std::chrono::milliseconds(milliseconds));
}

std::string TimeUtils::GetDateStringFromEpochTime(int64_t milliseconds) {
    year_month_day date;
    if (!CivilDate(milliseconds, date)) return {};
    return std::to_string(static_cast<unsigned>(date.day())) + " " +
           kMonthNames[static_cast<unsigned>(date.month()) - 1] + " " + std::to_string(static_cast<int>(date.year()));
}

std::string TimeUtils::GetDateStringAsNumberFormatFromEpochTime(int64_t milliseconds) {
    year_month_day date;
    if (!CivilDate(milliseconds, date)) return {};
    // The year keeps its last two digits: 0 ms gives 1.01.70.
    char text[16];
    std::snprintf(text, sizeof(text), "%u.%02u.%02d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()) % 100);
    return text;
}

DayOfWeek TimeUtils::GetDayOfTheWeek(int32_t offset) {
    const auto today = floor<days>(GetDateTimeFromEpochTime(GetEpochTimeMills()));
    const int64_t weekday = std::chrono::weekday(today).c_encoding();  // Sunday 0
    // A true modulo, so offsets of a week or more still give a real day.
    int64_t value = (weekday + static_cast<int64_t>(offset)) % 7;
    // % keeps the sign: Thursday (4) with offset -5 gives -1, and adding 7 makes it 6, Saturday.
    if (value < 0) value += 7;
    return static_cast<DayOfWeek>(value);
}

int64_t TimeUtils::ConvertDateTimeToEpochTime(DateTime date) { return date.time_since_epoch().count(); }

double TimeUtils::MillisecondsToSeconds(int64_t milliseconds) { return static_cast<double>(milliseconds) / 1000.0; }

}  // namespace ZUDiru::Utils
