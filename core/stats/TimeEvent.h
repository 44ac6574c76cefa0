#pragma once

#include <cstdint>

namespace ZUDiru::Stats {

enum class TimeEventType : int32_t { INTERSTITIAL = 0, REWARD = 1, PAUSE = 2 };

// One ad or pause of the session, in device time (ms since 1970).
struct TimeEvent {
    int64_t startTime = 0;
    int64_t finishTime = 0;
    TimeEventType type = TimeEventType::PAUSE;

    bool operator==(const TimeEvent&) const = default;
};

}  // namespace ZUDiru::Stats
