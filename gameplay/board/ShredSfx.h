#pragma once

#include <cstdint>

namespace VLAudio {
class AudioSoundList;
struct AudioClipReference;
}  // namespace VLAudio

// One-shot sounds of shredders, robots, keys and locks, from the game's sound
// list (volume 1, pitch 1). Nothing plays without an audio service.
namespace ShredSfx {

using Clip = VLAudio::AudioClipReference VLAudio::AudioSoundList::*;

// Channel 2 is the effects channel; the robot's step plays on 6.
void PlayOneShot(Clip clip, int32_t channel = 2);

}  // namespace ShredSfx
