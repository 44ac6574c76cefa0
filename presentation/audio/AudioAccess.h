/*
 * Declares the interface through which game code plays sounds, sets volumes and reads or switches
 * the effects and music settings. The class is nested in Umbrella, so the facade header has to
 * come first to declare the outer class. Callers get the object from Umbrella::Audio() and test
 * that pointer before use, as AudioAutoButton does.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/facade/Umbrella.h"
#include "engine/scene/Handle.h"
#include "presentation/audio/AudioManager.h"

namespace VLAudio {
// Declarations are enough for the pointers, handles and shared pointers in these signatures; code
// that looks inside a returned object includes its header itself.
class AudioChannel;
class AudioSoundList;
struct AudioClipReference;
}  // namespace VLAudio

// The facade's door to the audio manager; every call is forwarded unchanged.
class ZUDiru::Umbrella::AudioAccess {
public:
    using AudioManager = VLAudio::AudioManager;
    using AudioClipReference = VLAudio::AudioClipReference;
    using Callback = std::function<void()>;

    // The manager must not be null, since no method checks it.
    explicit AudioAccess(std::shared_ptr<AudioManager> audioManager);

    // The channel follows four other defaulted parameters: PlaySFX(ref, 3) sets a delay of 3 and
    // still plays on CHANNEL_SFX.
    void PlaySFX(const AudioClipReference* clipRef, uint64_t delay = 0, bool force = false, bool looping = false,
                 Callback callback = nullptr, int32_t channel = AudioManager::CHANNEL_SFX, float pitch = 1.0f);
    void PlayMusic(const AudioClipReference* clipRef, uint64_t delay = 0, bool force = false, bool looping = false,
                   Callback callback = nullptr, int32_t channel = AudioManager::CHANNEL_MUSIC, float pitch = 1.0f);
    void PlayOneShotSFX(const AudioClipReference* clipRef, float volume = 1.0f,
                        int32_t channel = AudioManager::CHANNEL_SFX, float pitch = 1.0f);
    void SetChannelVolume(int32_t channel, float volume);
    void SetChannelVolumeInTime(int32_t channel, float volume, float time);
    void Stop(int32_t channel);
    engine::Handle<VLAudio::AudioChannel> GetChannel(int32_t channel) const;
    float GetTrackLength(const AudioClipReference* clipRef) const;
    float GetPlaybackTime(int32_t channel) const;
    // Here the channel comes second and has no default, unlike in PlaySFX.
    void PlaySFXFromLastPlaybackTime(const AudioClipReference* clipRef, int32_t channel, uint64_t delay = 0,
                                     bool force = false, bool looping = false, Callback callback = nullptr,
                                     float pitch = 1.0f);

    std::shared_ptr<VLAudio::AudioSoundList> AudioSoundList() const;
    bool SFXEnabled() const;
    void SetSFXEnabled(bool enabled);
    bool MusicEnabled() const;
    void SetMusicEnabled(bool enabled);

private:
    // Shared ownership keeps the manager alive for as long as this object exists.
    std::shared_ptr<AudioManager> m_audioManager;
};

namespace VLAudio {

// Builds the access object around the audio manager and publishes it; the
// first publication wins for the process. A null manager publishes nothing.
void InitialiseAudioUmbrella(std::shared_ptr<AudioManager> audioManager);

}  // namespace VLAudio
