#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// One key of an AnimationCurve. Tangents are slopes (value per unit of time);
// an infinite tangent holds the key's value up to the next key (a step).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

// A keyframed curve: cubic Hermite interpolation between neighbouring keys
// (out tangent of the left key, in tangent of the right one), held at the
// first and last key's value outside the key range. No keys: 0 everywhere.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; of keys with the same time the first one stays.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: a smooth start and stop.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;

    // Inserts in time order and returns the key's index; -1 (nothing added)
    // when a key with that time exists or the time is not a number.
    int32_t AddKey(Keyframe key);
    int32_t AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Out-of-range indices are ignored.
    void RemoveKey(int32_t index);

    const std::vector<Keyframe>& keys() const { return m_keys; }
    int32_t length() const { return static_cast<int32_t>(m_keys.size()); }

private:
    std::vector<Keyframe> m_keys;
};

}  // namespace engine
