/*
 * Keeps the playback state of a source by arithmetic alone, with no word back from the sound
 * device. AudioBackend calls Advance at the start of a frame to move positions, delays and
 * one-shots on, and CollectVoices at its end to report what should sound. Voice ids link the two
 * sides: a new id makes the device start afresh, while an unchanged one lets it carry on. Each
 * source registers itself on construction and must unregister on destruction, since the back end
 * holds plain pointers.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Frame times arrive as floats; sums of them miss exact ends by a hair.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

AudioSource::AudioSource() { AudioBackend::Register(this); }

// State, position, one-shots, voice id and the destroy-when-done mark keep their defaults, so a
// copy neither sounds nor destroys its object. It needs its own registration to be advanced.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      m_clip(other.m_clip),
      m_output(other.m_output),
      m_volume(other.m_volume),
      m_pitch(other.m_pitch),
      m_loop(other.m_loop) {
    AudioBackend::Register(this);
}

AudioSource::~AudioSource() { AudioBackend::Unregister(this); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_clip) return;
    // One-shots hold their own clips and go on sounding. A stopped source keeps its position,
    // which may have been set by SetTime.
    if (m_state != State::Stopped) {
        m_state = State::Stopped;
        m_time = 0.0;
        m_delay = 0.0;
        m_voice = 0;
    }
    m_clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) { m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

void AudioSource::SetPitch(float pitch) { m_pitch = std::isfinite(pitch) ? std::clamp(pitch, -3.0f, 3.0f) : 1.0f; }

bool AudioSource::CanPlay(const char* operation) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("AudioSource.") + operation + ": Can not play a disabled audio source");
    return false;
}

void AudioSource::Play(uint64_t delay) {
    if (!CanPlay("Play")) return;
    AudioBackend::EnsureHooked();
    if (!m_clip) {
        m_state = State::Stopped;
        return;
    }
    m_state = State::Playing;
    m_voice = AudioBackend::NextVoiceId();
    // Backward playback counts down from the clip's end.
    m_time = m_pitch < 0.0f ? m_clip->length() : 0.0;
    m_delay = static_cast<double>(delay) / kDelaySampleRate;
}

void AudioSource::PlayDelayed(float seconds) {
    // Half a second becomes 22050 samples, which Play turns back into 0.5 seconds.
    const double samples = std::isfinite(seconds) && seconds > 0.0f ? std::round(seconds * kDelaySampleRate) : 0.0;
    Play(static_cast<uint64_t>(samples));
}

void AudioSource::Stop() {
    m_state = State::Stopped;
    m_voice = 0;
    m_time = 0.0;
    m_delay = 0.0;
    m_oneShots.clear();
}

void AudioSource::Pause() {
    if (m_state == State::Playing) m_state = State::Paused;
}

void AudioSource::UnPause() {
    if (m_state == State::Paused) m_state = State::Playing;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource.PlayOneShot: called without a clip");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    AudioBackend::EnsureHooked();
    // There is no upper limit here; CollectVoices caps the final gain at 1.
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    // The source's volume is fixed into the one-shot now, so a later SetVolume does not alter it.
    // The mixer group's level is still applied each frame.
    m_oneShots.push_back(OneShot{clip, m_volume * scale, clip->length(), AudioBackend::NextVoiceId()});
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume,
                                  std::shared_ptr<AudioMixerGroup> output) {
    if (!clip) return;
    Handle<GameObject> object = GameObject::Create("One shot audio");
    if (!object) return;
    object->transform()->SetPosition(position);
    Handle<AudioSource> source = object->AddComponent<AudioSource>();
    if (!source) return;
    source->SetClip(std::move(clip));
    source->SetVolume(volume);
    source->SetOutputAudioMixerGroup(std::move(output));
    // With this set, Advance destroys the object once the source is stopped and no one-shot is
    // left. Should Play start nothing, the next Advance cleans up just the same.
    source->m_destroyWhenDone = true;
    source->Play();
}

void AudioSource::SetTime(float seconds) {
    if (!m_clip || !std::isfinite(seconds)) return;
    m_time = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(m_clip->length()));
    // The device cannot jump inside a play: it restarts the voice from here.
    if (m_state != State::Stopped) m_voice = AudioBackend::NextVoiceId();
}

float AudioSource::GroupLevel() const {
    if (!m_output) return 1.0f;
    std::shared_ptr<AudioMixer> mixer = m_output->audioMixer();
    return mixer ? mixer->GetEffectiveVolume(*m_output) : 1.0f;
}

float AudioSource::effectiveVolume() const { return m_volume * GroupLevel(); }

void AudioSource::CollectVoices(std::vector<AudioVoice>& voices) const {
    const float level = GroupLevel();
    const bool paused = m_state == State::Paused;
    // A play still waiting out its delay is not heard yet.
    if (m_clip && m_voice != 0 && m_state != State::Stopped && m_delay <= 0.0)
        voices.push_back(AudioVoice{m_voice, m_clip, m_pitch < 0.0f ? 0.0 : m_time, m_loop, m_volume * level, paused});
    for (const OneShot& shot : m_oneShots) {
        // A 2 second clip with 1.5 seconds remaining is 0.5 seconds in. The lower bound keeps the
        // offset from going negative.
        const double into = std::max(0.0, static_cast<double>(shot.clip->length()) - shot.remaining);
        voices.push_back(AudioVoice{shot.voice, shot.clip, into, false, std::min(1.0f, shot.volume * level), paused});
    }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Advance(double dt) {
    // A pause also freezes the one-shots and puts off the destruction of a temporary object.
    if (m_state == State::Paused) return;
    if (m_state == State::Playing) AdvancePlayback(dt);
    // One-shots count down at the pitch's size whatever its sign; at pitch 0 they do not run out.
    const double rate = std::fabs(static_cast<double>(m_pitch));
    for (OneShot& shot : m_oneShots) shot.remaining -= dt * rate;
    std::erase_if(m_oneShots, [](const OneShot& shot) { return shot.remaining <= kTimeTolerance; });
    if (m_destroyWhenDone && m_state == State::Stopped && m_oneShots.empty()) {
        // Cleared first, so destruction is asked for once even if another Advance comes before the
        // object is gone.
        m_destroyWhenDone = false;
        if (GameObject* object = gameObject()) Object::Destroy(object);
    }
}

void AudioSource::AdvancePlayback(double dt) {
    if (!m_clip) {
        m_state = State::Stopped;
        return;
    }
    double step = dt;
    // Time left over after the delay goes into the clip: with 0.010 seconds of delay and a 0.016
    // second frame, playback moves by 0.006, so starts do not drift to frame borders.
    if (m_delay > 0.0) {
        const double used = std::min(m_delay, step);
        m_delay -= used;
        step -= used;
        if (m_delay <= kTimeTolerance) m_delay = 0.0;
        if (step <= 0.0) return;
    }
    const double length = m_clip->length();
    m_time += step * m_pitch;
    const bool ended = m_pitch >= 0.0f ? m_time >= length - kTimeTolerance : m_time <= kTimeTolerance;
    if (!ended) return;
    if (m_loop && length > 0.0) {
        // The overshoot is kept to hold the beat. In a 2 second clip, 2.15 wraps to 0.15; playing
        // backwards, -0.15 stays negative after fmod and becomes 1.85.
        m_time = std::fmod(m_time, length);
        if (m_time < 0.0) m_time += length;
        // A position within the tolerance of either end snaps to the end where playback in this
        // direction begins. Otherwise 1.9999999 of 2 would count as an end again on the next
        // frame.
        if (m_time >= length - kTimeTolerance || m_time <= kTimeTolerance) m_time = m_pitch >= 0.0f ? 0.0 : length;
    } else {
        m_state = State::Stopped;
        m_time = 0.0;
    }
}

}  // namespace engine
