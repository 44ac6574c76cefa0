#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioOutput.h"

struct Mix_Chunk;

namespace app {

// The sound card behind the engine's audio sources, through SDL2_mixer: each
// voice plays on a mixer channel at its gain, paused and stopped as the
// engine says. Clips are synthesised on their first play and kept. Opened
// only by a run that should be heard (the window, or a headless run asked to).
class MixerOutput : public engine::AudioOutput {
public:
    static constexpr int32_t kFrequency = 44100;

    // Opens the default audio device (SDL_AUDIODRIVER chooses the driver);
    // null, with a warning, when there is none.
    static std::shared_ptr<MixerOutput> Open();
    ~MixerOutput() override;
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    void Sync(const std::vector<engine::AudioVoice>& voices) override;

private:
    MixerOutput() = default;
    struct Playing {
        int channel = -1;
        bool paused = false;
        int volume = -1;
        // A voice that started part-way plays its tail first; a looping one then goes round whole.
        Mix_Chunk* tail = nullptr;
        std::shared_ptr<engine::AudioClip> clip;
        bool loop = false;
    };
    struct Sound {
        // Held, so the key's address never comes back as another clip.
        std::shared_ptr<engine::AudioClip> clip;
        std::shared_ptr<const std::vector<int16_t>> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<engine::AudioClip>& clip);
    void Start(const engine::AudioVoice& voice);
    void Halt(uint64_t id, Playing& playing);
    bool Owns(uint64_t id, const Playing& playing) const;

    std::unordered_map<uint64_t, Playing> m_voices;
    std::unordered_map<const engine::AudioClip*, Sound> m_sounds;
    // Which voice each mixer channel was last given to.
    std::vector<uint64_t> m_owner;
    bool m_warnedFull = false;
};

}  // namespace app
