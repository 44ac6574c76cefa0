/*
 * Keeps one process-wide xorshift128 state and turns its 32-bit outputs into integers and floats.
 * Each draw advances the state under its mutex, so threads share a single sequence. InitState
 * restarts that sequence; before that, the seed comes from std::random_device.
 */
#include "engine/math/Random.h"

#include <algorithm>
#include <mutex>
#include <random>

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    uint32_t x = 0, y = 0, z = 0, w = 0;
};

// The + 1 keeps the state from being all zero, which xorshift could never leave: seed 0 gives y =
// 1.
void Seed(State& s, uint32_t seed) {
    s.x = seed;
    s.y = s.x * 1812433253u + 1u;
    s.z = s.y * 1812433253u + 1u;
    s.w = s.z * 1812433253u + 1u;
}

// Built on first use and never deleted, so draws from destructors of static objects still find a
// live mutex.
State& S() {
    static State* s = [] {
        auto* init = new State();
        Seed(*init, std::random_device{}());
        return init;
    }();
    return *s;
}

uint32_t Next(State& s) {
    uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

}  // namespace

void Random::InitState(int32_t seed) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Seed(s, static_cast<uint32_t>(seed));
}

uint32_t Random::NextUInt() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    return Next(s);
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    // Widened first, because max - min can reach 2^32 - 1, which overflows int32_t.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Rejection keeps the draw unbiased for spans that do not divide 2^32.
    uint64_t limit = (uint64_t{1} << 32) / span * span;
    State& s = S();
    // Held across all retries; the loop calls Next, since NextUInt would lock the same
    // non-recursive mutex again.
    std::lock_guard<std::mutex> lock(s.mutex);
    uint64_t r;
    // For a span of 10 the limit is 4294967290, so the six highest outputs are drawn again.
    do {
        r = Next(s);
    } while (r >= limit);
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 23 random bits over 2^23 - 1 steps: both 0 and 1 can come out.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float Random::Range(float min, float max) {
    float t = value();
    float r = min * (1.0f - t) + max * t;
    // Rounding in the blend can land just past an end. The bounds are sorted because min may be
    // greater than max.
    return std::clamp(r, std::min(min, max), std::max(min, max));
}

}  // namespace engine
