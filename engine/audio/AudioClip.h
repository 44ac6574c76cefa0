#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/ClipSynth.h"

namespace engine {

// A sound asset. There are no sound files here: a clip is its description
// (name, length, sample rate, channel count), which is all playback needs to
// keep time, and, when the description carries a recipe, the sound itself,
// synthesised the first time an audio device asks for it (headless runs never
// do). Shared by std::shared_ptr; immutable once made.
class AudioClip {
public:
    static constexpr int32_t kDefaultFrequency = 44100;

    // A length below 0 (or not a number) is taken as 0; frequency and channels at least 1.
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds,
                                             int32_t frequency = kDefaultFrequency, int32_t channels = 2);
    // A clip that sounds as the recipe says: stereo, its length the recipe's.
    static std::shared_ptr<AudioClip> Create(std::string name, ClipRecipe recipe,
                                             int32_t frequency = kDefaultFrequency);
    // A clip described in the content folder, e.g. "Audio/Clips/Swoosh" holding
    // {"length": 0.5} and optionally "frequency", "channels" and a recipe
    // (see ClipRecipe). Named after the last path component. Missing or
    // unreadable (a broken recipe too): error line, null.
    static std::shared_ptr<AudioClip> Load(const std::string& path);

    const std::string& name() const { return m_name; }
    // Seconds.
    float length() const { return m_length; }
    int32_t frequency() const { return m_frequency; }
    int32_t channels() const { return m_channels; }
    int64_t samples() const;
    bool hasRecipe() const { return m_recipe != nullptr; }
    const ClipRecipe* recipe() const { return m_recipe.get(); }
    // Interleaved 16-bit stereo at frequency(); null for a clip without a
    // recipe. Synthesised on the first call (main thread), then kept.
    std::shared_ptr<const std::vector<int16_t>> pcm() const;

    AudioClip(std::string name, float lengthSeconds, int32_t frequency, int32_t channels);

private:
    std::string m_name;
    float m_length = 0.0f;
    int32_t m_frequency = kDefaultFrequency;
    int32_t m_channels = 2;
    std::shared_ptr<const ClipRecipe> m_recipe;
    mutable std::shared_ptr<const std::vector<int16_t>> m_pcm;
};

}  // namespace engine
