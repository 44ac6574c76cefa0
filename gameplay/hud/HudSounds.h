#pragma once

#include "presentation/audio/AudioManager.h"
#include "presentation/audio/AudioSoundList.h"

// Plays the game's named clips; nothing without audio or a sound list.
class HudSounds {
public:
    HudSounds() = delete;

    using Clip = VLAudio::AudioClipReference VLAudio::AudioSoundList::*;

    static void PlayOneShot(Clip clip, int32_t channel = VLAudio::AudioManager::CHANNEL_SFX);
    static void PlayMusic(Clip clip);
};
