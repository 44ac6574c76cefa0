/*
 * Drives one audio source through plays, pauses and volume changes, with coroutines for whatever
 * takes time. Play starts a wait that later runs the end callback, and Pause, Unpause and
 * SetVolumeInTime either act at once or start a fade that moves the source's volume frame by
 * frame. The fades share m_pauseFn, so StopFade has to come before a new one starts. The
 * coroutines are static and hold a handle, which lets them notice that the channel has gone.
 */
#include "presentation/audio/AudioChannel.h"

#include <cmath>
#include <exception>
#include <string>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/math/Math.h"
#include "engine/time/Time.h"
#include "presentation/audio/AudioClipReference.h"

namespace VLAudio {

namespace {
using Debugger = ZUDiru::Debugging::Debugger;
constexpr int32_t kAudioChannel = SharedSystems::Systems::AUDIO;
}  // namespace

// A repeated call keeps the existing source and just routes it to the new group.
void AudioChannel::Init(std::shared_ptr<engine::AudioMixerGroup> mixerGroup) {
    m_audioMixerGroup = std::move(mixerGroup);
    if (!m_audioSource) m_audioSource = gameObject()->AddComponent<engine::AudioSource>();
    if (m_audioSource) m_audioSource->SetOutputAudioMixerGroup(m_audioMixerGroup);
}

void AudioChannel::Play(const AudioClipReference& clipRef, uint64_t delay, bool force, bool looping,
                        Callback callback, float pitch) {
    engine::AudioSource* source = m_audioSource.get();
    const std::shared_ptr<engine::AudioClip>& clip = clipRef.audioClip;
    if (!source || !clip) return;
    // A refused play returns before anything is touched, so the running sound keeps its own
    // callback and the new one is dropped without being called.
    if (source->isPlaying() && !force) return;
    // The play being replaced ends here: its wait must not run the new callback, nor its own.
    StopCoroutine(m_endWait);
    source->SetClip(clip);
    source->SetPitch(pitch);
    // With a base volume of 0.8 and a clip reference volume of 0.5 the source plays at 0.4.
    source->SetVolume(m_baseVolume * clipRef.volume);
    source->SetLoop(looping);
    m_callback = std::move(callback);
    // The wait receives its own copy of the callback, so it doesn't depend on m_callback still
    // being set when it ends.
    m_endWait = StartCoroutine(WaitForEnd(engine::Handle<AudioChannel>(this), clip->length(), m_callback));
    source->Play(delay);
}

void AudioChannel::PlayOneShot(const AudioClipReference& clipRef, float volume, float pitch) {
    engine::AudioSource* source = m_audioSource.get();
    if (!source || !clipRef.audioClip) return;
    source->PlayOneShot(clipRef.audioClip, clipRef.volume * volume);
    source->SetPitch(pitch);
}

void AudioChannel::Stop() {
    if (engine::AudioSource* source = m_audioSource.get()) source->Stop();
}

void AudioChannel::SetLooping(bool looping) {
    if (engine::AudioSource* source = m_audioSource.get()) source->SetLoop(looping);
}

void AudioChannel::Pause(float time) {
    // Recorded before the source is checked, so GetChannelPaused reports the request even on a
    // channel without a source.
    m_channelPaused = true;
    engine::AudioSource* source = m_audioSource.get();
    if (!source) return;
    StopFade();
    // The second test also sends negative and NaN times down the immediate path, which keeps
    // PauseFade from dividing by them.
    if (engine::Mathf::Approximately(time, 0.0f) || !(time > 0.0f)) source->Pause();
    else {
        StartFade(PauseFade(engine::Handle<AudioChannel>(this), 0.0f, time));
        // Set after StopFade, which clears it; SetVolumeInTime reads it to tell a fade-out towards
        // a pause from other fades.
        m_fadeEndsPaused = true;
    }
}

void AudioChannel::Unpause(float time) {
    m_channelPaused = false;
    engine::AudioSource* source = m_audioSource.get();
    if (!source) return;
    StopFade();
    if (engine::Mathf::Approximately(time, 0.0f) || !(time > 0.0f)) source->UnPause();
    else StartFade(PauseFade(engine::Handle<AudioChannel>(this), m_baseVolume, time));
}

void AudioChannel::SetVolumeInTime(float volume, float time) {
    engine::AudioSource* source = m_audioSource.get();
    if (!source) return;
    // A pause always ends paused: a volume change that replaces a running
    // fade-out completes the pause at once, then applies its volume.
    if (m_fadeEndsPaused && m_pauseFn.IsRunning()) source->Pause();
    StopFade();
    if (!(time > 0.0f)) source->SetVolume(volume);
    else StartFade(VolumeFade(engine::Handle<AudioChannel>(this), volume, time));
}

void AudioChannel::StopFade() {
    StopCoroutine(m_pauseFn);
    m_pauseFn = engine::Coroutine();
    m_fadeEndsPaused = false;
}

void AudioChannel::StartFade(engine::Task fade) { m_pauseFn = StartCoroutine(std::move(fade)); }

// Exceptions end here as warnings, so a failing callback doesn't escape into the coroutine that
// called it.
void AudioChannel::RunCallback(const Callback& callback) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        Debugger::Warning(std::string("AudioChannel: an end callback failed: ") + e.what(), kAudioChannel);
    } catch (...) {
        Debugger::Warning("AudioChannel: an end callback failed", kAudioChannel);
    }
}

