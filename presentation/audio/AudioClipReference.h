#pragma once

#include <memory>

namespace engine {
class AudioClip;
}

namespace VLAudio {

// What the game plays: a clip (may be missing) and its volume, which
// multiplies the channel's volume.
struct AudioClipReference {
    std::shared_ptr<engine::AudioClip> audioClip;
    float volume = 1.0f;
};

}  // namespace VLAudio
