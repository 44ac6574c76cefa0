/*
 * Builds keyframed curves and evaluates them by cubic interpolation. Evaluate searches by
 * bisection and divides by the gap between keys, so it needs times strictly ascending and free of
 * NaN. The constructor and AddKey both keep that rule, and the factory methods go through the
 * constructor.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    // NaN has to go first: it compares false with everything, which breaks the ordering the sort
    // depends on.
    keys.erase(std::remove_if(keys.begin(), keys.end(), [](const Keyframe& k) { return std::isnan(k.time); }),
               keys.end());
    // Stable, so keys with equal times keep their given order and unique then retains the first of
    // them.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& x, const Keyframe& y) { return x.time < y.time; });
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const Keyframe& x, const Keyframe& y) { return x.time == y.time; }),
               keys.end());
    m_keys = std::move(keys);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // Giving both facing tangents the slope of the line reduces the cubic to that line.
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.0f;
    const Keyframe& first = m_keys.front();
    const Keyframe& last = m_keys.back();
    // NaN falls to the first key rather than spreading through the sum below.
    if (!(time > first.time)) return first.value;
    if (time >= last.time) return last.value;

    auto upper = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    // time lies strictly between the first and last key here, so upper has a key on both sides and
    // dt is above zero.
    const Keyframe& k1 = *upper;
    const Keyframe& k0 = *(upper - 1);
    float dt = k1.time - k0.time;
    // Must precede the sum, where an infinite tangent would give infinity or NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    float s = (time - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are per unit of time, so dt scales them to the segment. With flat tangents from 0
    // to 10, s = 0.25 gives h01 = 0.15625 and a value of 1.5625.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int32_t AnimationCurve::AddKey(Keyframe key) {
    if (std::isnan(key.time)) return -1;
    // The first key not earlier than the new one is both the only possible duplicate and the place
    // to insert.
    auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != m_keys.end() && at->time == key.time) return -1;
    at = m_keys.insert(at, key);
    return static_cast<int32_t>(at - m_keys.begin());
}

void AnimationCurve::RemoveKey(int32_t index) {
    if (index < 0 || index >= length()) return;
    m_keys.erase(m_keys.begin() + index);
}

}  // namespace engine
