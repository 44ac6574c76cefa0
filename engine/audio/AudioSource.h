#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/scene/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

// Plays a clip on its object. Headless: nothing is heard, but the playback
// state (playing, paused, position, pending delay, one-shots) is kept exactly
// and advances once per frame at the frame start by the unscaled frame time,
// times the pitch (see AudioBackend). A clip that ends (not looping) stops
// the source; a looping one wraps.
// Disabling the source or its object stops it; a disabled source does not play.
class AudioSource : public Behaviour {
public:
    // The reference rate of Play's delay.
    static constexpr double kDelaySampleRate = 44100.0;

    AudioSource();
    // A copy has the original's settings and is stopped.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip() const { return m_clip; }
    // Stops a playing source when the clip changes.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return m_volume; }
    // Clamped to [0, 1].
    void SetVolume(float volume);
    float pitch() const { return m_pitch; }
    // Clamped to [-3, 3]; below 0 plays backwards from the end.
    void SetPitch(float pitch);
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup() const { return m_output; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { m_output = std::move(group); }

    // Starts the clip from its start after delay samples at 44,100 per second
    // (restarts a playing or paused source). No clip: nothing plays.
    void Play(uint64_t delay = 0);
    void PlayDelayed(float seconds);
    // Stops the clip and the one-shots; the position goes back to 0.
    void Stop();
    void Pause();
    void UnPause();
    // Plays the clip once at volume x volumeScale over whatever the source plays.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // A temporary object "One shot audio" at the position plays the clip once
    // and is destroyed after it; it sends its output to the group when given.
    static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume = 1.0f,
                                std::shared_ptr<AudioMixerGroup> output = nullptr);

    // True from Play (also while its delay runs) until the clip ends or is stopped; false while paused.
    bool isPlaying() const { return m_state == State::Playing && m_clip != nullptr; }
    bool isPaused() const { return m_state == State::Paused; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(m_time); }
    // Seeks; clamped to the clip's length. Without a clip nothing changes.
    void SetTime(float seconds);
    // Seconds of Play's delay still to run.
    float delayRemaining() const { return static_cast<float>(m_delay); }
    // One-shots still sounding.
    int32_t oneShotCount() const { return static_cast<int32_t>(m_oneShots.size()); }
    // The clip's volume as heard: the source's volume and the levels of its mixer group.
    float effectiveVolume() const;

protected:
    void OnDisable() override;

private:
    friend class AudioBackend;
    enum class State { Stopped, Playing, Paused };
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volume = 1.0f;
        double remaining = 0.0;
        uint64_t voice = 0;
    };
    void CollectVoices(std::vector<AudioVoice>& voices) const;
    float GroupLevel() const;
    bool CanPlay(const char* operation) const;
    void Advance(double dt);
    void AdvancePlayback(double dt);

    std::shared_ptr<AudioClip> m_clip;
    std::shared_ptr<AudioMixerGroup> m_output;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    bool m_destroyWhenDone = false;
    State m_state = State::Stopped;
    double m_time = 0.0;
    double m_delay = 0.0;
    std::vector<OneShot> m_oneShots;
    // The sound device's id of the current play; renewed by every restart and seek.
    uint64_t m_voice = 0;
};

}  // namespace engine
