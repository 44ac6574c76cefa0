/*
 * Gives data packets a shared clock and rounding rule: a packet records Now() as its start, and
 * SecondsSince turns the difference into whole seconds.
 */
#include "core/analytics/AnalyticsDataPacketBase.h"

#include <cmath>
#include <limits>

#include "core/utils/TextFormat.h"
#include "engine/time/Time.h"

namespace VLAnalytics::Analytics {

AnalyticsDataPacketBase::~AnalyticsDataPacketBase() = default;

int32_t AnalyticsDataPacketBase::RoundHalfToEven(double value) {
    // NaN fails both range comparisons below and would reach the integer cast, which is undefined
    // for it.
    if (std::isnan(value)) return 0;
    const double rounded = ZUDiru::Utils::TextFormat::RoundHalfEven(value);
    // Clamped before the cast, since casting an out-of-range double is undefined; 3e9 becomes
    // 2147483647.
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

// A start of 10.0 read at 12.5 gives 2.5, which rounds to 2.
int32_t AnalyticsDataPacketBase::SecondsSince(double startTime) { return WholeSeconds(Now() - startTime); }

double AnalyticsDataPacketBase::Now() { return engine::Time::timeAsDouble(); }

}  // namespace VLAnalytics::Analytics
