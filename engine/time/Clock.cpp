/*
 * Supplies monotonic and wall-clock time, either from the system or from a clock moved by hand.
 * The manual clock keeps two running counts under one mutex: stepping moves both together, while
 * each setter changes only one of them. Its wall time is an epoch base plus the seconds gathered
 * since that base was set.
 */
#include "engine/time/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

double SystemClock::NowSeconds() const {
    using namespace std::chrono;
    // The starting point of steady_clock is unspecified, so only differences between readings mean
    // anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemWallClock::EpochMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t SystemWallClock::UtcOffsetMinutes() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC with daylight saving included: 19800 gives 330 minutes.
    return static_cast<int32_t>(local.tm_gmtoff / 60);
}

ManualClock::ManualClock(double startSeconds, int64_t epochMilliseconds)
    : m_seconds(startSeconds), m_wallSeconds(0.0), m_epochBase(epochMilliseconds) {}

double ManualClock::NowSeconds() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_seconds;
}

int64_t ManualClock::EpochMilliseconds() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Rounded to the nearest millisecond so sums of frame times do not lose one.
    return m_epochBase + static_cast<int64_t>(std::llround(m_wallSeconds * 1000.0));
}

int32_t ManualClock::UtcOffsetMinutes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_utcOffset;
}

void ManualClock::OnFrameStep(double dt) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!m_auto || !(dt > 0.0)) return;
    m_seconds += dt;
    m_wallSeconds += dt;
}

void ManualClock::Advance(double seconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!(seconds > 0.0)) return;
    m_seconds += seconds;
    m_wallSeconds += seconds;
}

void ManualClock::SetNowSeconds(double seconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // May move time backwards; the wall clock stays where it is.
    m_seconds = seconds;
}

void ManualClock::SetEpochMilliseconds(int64_t epochMilliseconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_epochBase = epochMilliseconds;
    // Seconds gathered on the old base would otherwise be added to the new one: after 90 s of
    // steps the clock would read 90000 ms ahead.
    m_wallSeconds = 0.0;
}

void ManualClock::SetUtcOffsetMinutes(int32_t minutes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_utcOffset = minutes;
}

void ManualClock::SetAutoAdvance(bool autoAdvance) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_auto = autoAdvance;
}

bool ManualClock::autoAdvance() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_auto;
}

}  // namespace engine
