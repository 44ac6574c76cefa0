/*
 * Plays a clip chosen by a pointer to member, such as the list's gameplayMusic, looked up in the
 * current sound list at each call. When Find returns null, both play methods do nothing.
 */
#include "gameplay/hud/HudSounds.h"

#include <memory>

#include "presentation/audio/AudioAccess.h"
#include "presentation/vorlen/Vorlen.h"

namespace {

const VLAudio::AudioClipReference* Find(HudSounds::Clip clip) {
    ZUDiru::Umbrella::AudioAccess* audio = ZUDiru::Umbrella::Audio();
    if (!audio) return nullptr;
    // The list outlives the call: the audio interface keeps it.
    std::shared_ptr<VLAudio::AudioSoundList> list = audio->AudioSoundList();
    // The result points into the list itself, so it is for immediate use and not for keeping.
    return list ? &((*list).*clip) : nullptr;
}

}  // namespace

void HudSounds::PlayOneShot(Clip clip, int32_t channel) {
    if (const VLAudio::AudioClipReference* ref = Find(clip)) Vorlen::PlayOneShotSFX(ref, 1.0f, channel, 1.0f);
}

void HudSounds::PlayMusic(Clip clip) {
    if (const VLAudio::AudioClipReference* ref = Find(clip))
        Vorlen::PlayMusic(ref, 0, true, true, nullptr, VLAudio::AudioManager::CHANNEL_MUSIC, 1.0f);
}
