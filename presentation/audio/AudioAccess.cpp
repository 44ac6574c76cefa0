/*
 * Passes sound requests from game code to one shared AudioManager and keeps no playback state of
 * its own. InitialiseAudioUmbrella wraps the manager in an AudioAccess and hands that to the
 * facade, after which callers reach it through Umbrella::Audio(). The methods then forward
 * straight to the manager, reordering arguments where its parameter order differs, so checks on
 * clips, channels and enabled flags are left to the code behind them.
 */
#include "presentation/audio/AudioAccess.h"

#include <utility>

#include "presentation/audio/AudioChannel.h"
#include "presentation/audio/AudioSoundList.h"

namespace ZUDiru {

Umbrella::AudioAccess::AudioAccess(std::shared_ptr<AudioManager> audioManager)
    : m_audioManager(std::move(audioManager)) {}

// The manager takes the channel second, while this signature has it near the end. Integers and
// bools convert silently, so a swapped argument here would still compile.
void Umbrella::AudioAccess::PlaySFX(const AudioClipReference* clipRef, uint64_t delay, bool force, bool looping,
                                    Callback callback, int32_t channel, float pitch) {
    m_audioManager->Play(clipRef, channel, delay, force, looping, std::move(callback), pitch);
}

// Makes the same manager call as PlaySFX; the two differ in the default channel that the header
// gives them.
void Umbrella::AudioAccess::PlayMusic(const AudioClipReference* clipRef, uint64_t delay, bool force, bool looping,
                                      Callback callback, int32_t channel, float pitch) {
    m_audioManager->Play(clipRef, channel, delay, force, looping, std::move(callback), pitch);
}

void Umbrella::AudioAccess::PlayOneShotSFX(const AudioClipReference* clipRef, float volume, int32_t channel,
                                           float pitch) {
    m_audioManager->PlayOneShot(clipRef, channel, volume, pitch);
}

// An immediate change is the timed one with a duration of 0, so both go through one manager call.
void Umbrella::AudioAccess::SetChannelVolume(int32_t channel, float volume) {
    m_audioManager->SetChannelVolumeInTime(channel, volume, 0.0f);
}

void Umbrella::AudioAccess::SetChannelVolumeInTime(int32_t channel, float volume, float time) {
    m_audioManager->SetChannelVolumeInTime(channel, volume, time);
}

void Umbrella::AudioAccess::Stop(int32_t channel) { m_audioManager->Stop(channel); }

engine::Handle<VLAudio::AudioChannel> Umbrella::AudioAccess::GetChannel(int32_t channel) const {
    return m_audioManager->GetChannel(channel);
}

float Umbrella::AudioAccess::GetTrackLength(const AudioClipReference* clipRef) const {
    return m_audioManager->GetTrackLength(clipRef);
}

float Umbrella::AudioAccess::GetPlaybackTime(int32_t channel) const { return m_audioManager->GetPlaybackTime(channel); }

void Umbrella::AudioAccess::PlaySFXFromLastPlaybackTime(const AudioClipReference* clipRef, int32_t channel,
                                                        uint64_t delay, bool force, bool looping, Callback callback,
                                                        float pitch) {
    m_audioManager->PlaySFXFromLastPlaybackTime(clipRef, channel, delay, force, looping, std::move(callback), pitch);
}

// The return type has to be written with its namespace, because inside the class the plain name
// AudioSoundList means this method.
std::shared_ptr<VLAudio::AudioSoundList> Umbrella::AudioAccess::AudioSoundList() const {
    return m_audioManager->GetAudioSoundList();
}

bool Umbrella::AudioAccess::SFXEnabled() const { return m_audioManager->SFXEnabled(); }
void Umbrella::AudioAccess::SetSFXEnabled(bool enabled) { m_audioManager->SetSFXEnabled(enabled); }
bool Umbrella::AudioAccess::MusicEnabled() const { return m_audioManager->MusicEnabled(); }
void Umbrella::AudioAccess::SetMusicEnabled(bool enabled) { m_audioManager->SetMusicEnabled(enabled); }

}  // namespace ZUDiru

namespace VLAudio {

void InitialiseAudioUmbrella(std::shared_ptr<AudioManager> audioManager) {
    // The forwarding methods dereference the manager unchecked, so a null one must be stopped
    // here, before an access object exists around it.
    if (!audioManager) return;
    ZUDiru::Umbrella::PublishAudioAccess(std::make_shared<ZUDiru::Umbrella::AudioAccess>(std::move(audioManager)));
}

}  // namespace VLAudio
