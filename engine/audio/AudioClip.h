#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// A sound asset. There are no sound files here: a clip is its description
// (name, length, sample rate, channel count), which is all playback needs to
// keep time. Shared by std::shared_ptr; immutable once made.
class AudioClip {
public:
    static constexpr int32_t kDefaultFrequency = 44100;

    // A length below 0 (or not a number) is taken as 0; frequency and channels at least 1.
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds,
                                             int32_t frequency = kDefaultFrequency, int32_t channels = 2);
    // A clip described in the content folder, e.g. "Audio/Clips/Swoosh" holding
    // {"length": 0.5} and optionally "frequency" and "channels". Named after
    // the last path component. Missing or unreadable: error line, null.
    static std::shared_ptr<AudioClip> Load(const std::string& path);

    const std::string& name() const { return m_name; }
    // Seconds.
    float length() const { return m_length; }
    int32_t frequency() const { return m_frequency; }
    int32_t channels() const { return m_channels; }
    int64_t samples() const;

    AudioClip(std::string name, float lengthSeconds, int32_t frequency, int32_t channels);

private:
    std::string m_name;
    float m_length = 0.0f;
    int32_t m_frequency = kDefaultFrequency;
    int32_t m_channels = 2;
};

}  // namespace engine
