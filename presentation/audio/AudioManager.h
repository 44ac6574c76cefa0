#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/Event.h"
#include "engine/scene/Handle.h"
#include "engine/math/Math.h"

namespace engine {
class AudioMixer;
class AudioMixerSnapshot;
class AudioSource;
}  // namespace engine

namespace VLAudio {

class AudioChannel;
class AudioSoundList;
struct AudioClipReference;

// Plays the game's music and sound effects on channels, one per group of the
// game's mixer (in the mixer's order: master, music, sound effects), and mutes
// them through the mixer's snapshots: the player's switches and the remote
// audio settings choose one of four, and a full-screen ad silences everything
// while it shows. One per process; main thread only.
//
// A channel index outside the channel list plays at the scene origin (plays,
// one-shots); every other operation on an unknown channel logs a warning on
// the AUDIO channel and answers its neutral value.
class AudioManager {
public:
    static constexpr int32_t CHANNEL_ONESHOT = -1;
    static constexpr int32_t CHANNEL_MASTER = 0;
    static constexpr int32_t CHANNEL_MUSIC = 1;
    static constexpr int32_t CHANNEL_SFX = 2;

    static constexpr const char* MUSIC_ENABLED = "MUSIC_ENABLED";
    static constexpr const char* SFX_ENABLED = "SFX_ENABLED";

    using Callback = std::function<void()>;
    using MixerRef = std::shared_ptr<engine::AudioMixer>;
    using SnapshotRef = std::shared_ptr<engine::AudioMixerSnapshot>;

    // What the game's assets supply: the mixer, its four snapshots and the sound list.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual MixerRef GetAudioMixer() = 0;
        // Music and effects audible.
        virtual SnapshotRef GetAllSnapshot() = 0;
        // All silent.
        virtual SnapshotRef GetNoneSnapshot() = 0;
        virtual SnapshotRef GetMusicSnapshot() = 0;
        virtual SnapshotRef GetSFXSnapshot() = 0;
        virtual std::shared_ptr<AudioSoundList> GetAudioSoundList() = 0;
    };

    AudioManager();
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Listens to the ads and the splash; with a delegate, creates one channel
    // per mixer group and reads the player's switches from save data. The
    // first snapshot is chosen when the splash completes. Runs once.
    void Initialise(engine::Handle<IDelegate> audioDelegate);

    // The player's switch and the remote setting together.
    bool MusicEnabled() const;
    bool SFXEnabled() const;
    // Stores the player's switch, chooses the snapshot, saves both switches
    // and reports the toggle to analytics (also when nothing changed).
    void SetMusicEnabled(bool enabled);
    void SetSFXEnabled(bool enabled);
    std::shared_ptr<AudioSoundList> GetAudioSoundList() const;

    // Restarts a playing channel only with force. callback runs once this
    // play's clip length (scaled seconds) has passed, unless a later play
    // replaced it. delay is in samples at 44,100 per second.
    void Play(const AudioClipReference* clipRef, int32_t channel, uint64_t delay = 0, bool force = false,
              bool looping = false, Callback callback = nullptr, float pitch = 1.0f);
    // Over whatever the channel plays, at the reference's volume x volume.
    void PlayOneShot(const AudioClipReference* clipRef, int32_t channel, float volume = 1.0f, float pitch = 1.0f);
    // Once, at the scene origin (the position is not used), at full volume,
    // through the effects group (the master group without one).
    void PlayClipAtPoint(const AudioClipReference* clipRef, engine::Vector3 position);
    void Stop(int32_t channel);

    void SetLooping(int32_t channel, bool looping);
    engine::Handle<engine::AudioSource> GetAudioSourceForChannel(int32_t channel) const;
    engine::Handle<AudioChannel> GetChannel(int32_t channel) const;
    void PauseChannel(int32_t channel, float time);
    void UnpauseChannel(int32_t channel, float time);
    // Seconds into the channel's clip; 0 for an unknown channel.
    float GetPlaybackTime(int32_t channel) const;
    // At once for a time of 0 or less; a fade replaces the channel's running fade.
    void SetChannelVolumeInTime(int32_t channel, float volume, float time);
    // The clip's length in seconds; 0 without a clip.
    float GetTrackLength(const AudioClipReference* clipRef) const;
    // Plays and then seeks to where the channel was.
    void PlaySFXFromLastPlaybackTime(const AudioClipReference* clipRef, int32_t channel, uint64_t delay = 0,
                                     bool force = false, bool looping = false, Callback callback = nullptr,
                                     float pitch = 1.0f);

    int32_t ChannelCount() const { return static_cast<int32_t>(m_channels.size()); }

private:
    void CreateChannels();
    void ReadSwitches();
    void SaveSwitches();
    void ChooseSnapshot();
    void ApplySnapshot(const SnapshotRef& snapshot);
    void OnSplashScreenCompleted();
    AudioChannel* ChannelAt(int32_t channel, const char* operation) const;
    bool IsChannel(int32_t channel) const;

    engine::Handle<IDelegate> m_delegate;
    std::vector<engine::Handle<AudioChannel>> m_channels;
    bool m_musicEnabled = true;
    bool m_sfxEnabled = true;
    engine::EventToken m_splashToken = 0;
    bool m_initialised = false;
};

}  // namespace VLAudio
