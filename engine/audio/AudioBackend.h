#pragma once

#include <cstdint>

namespace engine {

class AudioSource;

// The headless sound device. It knows every audio source and, once per frame
// at the frame start, advances their playback by the unscaled frame time.
// It hooks itself into the frame when a source is made or played (again
// after Engine::Reset). Nothing is heard, in tests and in the window alike.
class AudioBackend {
public:
    AudioBackend() = delete;

    // Sounds heard now: playing sources plus the one-shots of every source.
    static int32_t ActiveVoiceCount();

private:
    friend class AudioSource;
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    static void EnsureHooked();
    static void Advance();
};

}  // namespace engine
