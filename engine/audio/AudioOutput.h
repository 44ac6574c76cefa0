#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;

// What is sounding now, as the sound device should hear it: one voice per
// playing source and per one-shot. A voice keeps its id for one play; a
// restart, a seek or a new clip gives a new id.
struct AudioVoice {
    uint64_t id = 0;
    std::shared_ptr<AudioClip> clip;
    // Seconds into the clip when the voice is first seen.
    double from = 0.0;
    bool loop = false;
    // The level heard: the source's volume (and a one-shot's scale) times its mixer group's levels.
    float gain = 1.0f;
    bool paused = false;
};

// A real sound device behind the audio sources. The back end hands it the
// full voice list once per frame, after rendering: voices it has not seen
// start, voices missing from the list stop, the others take their gain,
// pause and loop. Main thread.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Sync(const std::vector<AudioVoice>& voices) = 0;
};

}  // namespace engine
