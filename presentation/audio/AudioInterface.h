#pragma once

#include <memory>
#include <utility>

#include "engine/scene/Behaviour.h"
#include "presentation/audio/AudioManager.h"

namespace VLAudio::Interface {

// Scene component on the start-up object that hands the audio manager the
// game's mixer, its four snapshots and the sound list; each getter answers
// what was set (any may be unset).
class AudioInterface : public engine::Behaviour, public AudioManager::IDelegate {
public:
    AudioInterface() = default;
    AudioInterface(const AudioInterface&) = default;

    AudioManager::MixerRef GetAudioMixer() override { return m_audioMixer; }
    AudioManager::SnapshotRef GetAllSnapshot() override { return m_allSnapshot; }
    AudioManager::SnapshotRef GetNoneSnapshot() override { return m_noneSnapshot; }
    AudioManager::SnapshotRef GetMusicSnapshot() override { return m_musicSnapshot; }
    AudioManager::SnapshotRef GetSFXSnapshot() override { return m_sfxSnapshot; }
    std::shared_ptr<AudioSoundList> GetAudioSoundList() override { return m_audioSoundList; }

    // Scene set-up.
    void SetAudioMixer(AudioManager::MixerRef mixer) { m_audioMixer = std::move(mixer); }
    void SetSnapshots(AudioManager::SnapshotRef all, AudioManager::SnapshotRef none, AudioManager::SnapshotRef music,
                      AudioManager::SnapshotRef sfx);
    void SetAudioSoundList(std::shared_ptr<AudioSoundList> soundList) { m_audioSoundList = std::move(soundList); }

    // The game's usual mix: groups "Music" and "SFX" under "Master", and the
    // snapshots "All", "None" (master silent), "Music" (effects silent) and
    // "SFX" (music silent), "All" first. For scenes that have no mixer asset.
    void UseStandardMixer();

private:
    AudioManager::MixerRef m_audioMixer;
    AudioManager::SnapshotRef m_allSnapshot;
    AudioManager::SnapshotRef m_noneSnapshot;
    AudioManager::SnapshotRef m_musicSnapshot;
    AudioManager::SnapshotRef m_sfxSnapshot;
    std::shared_ptr<AudioSoundList> m_audioSoundList;
};

}  // namespace VLAudio::Interface
