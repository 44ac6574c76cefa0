/*
 * Routes play requests to one channel per mixer group and picks the mixer snapshot that matches
 * the current switches. Initialise stores the delegate, subscribes to the events, builds the
 * channels and loads the switches; until then no index is a channel, so plays fall back to the
 * scene origin. Plays test the index with IsChannel and have that fallback, while the other
 * channel operations go through ChannelAt, which warns. Toggles, the end of the splash and the end
 * of an ad all meet in ChooseSnapshot, which reads the switches afresh.
 */
#include "presentation/audio/AudioManager.h"

#include <exception>
#include <string>

#include "core/ads/AdEvents.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/settings/game/Audio.h"
#include "core/facade/CoreAccess.h"
#include "core/utils/CoroutineHelper.h"
#include "core/events/CoreEvents.h"
#include "core/debug/Debugger.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/Umbrella.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "presentation/audio/AudioChannel.h"
#include "presentation/audio/AudioClipReference.h"
#include "presentation/audio/AudioSoundList.h"

namespace VLAudio {

namespace {
using Debugger = ZUDiru::Debugging::Debugger;
using ZUDiru::Umbrella;
using VLAnalytics::Analytics::PlayerInteractionSchema;
constexpr int32_t kAudioChannel = SharedSystems::Systems::AUDIO;

// A play without a channel of its own still ends: its caller waits for this.
engine::Task CallWhenPlayed(float length, AudioManager::Callback callback) {
    // Both parameters are taken by value, so the coroutine frame owns the callback for the whole
    // wait, after the caller has returned.
    co_await engine::WaitForSeconds(length);
    try {
        // An exception from the callback ends here as a warning and does not leave the coroutine.
        callback();
    } catch (const std::exception& e) {
        Debugger::Warning(std::string("Audio play callback failed: ") + e.what(), kAudioChannel);
    } catch (...) {
        Debugger::Warning("Audio play callback failed", kAudioChannel);
    }
}

// An empty callback starts no coroutine. With no CoroutineHelper instance there is nothing to run
// the wait, and the callback is dropped.
void CallbackAfter(float length, AudioManager::Callback callback) {
    if (!callback) return;
    if (ZUDiru::Utils::CoroutineHelper* host = ZUDiru::Utils::CoroutineHelper::Instance())
        host->Run(CallWhenPlayed(length, std::move(callback)));
}

struct RemoteSwitches {
    bool music = true;
    bool sfx = true;
};

// The remote audio settings, read from the current tree each time; both
// allowed while there is no tree or it has no audio section.
RemoteSwitches ReadRemoteSwitches() {
    Umbrella::GameSettingsAccess* settings = Umbrella::GameSettings();
    // The shared pointer keeps this tree alive until both switches have been read from it.
    std::shared_ptr<const VLGameSettings::GameSettings> tree = settings ? settings->GetGameSettings() : nullptr;
    VLGameSettings::Section<VLGameSettings::Audio> audio = tree ? tree->Audio() : nullptr;
    if (!audio) return {};
    return {audio->EnableMusic(), audio->EnableSFX()};
}

void SendToggle(const char* system, bool value) {
    if (Umbrella::AnalyticsAccess* analytics = Umbrella::Analytics())
        analytics->AddEvent(PlayerInteractionSchema(system, PlayerInteractionSchema::InteractionAction::TOGGLED,
                                                    value ? 1 : 0));
}
}  // namespace

AudioManager::AudioManager() = default;

// The handlers capture this, so they must be gone before the object is. The owner pointer matches
// the one given to Subscribe in Initialise; the splash event is included because it may not have
// fired yet.
AudioManager::~AudioManager() {
    VLAds::Ads::AdEvents::AdStartedShow.UnsubscribeOwner(this);
    VLAds::Ads::AdEvents::AdShown.UnsubscribeOwner(this);
    VLAds::Ads::AdEvents::AdFailedShow.UnsubscribeOwner(this);
    ZUDiru::Events::CoreEvents::OnSplashScreenCompleted.UnsubscribeOwner(this);
}

void AudioManager::Initialise(engine::Handle<IDelegate> audioDelegate) {
    // The channels and the subscriptions are made once for the process.
    if (m_initialised) return;
    // Set before the delegate is looked at: a first call with a null handle uses up the one
    // initialisation, and a delegate passed later is ignored.
    m_initialised = true;
    m_delegate = std::move(audioDelegate);
    // The ad events are subscribed even without a delegate, so this handler tests for one;
    // ApplySnapshot ignores the null it then gets. Both ad endings, shown and failed, go back to
    // the snapshot the switches call for.
    VLAds::Ads::AdEvents::AdStartedShow.Subscribe(
        [this] { ApplySnapshot(m_delegate ? m_delegate->GetNoneSnapshot() : nullptr); }, this);
    VLAds::Ads::AdEvents::AdShown.Subscribe([this](const std::string&) { ChooseSnapshot(); }, this);
    VLAds::Ads::AdEvents::AdFailedShow.Subscribe([this] { ChooseSnapshot(); }, this);
    m_splashToken = ZUDiru::Events::CoreEvents::OnSplashScreenCompleted.Subscribe(
        [this](bool) { OnSplashScreenCompleted(); }, this);

    if (!m_delegate) return;
    CreateChannels();
    ReadSwitches();
}

void AudioManager::OnSplashScreenCompleted() {
    // Unsubscribes first, so that only the first splash completion chooses a snapshot from here.
    ZUDiru::Events::CoreEvents::OnSplashScreenCompleted.Unsubscribe(m_splashToken);
    m_splashToken = 0;
    ChooseSnapshot();
}

// The position in m_channels is the channel number callers use, so the order of the mixer's groups
// decides which channel plays what.
void AudioManager::CreateChannels() {
    MixerRef mixer = m_delegate ? m_delegate->GetAudioMixer() : nullptr;
    if (!mixer) return;
    const auto groups = mixer->FindMatchingGroups("");
    for (size_t i = 0; i < groups.size(); ++i) {
        // The index in the name is the group's position: a group "Music" at position 1 gives
        // "Music Channel (1)".
        engine::Handle<engine::GameObject> object =
            engine::GameObject::Create(groups[i]->name() + " Channel (" + std::to_string(i) + ")");
        if (!object) continue;
        // Channels are created once, so their objects have to outlive the scene they were created
        // in.
        engine::Object::DontDestroyOnLoad(object.get());
        engine::Handle<AudioChannel> channel = object->AddComponent<AudioChannel>();
        if (channel) channel->Init(groups[i]);
        // Added even if the component is null, so that the groups after it keep their numbers;
        // IsChannel treats the empty slot as unknown.
        m_channels.push_back(channel);
    }
}

// A switch that was never saved counts as on. Without core access the fields keep their initial
// true.
void AudioManager::ReadSwitches() {
    Umbrella::CoreAccess* core = Umbrella::Core();
    if (!core) return;
    m_musicEnabled = core->GetBool(MUSIC_ENABLED, true);
    m_sfxEnabled = core->GetBool(SFX_ENABLED, true);
}

void AudioManager::SaveSwitches() {
    Umbrella::CoreAccess* core = Umbrella::Core();
    // Without core access a toggle still works, but lasts only as long as this object.
    if (!core) return;
    core->SetBool(MUSIC_ENABLED, m_musicEnabled);
    core->SetBool(SFX_ENABLED, m_sfxEnabled);
    // Written now: a switch the player just turned must survive the process being killed.
    core->SaveBucketData();
}

// The remote setting is read on each call and never written into the player's switch: with the
// switch on and the remote setting off this is false, and it is true again once the remote setting
// allows music. The mix itself follows only at the next ChooseSnapshot.
bool AudioManager::MusicEnabled() const { return m_musicEnabled && ReadRemoteSwitches().music; }

bool AudioManager::SFXEnabled() const { return m_sfxEnabled && ReadRemoteSwitches().sfx; }

void AudioManager::SetMusicEnabled(bool enabled) {
    // The field is set first because both ChooseSnapshot and SaveSwitches read it. Analytics gets
    // the player's own choice, even when the remote setting keeps music off.
    m_musicEnabled = enabled;
    ChooseSnapshot();
    SaveSwitches();
    SendToggle("Audio Music", enabled);
}

void AudioManager::SetSFXEnabled(bool enabled) {
    m_sfxEnabled = enabled;
    ChooseSnapshot();
    SaveSwitches();
    SendToggle("Audio SFX", enabled);
}

std::shared_ptr<AudioSoundList> AudioManager::GetAudioSoundList() const {
    return m_delegate ? m_delegate->GetAudioSoundList() : nullptr;
}

// Works on the combined switches: with both player switches on but effects disabled remotely,
// music is true and sfx false, so the music snapshot is applied.
void AudioManager::ChooseSnapshot() {
    if (!m_delegate) return;
    const bool music = MusicEnabled();
    const bool sfx = SFXEnabled();
    if (music && sfx) ApplySnapshot(m_delegate->GetAllSnapshot());
    else if (music) ApplySnapshot(m_delegate->GetMusicSnapshot());
    else if (sfx) ApplySnapshot(m_delegate->GetSFXSnapshot());
    else ApplySnapshot(m_delegate->GetNoneSnapshot());
}

void AudioManager::ApplySnapshot(const SnapshotRef& snapshot) {
    // A snapshot the delegate does not have leaves the current mix as it is. The transition time
    // of 0 asks for a change without a fade.
    if (snapshot) snapshot->TransitionTo(0.0f);
}

bool AudioManager::IsChannel(int32_t channel) const {
    // The sign is tested before the cast, since -1 as size_t would be a huge index.
    // CHANNEL_ONESHOT is -1 and fails here, which is how it reaches the scene origin.
    return channel >= 0 && channel < ChannelCount() && m_channels[static_cast<size_t>(channel)];
}

// The operation completes the warning's sentence, so it has to be a verb phrase: "stop" gives "no
// channel will stop".
AudioChannel* AudioManager::ChannelAt(int32_t channel, const char* operation) const {
    if (IsChannel(channel)) return m_channels[static_cast<size_t>(channel)].get();
    Debugger::Warning(std::string("Channel index out of range, no channel will ") + operation, kAudioChannel);
    return nullptr;
}

void AudioManager::Play(const AudioClipReference* clipRef, int32_t channel, uint64_t delay, bool force,
                        bool looping, Callback callback, float pitch) {
    if (!clipRef || !clipRef->audioClip) {
        Debugger::Warning("Play: no clip to play", kAudioChannel);
        // A play without a clip still schedules its callback, with a wait of 0, so that a caller
        // waiting for the end can go on.
        CallbackAfter(0.0f, std::move(callback));
        return;
    }
    if (!IsChannel(channel)) {
        PlayClipAtPoint(clipRef, engine::Vector3::zero());
        // Off the channel list, delay, force, looping and pitch have no effect. The callback waits
        // for the plain clip length: 2 seconds for a 2-second clip.
        CallbackAfter(clipRef->audioClip->length(), std::move(callback));
        return;
    }
    m_channels[static_cast<size_t>(channel)]->Play(*clipRef, delay, force, looping, std::move(callback), pitch);
}

void AudioManager::PlayOneShot(const AudioClipReference* clipRef, int32_t channel, float volume, float pitch) {
    // Unlike Play, a null reference is ignored without a warning, as there is no callback to
    // honour.
    if (!clipRef) return;
    if (!IsChannel(channel)) {
        PlayClipAtPoint(clipRef, engine::Vector3::zero());
        return;
    }
    m_channels[static_cast<size_t>(channel)]->PlayOneShot(*clipRef, volume, pitch);
}

void AudioManager::PlayClipAtPoint(const AudioClipReference* clipRef, engine::Vector3 position) {
    (void)position;
    if (!clipRef || !clipRef->audioClip) return;
    // Callers use the channels past the list for effects: they go through the
    // effects group, so the player's sound switch and the ad mute reach them.
    std::shared_ptr<engine::AudioMixerGroup> group;
    // The effects channel is tried first and the master only if that gave no group. In a mixer
    // with a single group, channel 2 does not exist and channel 0 supplies the group; with no
    // channels at all the group stays null.
    for (int32_t channel : {CHANNEL_SFX, CHANNEL_MASTER})
        if (!group && IsChannel(channel)) group = m_channels[static_cast<size_t>(channel)]->GetAudioMixerGroup();
    engine::AudioSource::PlayClipAtPoint(clipRef->audioClip, engine::Vector3::zero(), 1.0f, std::move(group));
}

void AudioManager::Stop(int32_t channel) {
    if (AudioChannel* found = ChannelAt(channel, "stop")) found->Stop();
}

void AudioManager::SetLooping(int32_t channel, bool looping) {
    if (AudioChannel* found = ChannelAt(channel, "change its looping")) found->SetLooping(looping);
}

engine::Handle<engine::AudioSource> AudioManager::GetAudioSourceForChannel(int32_t channel) const {
    AudioChannel* found = ChannelAt(channel, "give its audio source");
    return found ? found->GetAudioSource() : engine::Handle<engine::AudioSource>();
}

engine::Handle<AudioChannel> AudioManager::GetChannel(int32_t channel) const {
    // ChannelAt serves here only as the check and the warning; the caller gets the stored handle,
    // not the raw pointer.
    return ChannelAt(channel, "be given") ? m_channels[static_cast<size_t>(channel)] : engine::Handle<AudioChannel>();
}

void AudioManager::PauseChannel(int32_t channel, float time) {
    if (AudioChannel* found = ChannelAt(channel, "pause")) found->Pause(time);
}

void AudioManager::UnpauseChannel(int32_t channel, float time) {
    if (AudioChannel* found = ChannelAt(channel, "unpause")) found->Unpause(time);
}

float AudioManager::GetPlaybackTime(int32_t channel) const {
    AudioChannel* found = ChannelAt(channel, "give its playback time");
    // A channel may exist without a source, so both are checked before the time is read.
    engine::AudioSource* source = found ? found->GetAudioSource().get() : nullptr;
    return source ? source->time() : 0.0f;
}

void AudioManager::SetChannelVolumeInTime(int32_t channel, float volume, float time) {
    if (AudioChannel* found = ChannelAt(channel, "change its volume")) found->SetVolumeInTime(volume, time);
}

float AudioManager::GetTrackLength(const AudioClipReference* clipRef) const {
    return clipRef && clipRef->audioClip ? clipRef->audioClip->length() : 0.0f;
}

void AudioManager::PlaySFXFromLastPlaybackTime(const AudioClipReference* clipRef, int32_t channel, uint64_t delay,
                                               bool force, bool looping, Callback callback, float pitch) {
    // Off the channel list the play goes to the scene origin and there is nothing to seek.
    if (!IsChannel(channel)) {
        Play(clipRef, channel, delay, force, looping, std::move(callback), pitch);
        return;
    }
    // Read before Play, which may restart the source and lose the position. If the channel was 3.5
    // seconds in, the new play is moved to 3.5 seconds.
    const float playbackTime = GetPlaybackTime(channel);
    Play(clipRef, channel, delay, force, looping, std::move(callback), pitch);
    if (engine::AudioSource* source = m_channels[static_cast<size_t>(channel)]->GetAudioSource().get())
        source->SetTime(playbackTime);
}

}  // namespace VLAudio
