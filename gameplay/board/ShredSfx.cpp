/*
 * Resolves a pointer to member into the sound list and plays that clip once, doing nothing when
 * the audio service, the clip or the list is null.
 */
#include "gameplay/board/ShredSfx.h"

#include <memory>

#include "presentation/audio/AudioAccess.h"
#include "presentation/audio/AudioSoundList.h"
#include "presentation/vorlen/Vorlen.h"

namespace ShredSfx {

void PlayOneShot(Clip clip, int32_t channel) {
    ZUDiru::Umbrella::AudioAccess* audio = ZUDiru::Umbrella::Audio();
    if (!audio || !clip) return;
    std::shared_ptr<VLAudio::AudioSoundList> sounds = audio->AudioSoundList();
    if (!sounds) return;
    Vorlen::PlayOneShotSFX(&(sounds.get()->*clip), 1.0f, channel, 1.0f);
}

}  // namespace ShredSfx
