#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/utils/BaseBehaviour.h"
#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"

namespace engine {
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace VLAudio {

struct AudioClipReference;

// One channel of the audio manager: the only component on its own object,
// with an audio source that outputs to one mixer group. A play's end callback
// runs when that play's clip length has passed; a play that replaces it
// (forced) cancels it. The channel runs one volume fade at a time: a new fade,
// an immediate volume change or an immediate pause or resume replaces it. A
// volume change that replaces a pause's fade-out pauses the source at once
// first, so a paused channel never keeps playing.
class AudioChannel : public ZUDiru::Utils::BaseBehaviour {
public:
    using Callback = std::function<void()>;

    AudioChannel() = default;

    // Adds the audio source and routes it to the group.
    void Init(std::shared_ptr<engine::AudioMixerGroup> mixerGroup);

    // Nothing happens while the source plays, unless force is set.
    // The source plays at the base volume x the reference's volume. A reference without a clip is ignored.
    void Play(const AudioClipReference& clipRef, uint64_t delay, bool force, bool looping, Callback callback,
              float pitch);
    // Over whatever the source plays, at the reference's volume x volume; then the source takes the pitch.
    void PlayOneShot(const AudioClipReference& clipRef, float volume, float pitch);
    void Stop();
    void SetLooping(bool looping);
    // A time of 0 pauses at once; otherwise the volume fades to 0 over time and then the source pauses.
    void Pause(float time);
    // A time of 0 resumes at once; otherwise the source resumes and fades to the base volume over time.
    void Unpause(float time);
    bool GetChannelPaused() const { return m_channelPaused; }
    // Sets the source's volume at once (time 0 or less) or over time seconds of scaled time.
    // During a pause's fade-out the source pauses at once first.
    void SetVolumeInTime(float volume, float time);

    // The base volume affects the next play only.
    void SetVolume(float volume) { m_baseVolume = volume; }
    float GetVolume() const { return m_baseVolume; }

    engine::Handle<engine::AudioSource> GetAudioSource() const { return m_audioSource; }
    std::shared_ptr<engine::AudioMixerGroup> GetAudioMixerGroup() const { return m_audioMixerGroup; }

private:
    static engine::Task WaitForEnd(engine::Handle<AudioChannel> channel, float length, Callback callback);
    static engine::Task PauseFade(engine::Handle<AudioChannel> channel, float target, float time);
    static engine::Task VolumeFade(engine::Handle<AudioChannel> channel, float target, float time);
    void StopFade();
    void StartFade(engine::Task fade);
    static void RunCallback(const Callback& callback);

    float m_baseVolume = 1.0f;
    engine::Handle<engine::AudioSource> m_audioSource;
    std::shared_ptr<engine::AudioMixerGroup> m_audioMixerGroup;
    // The latest play's end callback, until its wait has run it.
    Callback m_callback;
    engine::Coroutine m_endWait;
    bool m_channelPaused = false;
    // The running fade, if any, and whether it is a pause's fade-out.
    engine::Coroutine m_pauseFn;
    bool m_fadeEndsPaused = false;
};

}  // namespace VLAudio
