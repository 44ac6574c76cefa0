#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class AudioSource;

// The sound device of the engine. It knows every audio source and, once per
// frame at the frame start, advances their playback by the unscaled frame
// time, keeping the state exactly whether or not anything is heard. With an
// output set (the program's audio device) it also hands the output what
// sounds, once per frame after rendering. Without one (headless runs, tests)
// nothing is heard. It hooks itself into the frame when a source is made or
// played, or an output is set (again after Engine::Reset).
class AudioBackend {
public:
    AudioBackend() = delete;

    // Sounds heard now: playing sources plus the one-shots of every source.
    static int32_t ActiveVoiceCount();
    // What the output is told each frame (also without an output).
    static std::vector<AudioVoice> Voices();
    // Null: headless. The output is kept until replaced; replacing it syncs
    // the old one with nothing first, so it falls silent.
    static void SetOutput(std::shared_ptr<AudioOutput> output);
    static bool HasOutput();

private:
    friend class AudioSource;
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    static void EnsureHooked();
    static void Advance();
    static void SyncOutput();
    static uint64_t NextVoiceId();
};

}  // namespace engine
