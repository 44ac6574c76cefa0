#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/FrameHooks.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> sources;
    return sources;
}
// Expires when the frame hooks drop our handler (Engine::Reset clears them).
std::weak_ptr<int>& HookAlive() {
    static std::weak_ptr<int> alive;
    return alive;
}
std::shared_ptr<AudioOutput>& Output() {
    static std::shared_ptr<AudioOutput> output;
    return output;
}
}  // namespace

void AudioBackend::Register(AudioSource* source) {
    Sources().push_back(source);
    EnsureHooked();
}

void AudioBackend::Unregister(AudioSource* source) { std::erase(Sources(), source); }

void AudioBackend::EnsureHooked() {
    if (!HookAlive().expired()) return;
    auto alive = std::make_shared<int>(0);
    HookAlive() = alive;
    FrameHooks::On(FramePhase::FrameStart).Subscribe([alive] { Advance(); });
    // After the frame's game code and drawing, so a sound asked for this frame starts this frame.
    FrameHooks::On(FramePhase::EndOfFrame).Subscribe([alive] { SyncOutput(); });
}

void AudioBackend::SetOutput(std::shared_ptr<AudioOutput> output) {
    if (Output() && Output() != output) Output()->Sync({});
    Output() = std::move(output);
    if (Output()) EnsureHooked();
}

bool AudioBackend::HasOutput() { return Output() != nullptr; }

uint64_t AudioBackend::NextVoiceId() {
    static uint64_t next = 0;
    return ++next;
}

void AudioBackend::SyncOutput() {
    if (Output()) Output()->Sync(Voices());
}

std::vector<AudioVoice> AudioBackend::Voices() {
    std::vector<AudioVoice> voices;
    for (const AudioSource* source : Sources()) source->CollectVoices(voices);
    return voices;
}

void AudioBackend::Advance() {
    const double dt = Time::unscaledDeltaTime();
    // Advancing runs no outside code and destroys nothing at once, so the list holds still.
    for (AudioSource* source : Sources()) source->Advance(dt);
}

int32_t AudioBackend::ActiveVoiceCount() {
    int32_t count = 0;
    for (const AudioSource* source : Sources()) count += (source->isPlaying() ? 1 : 0) + source->oneShotCount();
    return count;
}

}  // namespace engine
