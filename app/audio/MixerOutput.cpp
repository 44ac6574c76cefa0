/*
 * Turns the engine's list of wanted voices into SDL2_mixer playback. Open sets up the device or
 * gives null; Sync then takes the full list, starts ids it has not seen, updates volume and pause
 * on known ones, and halts and forgets ids no longer listed. Samples of a clip are wrapped in one
 * chunk that its voices share. Because the mixer gives a finished channel to the next sound,
 * m_owner records which voice holds each channel, and a voice touches its channel only while it is
 * still the owner.
 */
#include "app/audio/MixerOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "engine/audio/AudioClip.h"
#include "engine/runtime/Log.h"

namespace app {

namespace {
// The most voices heard at once; with all 32 channels busy, the next one is dropped.
constexpr int kChannels = 32;
// About 23 ms at 44.1 kHz: short enough that a tap and its sound feel as one.
constexpr int kBufferFrames = 1024;
// One stereo frame is two 16-bit samples, so 4 bytes.
constexpr size_t kFrameBytes = 2 * sizeof(int16_t);
}  // namespace

std::shared_ptr<MixerOutput> MixerOutput::Open() {
    // The engine owns quitting; SDL must not install its own signal handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "), playing silently");
        return nullptr;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        engine::Log::Warning(std::string("Audio: the sound device did not open (") + Mix_GetError() +
                             "), playing silently");
        // Each failure after the subsystem started undoes what was opened so far, because no
        // object exists yet whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Our clips are made for one format; SDL converts nothing for raw chunks.
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency != kFrequency || format != AUDIO_S16SYS ||
        channels != 2) {
        engine::Log::Warning("Audio: the sound device does not take 44.1 kHz 16-bit stereo, playing silently");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<MixerOutput> output(new MixerOutput());
    // Owner 0 marks a channel that no voice holds.
    output->m_owner.assign(kChannels, 0);
    engine::Log::Message(std::string("Audio: playing through ") + SDL_GetCurrentAudioDriver());
    return output;
}

MixerOutput::~MixerOutput() {
    // Channels stop first, since they read from the chunks and sample buffers released below.
    // Chunks are freed before the device closes; the sample buffers themselves go later, with
    // m_sounds.
    Mix_HaltChannel(-1);
    for (auto& [id, playing] : m_voices)
        if (playing.tail) Mix_FreeChunk(playing.tail);
    for (auto& [clip, sound] : m_sounds)
        if (sound.chunk) Mix_FreeChunk(sound.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerOutput::ChunkFor(const std::shared_ptr<engine::AudioClip>& clip) {
    auto found = m_sounds.find(clip.get());
    // A null chunk is remembered too, so a clip that cannot play is not synthesised again.
    if (found != m_sounds.end()) return found->second.chunk;
    Sound sound;
    sound.clip = clip;
    // A clip of another rate would play at the wrong pitch; it stays silent instead.
    if (clip->frequency() == kFrequency) sound.pcm = clip->pcm();
    // Mix_QuickLoad_RAW does not copy the samples, so sound.pcm must live as long as the chunk.
    // Moving the Sound into the map keeps the vector, and so its data address, in place. The
    // length is in bytes: one second of stereo is 88200 samples, or 176400 bytes.
    if (sound.pcm && !sound.pcm->empty())
        sound.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(sound.pcm->data())),
                                        static_cast<Uint32>(sound.pcm->size() * sizeof(int16_t)));
    return m_sounds.emplace(clip.get(), std::move(sound)).first->second.chunk;
}

// False for a voice that never got a channel (-1) and for one that finished and whose channel was
// then given to another voice.
bool MixerOutput::Owns(uint64_t id, const Playing& playing) const {
    return playing.channel >= 0 && playing.channel < static_cast<int>(m_owner.size()) &&
           m_owner[static_cast<size_t>(playing.channel)] == id;
}

void MixerOutput::Start(const engine::AudioVoice& voice) {
    Playing playing;
    playing.clip = voice.clip;
    playing.loop = voice.loop;
    Mix_Chunk* chunk = voice.clip ? ChunkFor(voice.clip) : nullptr;
    if (chunk) {
        const size_t frames = chunk->alen / kFrameBytes;
        // The start offset in whole frames, negatives counting as 0: 0.5 s is frame 22050, which
        // is byte 88200 of the chunk.
        const auto skip = static_cast<size_t>(std::max(0.0, voice.from) * kFrequency);
        Mix_Chunk* play = chunk;
        if (skip > 0 && skip < frames) {
            // The tail points into the whole chunk's samples without copying them, so freeing it
            // releases only the small chunk header.
            playing.tail = Mix_QuickLoad_RAW(chunk->abuf + skip * kFrameBytes,
                                             static_cast<Uint32>((frames - skip) * kFrameBytes));
            play = playing.tail;
        }
        // -1 repeats endlessly and 0 plays once. A tail plays once even for a looping voice; Sync
        // then switches it to the whole clip.
        const int loops = voice.loop && !playing.tail ? -1 : 0;
        if (play && skip < frames) playing.channel = Mix_PlayChannel(-1, play, loops);
        if (playing.channel >= 0) {
            m_owner[static_cast<size_t>(playing.channel)] = voice.id;
            // Gain 0 to 1 maps to 0 to 128, so 0.5 becomes 64.
            playing.volume = static_cast<int>(std::lround(std::clamp(voice.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
            Mix_Volume(playing.channel, playing.volume);
            if (voice.paused) Mix_Pause(playing.channel);
            playing.paused = voice.paused;
        } else if (play && skip < frames && !m_warnedFull) {
            // Warns once per output, however many sounds are dropped.
            m_warnedFull = true;
            engine::Log::Warning("Audio: every mixer channel is busy, a sound was dropped");
        }
    }
    // Known even when it could not play, so it is not tried again every frame.
    m_voices.emplace(voice.id, playing);
}

void MixerOutput::Halt(uint64_t id, Playing& playing) {
    // The channel is halted only while it is still this voice's; otherwise another voice's sound
    // would be cut off. The tail is freed after the halt, and in either case.
    if (Owns(id, playing)) {
        Mix_HaltChannel(playing.channel);
        m_owner[static_cast<size_t>(playing.channel)] = 0;
    }
    if (playing.tail) Mix_FreeChunk(playing.tail);
    playing.tail = nullptr;
}

void MixerOutput::Sync(const std::vector<engine::AudioVoice>& voices) {
    std::unordered_set<uint64_t> wanted;
    for (const engine::AudioVoice& voice : voices) {
        wanted.insert(voice.id);
        auto found = m_voices.find(voice.id);
        if (found == m_voices.end()) {
            Start(voice);
            continue;
        }
        Playing& playing = found->second;
        // Nothing to update once the voice has lost its channel. The entry stays while the engine
        // lists the id, which keeps a finished sound from starting again.
        if (!Owns(voice.id, playing)) continue;
        const int volume = static_cast<int>(std::lround(std::clamp(voice.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        if (volume != playing.volume) Mix_Volume(playing.channel, volume);
        playing.volume = volume;
        if (voice.paused != playing.paused) {
            if (voice.paused) Mix_Pause(playing.channel);
            else Mix_Resume(playing.channel);
            playing.paused = voice.paused;
        }
        playing.loop = voice.loop;
        // A looping voice that started part-way has played its tail: round and round from the start now.
        if (playing.tail && playing.loop && !Mix_Playing(playing.channel)) {
            Mix_FreeChunk(playing.tail);
            playing.tail = nullptr;
            if (Mix_Chunk* whole = ChunkFor(playing.clip)) {
                Mix_PlayChannel(playing.channel, whole, -1);
                Mix_Volume(playing.channel, playing.volume);
            }
        }
    }
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        Halt(it->first, it->second);
        // erase gives the next iterator, so the loop moves on without touching the removed entry.
        it = m_voices.erase(it);
    }
}

}  // namespace app
