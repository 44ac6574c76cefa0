/*
 * Builds a ready-made mixer in code and stores it with its snapshots for the audio manager to
 * fetch through its delegate interface.
 */
#include "presentation/audio/AudioInterface.h"

#include "engine/audio/AudioMixer.h"

namespace VLAudio::Interface {

void AudioInterface::SetSnapshots(AudioManager::SnapshotRef all, AudioManager::SnapshotRef none,
                                  AudioManager::SnapshotRef music, AudioManager::SnapshotRef sfx) {
    m_allSnapshot = std::move(all);
    m_noneSnapshot = std::move(none);
    m_musicSnapshot = std::move(music);
    m_sfxSnapshot = std::move(sfx);
}

void AudioInterface::UseStandardMixer() {
    auto mixer = engine::AudioMixer::Create("GameMixer");
    // Music is added before SFX because the manager numbers its channels in the mixer's group
    // order and expects music at 1 and effects at 2.
    auto music = mixer->AddGroup("Music");
    auto sfx = mixer->AddGroup("SFX");
    auto all = mixer->AddSnapshot("All");
    auto none = mixer->AddSnapshot("None");
    none->SetVolume(mixer->masterGroup(), 0.0f);
    auto musicOnly = mixer->AddSnapshot("Music");
    musicOnly->SetVolume(sfx, 0.0f);
    auto sfxOnly = mixer->AddSnapshot("SFX");
    sfxOnly->SetVolume(music, 0.0f);
    SetAudioMixer(mixer);
    SetSnapshots(all, none, musicOnly, sfxOnly);
}

}  // namespace VLAudio::Interface