engine::Task AudioChannel::WaitForEnd(engine::Handle<AudioChannel> channel, float length, Callback callback) {
    co_await engine::WaitForSeconds(length);
    if (!channel) co_return;
    // Cleared before the callback runs, because the callback may start another play here, whose
    // stored callback must not be wiped afterwards.
    channel->m_callback = nullptr;
    RunCallback(callback);
}

engine::Task AudioChannel::PauseFade(engine::Handle<AudioChannel> channel, float target, float time) {
    engine::AudioSource* source = channel ? channel->m_audioSource.get() : nullptr;
    if (!source) co_return;
    const float start = source->volume();
    // Any fade up resumes: a channel paused at once keeps its volume, and a
    // fade that starts at its target would otherwise leave it paused.
    if (target > 0.0f) source->UnPause();
    // The rate is fixed at the start: from 0.8 to 0 over 2 seconds it is 0.4 per second, so a
    // frame of 0.1 seconds lowers the volume by 0.04.
    const float speed = std::fabs(target - start) / time;
    while (true) {
        // Looked up again on each pass, since the channel or its source may have been destroyed
        // while the coroutine was suspended.
        source = channel ? channel->m_audioSource.get() : nullptr;
        if (!source) co_return;
        if (engine::Mathf::Approximately(source->volume(), target)) {
            source->SetVolume(target);
            if (target <= 0.0f) source->Pause();
            co_return;
        }
        source->SetVolume(engine::Mathf::MoveTowards(source->volume(), target, speed * engine::Time::deltaTime()));
        co_await engine::WaitForNextFrame();
    }
}

engine::Task AudioChannel::VolumeFade(engine::Handle<AudioChannel> channel, float target, float time) {
    engine::AudioSource* source = channel ? channel->m_audioSource.get() : nullptr;
    if (!source) co_return;
    const float start = source->volume();
    float timer = 0.0f;
    while (true) {
        source = channel ? channel->m_audioSource.get() : nullptr;
        if (!source) co_return;
        // Time is added before the first write, so the volume already moves on the first pass.
        timer += engine::Time::deltaTime();
        if (timer >= time) {
            source->SetVolume(target);
            co_return;
        }
        // Interpolates from the starting volume by elapsed time: from 0.2 to 1.0 over 2 seconds,
        // 0.5 seconds in gives 0.2 + 0.8 * 0.25 = 0.4.
        source->SetVolume(start + (target - start) * engine::Mathf::Clamp01(timer / time));
        co_await engine::WaitForNextFrame();
    }
}

}  // namespace VLAudio
