/*
 * Runs the audio manager against a real mixer plug-in, save data, remote settings and analytics,
 * with time moved by hand. The fixture starts the services and leaves the manager to Make, so a
 * test can change saved or remote values before the manager reads them. Tests then act through the
 * manager, the facade or the core and ad events, step the engine, and read the result from the
 * channels' audio sources, the mixer's snapshot, the log lines or the reported toggles.
 * StopServices followed by StartServices stands for a restart: the preference store and the
 * recorded toggles belong to the fixture and survive it.
 */
#include <gtest/gtest.h>

#include "tests/core/settings/FixedGameSettings.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ads/AdEvents.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/analytics/AnalyticsCommonParameters.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/settings/game/Audio.h"
#include "core/analytics/BaseProvider.h"
#include "core/analytics/schemas/BaseSchema.h"
#include "core/facade/CoreAccess.h"
#include "core/events/CoreEvents.h"
#include "core/debug/Debugger.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsInterface.h"
#include "core/settings/GameSettingsManager.h"
#include "core/settings/IGameSettings.h"
#include "core/time/NTPServerTimeManager.h"
#include "core/save/SaveDataManager.h"
#include "core/facade/Umbrella.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/Resources.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "presentation/audio/AudioAccess.h"
#include "presentation/audio/AudioAutoButton.h"
#include "presentation/audio/AudioChannel.h"
#include "presentation/audio/AudioInterface.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/audio/AudioSoundList.h"
#include "tests/platform/files/TempDir.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::Handle;
using VLAds::Ads::AdEvents;
using VLAnalytics::Analytics::AnalyticsManager;
using VLAnalytics::Analytics::BaseProvider;
using VLAnalytics::Analytics::BaseSchema;
using VLAudio::AudioClipReference;
using VLAudio::AudioManager;
using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;
using ZUDiru::Events::CoreEvents;

// One reported player interaction, cut down to the three values the tests compare. The default of
// -1 keeps a missing value apart from 0 for off and 1 for on.
struct Toggle {
    std::string system;
    std::string action;
    int32_t value = -1;
};

// Records interactions in a vector it does not own. The provider is a component held by the
// engine, so the fixture's vector has to outlive it; TearDown resets the engine while the vector
// still exists.
class ToggleProvider : public BaseProvider {
public:
    explicit ToggleProvider(std::vector<Toggle>* sink) : m_sink(sink) {}
    void StartSession() override {}
    void FlushSession() override {}
    void LogEventInternal(BaseSchema& schema) override {
        // Other events are dropped, so the size of the sink counts interactions alone and can be
        // checked exactly.
        if (schema.EventName() != "player_interaction") return;
        const auto table = schema.GetDataHastable();
        Toggle toggle;
        // A missing key leaves the default in place, so a badly formed event shows up as a failed
        // comparison in the test rather than as a crash here.
        if (auto it = table.find("app_action_context"); it != table.end()) toggle.system = it->second.GetString();
        if (auto it = table.find("app_action_type"); it != table.end()) toggle.action = it->second.GetString();
        if (auto it = table.find("app_action_value"); it != table.end()) toggle.value = it->second.ToInt32(-1);
        m_sink->push_back(toggle);
    }

private:
    std::vector<Toggle>* m_sink;
};

using settingstest::FixedSettings;
using settingstest::SettingsPlugin;

// All of this is state of the whole process, which would otherwise leak from one test into the
// next. The preference store goes too, so callers set a new one afterwards and before they start
// the services.
void ResetStatics() {
    engine::Engine::Reset();
    Umbrella::ResetForTests();
    AdEvents::ResetForTests();
    CoreEvents::ResetForTests();
    AnalyticsManager::ResetForTests();
    VLAnalytics::Analytics::AnalyticsCommonParameters::ResetForTests();
    ZUDiru::Utils::NTPServerTimeManager::ResetForTests();
    Debugger::ResetForTests();
    platform::Prefs::Reset();
}

// One run of the program with the services the audio manager talks to:
// save data, remote settings and analytics on the facade, and the game's
// standard mixer on an audio plug-in.
class AudioTest : public ::testing::Test {
protected:
    // The order matters: statics are cleared first, the store is in place before the save data
    // manager is built, and the plug-in has its mixer and sound list before a manager is made from
    // it.
    void SetUp() override {
        ResetStatics();
        store = std::make_shared<platform::MemoryPreferenceStore>();
        platform::Prefs::SetStore(store);
        Debugger::Init();
        // The log is collected from here on, so lines also holds what the services write while
        // they start. Tests that look for one warning clear it first.
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        settingsSource = std::make_shared<FixedSettings>();
        plugin = engine::GameObject::Create("Bootstrap")->AddComponent<VLAudio::Interface::AudioInterface>();
        plugin->UseStandardMixer();
        sounds = std::make_shared<VLAudio::AudioSoundList>();
        sounds->AutoButton.audioClip = AudioClip::Create("tap", 0.25f);
        plugin->SetAudioSoundList(sounds);
        StartServices();
    }
    // The services go before the statics are cleared, so they are destroyed while the engine and
    // its objects still exist.
    void TearDown() override {
        StopServices();
        ResetStatics();
    }

    // Can be called again after StopServices. It makes no audio manager; that is left to Make,
    // once the test has prepared its settings.
    void StartServices() {
        saveData = std::make_unique<ZUDiru::SaveData::SaveDataManager>();
        saveData->Initialise(nullptr, {});
        Umbrella::InitialiseCoreUmbrella(nullptr, saveData.get(), nullptr, nullptr, {}, nullptr, nullptr, nullptr,
                                         {}, nullptr, {});
        settings = std::make_unique<VLGameSettings::GameSettingsManager>();
        settings->Initialise(engine::GameObject::Create("Settings")->AddComponent<SettingsPlugin>(settingsSource));
        Umbrella::InitialiseGameSettingsUmbrella(settings.get());
        analytics = std::make_unique<AnalyticsManager>();
        // The provider writes through a pointer to the fixture's toggles, so after a restart new
        // events are added behind those of the run before.
        analytics->RegisterProvider(
            Handle<BaseProvider>(engine::GameObject::Create("Provider")->AddComponent<ToggleProvider>(&toggles)));
        Umbrella::InitialiseAnalyticsUmbrella(analytics.get());
    }
    // The manager goes first because it uses the others. The facade is cleared next, since it was
    // given plain pointers to the services that are destroyed after it, in the reverse order of
    // their making.
    void StopServices() {
        manager.reset();
        Umbrella::ResetForTests();
        analytics.reset();
        settings.reset();
        saveData.reset();
    }
    // Needs running services. The manager is initialised before it goes on the facade, so access
    // through the facade finds its channels ready. The returned reference is good until
    // StopServices or the next Make; without the plug-in the manager gets an empty delegate.
    AudioManager& Make(bool withPlugin = true) {
        manager = std::make_shared<AudioManager>();
        manager->Initialise(withPlugin ? Handle<AudioManager::IDelegate>(plugin) : Handle<AudioManager::IDelegate>());
        VLAudio::InitialiseAudioUmbrella(manager);
        return *manager;
    }
    // Puts a whole new settings tree in the source instead of changing the old one. Tests call it
    // before Make, so that the new manager starts from these values.
    void SetRemote(bool music, bool sfx) {
        settingsSource->tree = VLGameSettings::MakeSnapshot<VLGameSettings::StoredGameSettings>([&](auto& tree) {
            tree.SetAudio(VLGameSettings::MakeSnapshot<VLGameSettings::StoredAudio>([&](auto& audio) {
                audio.SetEnableMusic(music);
                audio.SetEnableSFX(sfx);
            }));
        });
    }
    // A mixer without a current snapshot gives a readable name, so the comparison fails with a
    // message instead of reading through null.
    std::string Snapshot() const {
        auto current = plugin->GetAudioMixer()->currentSnapshot();
        return current ? current->name() : "<none>";
    }
    // The pointer is null for a channel the manager does not have, and most tests use it
    // unchecked, so pass 0 to 2 with a manager that has its plug-in.
    AudioSource* SourceOf(int32_t channel) const { return manager->GetAudioSourceForChannel(channel).get(); }
    // A quarter of a second is exact in binary, so frame times add up without rounding: four
    // frames are exactly one second, and a clip ends on a known frame.
    static void Frames(int count, double dt = 0.25) {
        for (int i = 0; i < count; ++i) engine::Engine::Step(dt);
    }
    // Searches everything since the last clear, so a line from an earlier step can match unless
    // the test calls lines.clear() first.
    bool Logged(const std::string& fragment) const {
        for (const std::string& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    // The volume belongs to the reference, not to the clip; a channel multiplies it with its own
    // volume when it plays.
    static AudioClipReference Ref(float length, float volume = 1.0f) {
        return AudioClipReference{AudioClip::Create("clip", length), volume};
    }

    // Shared with the preferences, so a test can throw away unsaved writes and see what a killed
    // process would have left behind.
    std::shared_ptr<platform::MemoryPreferenceStore> store;
    std::unique_ptr<ZUDiru::SaveData::SaveDataManager> saveData;
    std::shared_ptr<FixedSettings> settingsSource;
    std::unique_ptr<VLGameSettings::GameSettingsManager> settings;
    std::unique_ptr<AnalyticsManager> analytics;
    // Not cleared by StopServices, so toggles reported before a restart can still be checked after
    // it.
    std::vector<Toggle> toggles;
    Handle<VLAudio::Interface::AudioInterface> plugin;
    std::shared_ptr<VLAudio::AudioSoundList> sounds;
    std::shared_ptr<AudioManager> manager;
    std::vector<std::string> lines;
};

TEST_F(AudioTest, OneChannelPerMixerGroupAndOffListPlaysGoToTheOrigin) {
    AudioManager& audio = Make();
    ASSERT_EQ(audio.ChannelCount(), 3);
    const char* names[] = {"Master Channel (0)", "Music Channel (1)", "SFX Channel (2)"};
    // The groups have to come in the order of the channel numbers, since group i is compared with
    // channel i below.
    const auto groups = plugin->GetAudioMixer()->FindMatchingGroups("");
    for (int32_t i : {AudioManager::CHANNEL_MASTER, AudioManager::CHANNEL_MUSIC, AudioManager::CHANNEL_SFX}) {
        Handle<VLAudio::AudioChannel> channel = audio.GetChannel(i);
        ASSERT_TRUE(channel);
        EXPECT_EQ(channel->gameObject()->name(), names[i]);
        EXPECT_EQ(channel->GetAudioSource()->outputAudioMixerGroup(), groups[static_cast<size_t>(i)]);
        EXPECT_EQ(channel->GetAudioMixerGroup(), groups[static_cast<size_t>(i)]);
    }

    AudioClipReference quiet = Ref(0.5f, 0.25f);
    // 3 is the first number past the list, whose last channel is 2. Both values have to take the
    // same path: a temporary object at the origin in place of a channel's source.
    for (int32_t offList : {AudioManager::CHANNEL_ONESHOT, 3}) {
        audio.Play(&quiet, offList);
        Handle<engine::GameObject> temporary = engine::GameObject::Find("One shot audio");
        ASSERT_TRUE(temporary) << offList;
        EXPECT_EQ(temporary->transform()->position(), engine::Vector3::zero());
        EXPECT_FLOAT_EQ(temporary->GetComponent<AudioSource>()->volume(), 1.0f) << "the reference's volume is not used";
        // Two frames are 0.5 seconds, the whole length of the clip. The temporary object removes
        // itself then, and the handle to it turns false.
        Frames(2);
        EXPECT_FALSE(temporary);
    }
    for (int32_t i = 0; i < 3; ++i) EXPECT_FALSE(SourceOf(i)->isPlaying());

    // An off-list play still tells its caller when it has played.
    int played = 0;
    audio.Play(&quiet, AudioManager::CHANNEL_ONESHOT, 0, false, false, [&] { ++played; });
    // After 0.25 of the 0.5 seconds the caller must not have been told yet. Two more frames bring
    // the clock to 0.75, past the end, and the count must be exactly 1.
    Frames(1);
    EXPECT_EQ(played, 0);
    Frames(2);
    EXPECT_EQ(played, 1);

    // Missing references and clips play nothing; a waiting caller still gets its answer.
    audio.Play(nullptr, 1, 0, false, false, [&] { ++played; });
    // There is no length to wait for, so the answer has to come within one frame and takes the
    // count from 1 to 2.
    Frames(1);
    EXPECT_EQ(played, 2);
    AudioClipReference empty;
    // Three ways of having nothing to play: no reference, a reference without a clip, and the same
    // as a one-shot. None may start a source or add to its one-shot count.
    audio.Play(nullptr, 1);
    audio.Play(&empty, 1);
    audio.PlayOneShot(&empty, 2);
    EXPECT_FALSE(SourceOf(1)->isPlaying());
    EXPECT_EQ(SourceOf(2)->oneShotCount(), 0);
}

// The board plays some effects on channels past the list (4 to 8): they must
// still fall silent with the player's sound switch and during an ad.
TEST_F(AudioTest, OffListPlaysGoThroughTheEffectsGroupSoTheSoundSwitchReachesThem) {
    AudioManager& audio = Make();
    // The manager first applies a snapshot when the splash completes, and the volumes below depend
    // on the snapshot.
    CoreEvents::SendOnSplashScreenCompleted(true);
    AudioClipReference clip = Ref(1.0f);
    audio.PlayOneShot(&clip, 4);
    Handle<engine::GameObject> temporary = engine::GameObject::Find("One shot audio");
    ASSERT_TRUE(temporary);
    AudioSource* source = temporary->GetComponent<AudioSource>().get();
    // Sharing the mixer group of the effects channel is what makes the switch and the ads reach a
    // source that is on no channel.
    EXPECT_EQ(source->outputAudioMixerGroup(), audio.GetChannel(AudioManager::CHANNEL_SFX)->GetAudioMixerGroup());
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 1.0f);
    audio.SetSFXEnabled(false);
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.0f);
    // Effects are switched on again before the ad, so that the silence checked next can only come
    // from the ad.
    audio.SetSFXEnabled(true);
    AdEvents::SendAdStartedShowEvent();
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.0f);
}

TEST_F(AudioTest, PlaysStopsLoopsAndDelaysOnTheSteppedClock) {
    AudioManager& audio = Make();
    Umbrella::AudioAccess& access = *Umbrella::Audio();
    AudioClipReference music = Ref(1.0f, 0.5f);
    int ended = 0;
    // The source's volume is the channel's volume times the reference's: 0.8 * 0.5 = 0.4, checked
    // after the play.
    audio.GetChannel(1)->SetVolume(0.8f);
    access.PlayMusic(&music, 0, false, false, [&ended] { ++ended; }, AudioManager::CHANNEL_MUSIC, 1.0f);
    EXPECT_TRUE(SourceOf(1)->isPlaying());
    EXPECT_FLOAT_EQ(SourceOf(1)->volume(), 0.4f);
    // Three frames bring the 1 second clip to 0.75, with the callback still waiting. The fourth
    // frame reaches the end, stops the source and calls back.
    Frames(3);
    EXPECT_FLOAT_EQ(access.GetPlaybackTime(1), 0.75f);
    EXPECT_EQ(ended, 0);
    Frames(1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(SourceOf(1)->isPlaying());
    // Two more seconds pass to show that the callback is dropped once it has fired.
    Frames(8);
    EXPECT_EQ(ended, 1);

    access.PlayMusic(&music, 0, false, true);
    // Six frames are 1.5 seconds, so the looping clip has gone round once and stands at 0.5.
    Frames(6);
    EXPECT_TRUE(SourceOf(1)->isPlaying());
    EXPECT_FLOAT_EQ(access.GetPlaybackTime(1), 0.5f);
    // Switching the loop off does not stop the clip at once: it plays the remaining 0.5 seconds,
    // two frames, and ends there.
    audio.SetLooping(1, false);
    Frames(2);
    EXPECT_FALSE(SourceOf(1)->isPlaying());

    access.PlaySFX(&music, 22050);  // half a second at 44,100 per second
    // The two frames use up the delay exactly, so the source counts as playing but stands at 0.
    // The next frame is the first that moves it, to 0.25.
    Frames(2);
    EXPECT_TRUE(SourceOf(2)->isPlaying());
    EXPECT_FLOAT_EQ(access.GetPlaybackTime(2), 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(access.GetPlaybackTime(2), 0.25f);
    access.Stop(2);
    EXPECT_FALSE(SourceOf(2)->isPlaying());

    // Resuming music picks up where the channel was.
    access.PlayMusic(&music);
    Frames(2);
    // The play is forced, which would normally begin the clip anew; here it has to keep the 0.5
    // seconds reached in the two frames before.
    access.PlaySFXFromLastPlaybackTime(&music, 1, 0, true);
    EXPECT_FLOAT_EQ(access.GetPlaybackTime(1), 0.5f);
    EXPECT_FLOAT_EQ(access.GetTrackLength(&music), 1.0f);
    EXPECT_FLOAT_EQ(access.GetTrackLength(nullptr), 0.0f);

    access.PlayOneShotSFX(&music, 0.5f);
    EXPECT_EQ(SourceOf(2)->oneShotCount(), 1);
}

// Covers what happens to the callback when a channel is asked to play while it is still busy: an
// ignored play loses its own, a replaced play loses its own, and the one that is heard to its end
// fires once.
TEST_F(AudioTest, EachPlayFiresOnlyItsOwnCallbackAndAReplacedPlayFiresNothing) {
    AudioManager& audio = Make();
    AudioClipReference first = Ref(1.0f);
    AudioClipReference second = Ref(1.0f);
    std::vector<std::string> fired;
    audio.Play(&first, 2, 0, false, false, [&fired] { fired.push_back("first"); });
    Frames(2);
    // Not forced: the playing clip and its callback stay.
    audio.Play(&second, 2, 0, false, false, [&fired] { fired.push_back("ignored"); });
    EXPECT_EQ(SourceOf(2)->clip(), first.audioClip);
    // Four frames since the first play make up its full second. The refused play has left neither
    // a clip nor a callback behind, so only the first is recorded.
    Frames(2);
    EXPECT_EQ(fired, std::vector<std::string>{"first"});

    // The channel is idle again, so this play starts without being forced.
    audio.Play(&first, 2, 0, false, false, [&fired] { fired.push_back("replaced"); });
    Frames(2);
    audio.Play(&second, 2, 0, true, false, [&fired] { fired.push_back("forced"); });
    EXPECT_EQ(SourceOf(2)->clip(), second.audioClip);
    Frames(2);  // the replaced play's length has passed
    EXPECT_EQ(fired, std::vector<std::string>{"first"});
    // The forced play began half a second into the replaced one, so it ends two frames after the
    // replaced one would have: nothing fires at the earlier time and "forced" fires at the later.
    Frames(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "forced"}));
    Frames(8);
    EXPECT_EQ(fired.size(), 2u);

    // A callback may start the next play at once.
    audio.Play(&first, 2, 0, true, false, [&] {
        fired.push_back("chained");
        audio.Play(&second, 2, 0, true, false, [&fired] { fired.push_back("next"); });
    });
    Frames(8);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "forced", "chained", "next"}));
}

TEST_F(AudioTest, UnknownChannelsLogAndAnswerNeutral) {
    AudioManager& audio = Make();
    // Each entry pairs the end of the expected warning with the call that must cause it. Calls
    // with a result also check its neutral value: an empty handle, null or 0.
    const std::vector<std::pair<std::string, std::function<void(int32_t)>>> operations = {
        {"stop", [&](int32_t c) { audio.Stop(c); }},
        {"change its looping", [&](int32_t c) { audio.SetLooping(c, true); }},
        {"give its audio source", [&](int32_t c) { EXPECT_FALSE(audio.GetAudioSourceForChannel(c)); }},
        {"be given", [&](int32_t c) { EXPECT_FALSE(audio.GetChannel(c)); }},
        {"pause", [&](int32_t c) { audio.PauseChannel(c, 0.5f); }},
        {"unpause", [&](int32_t c) { audio.UnpauseChannel(c, 0.0f); }},
        {"give its playback time", [&](int32_t c) { EXPECT_EQ(audio.GetPlaybackTime(c), 0.0f); }},
        {"change its volume", [&](int32_t c) { audio.SetChannelVolumeInTime(c, 0.5f, 1.0f); }},
    };
    // The first number past the list, one far beyond it and the one-shot number, which names no
    // channel, are all to be refused alike.
    for (int32_t channel : {AudioManager::CHANNEL_ONESHOT, 3, 1000}) {
        for (const auto& [what, operation] : operations) {
            lines.clear();
            operation(channel);
            EXPECT_TRUE(Logged("WARNING AUDIO :: Channel index out of range, no channel will " + what))
                << what << " on " << channel;
        }
    }
    // One second, as long as the longest fade asked for above, so that anything a refused call had
    // started would run now, while the manager still exists.
    Frames(4);

    // Without a plug-in there are no channels: plays go to the origin, the rest stays neutral.
    StopServices();
    StartServices();
    AudioManager& bare = Make(false);
    EXPECT_EQ(bare.ChannelCount(), 0);
    EXPECT_FALSE(bare.GetAudioSoundList());
    AudioClipReference clip = Ref(0.5f);
    // With no channels even the effects channel is off the list, so the play falls back to a
    // temporary object.
    bare.Play(&clip, AudioManager::CHANNEL_SFX);
    EXPECT_TRUE(engine::GameObject::Find("One shot audio"));
    lines.clear();
    bare.Stop(AudioManager::CHANNEL_MUSIC);
    EXPECT_TRUE(Logged("Channel index out of range, no channel will stop"));
}

// Each row is a run of its own. A sound counts as on when both the saved switch and the remote
// setting allow it; the two results then pick the snapshot: both on "All", one on its own name,
// neither "None".
TEST_F(AudioTest, SnapshotFollowsTheSwitchesFromTheSplashOnAndGoesSilentForAds) {
    struct Case {
        const char* name;
        bool savedMusic, savedSfx, remoteMusic, remoteSfx;
        const char* expected;
    };
    const Case cases[] = {
        {"first boot", true, true, true, true, "All"},
        {"music off by the player", false, true, true, true, "SFX"},
        {"effects off by the player", true, false, true, true, "Music"},
        {"both off", false, false, true, true, "None"},
        {"remote music off", true, true, false, true, "SFX"},
        {"remote effects off", true, true, true, false, "Music"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's own run is taken down and rebuilt, because the saved values have to be
        // fresh and in place before the manager of this row is made. Resetting the engine takes
        // the old plug-in with it, so a new one is needed as well.
        StopServices();
        ResetStatics();
        platform::Prefs::SetStore(store = std::make_shared<platform::MemoryPreferenceStore>());
        Debugger::Init();
        plugin = engine::GameObject::Create("Bootstrap")->AddComponent<VLAudio::Interface::AudioInterface>();
        plugin->UseStandardMixer();
        // A starting state the manager must leave alone until the splash completes.
        plugin->GetAudioMixer()->FindSnapshot("None")->TransitionTo(0.0f);
        StartServices();
        SetRemote(c.remoteMusic, c.remoteSfx);
        // The first boot writes nothing, so its row checks that both switches count as on when no
        // value was ever saved.
        if (std::string(c.name) != "first boot") {
            Umbrella::Core()->SetBool(AudioManager::MUSIC_ENABLED, c.savedMusic);
            Umbrella::Core()->SetBool(AudioManager::SFX_ENABLED, c.savedSfx);
        }
        AudioManager& audio = Make();
        EXPECT_EQ(audio.MusicEnabled(), c.savedMusic && c.remoteMusic);
        EXPECT_EQ(audio.SFXEnabled(), c.savedSfx && c.remoteSfx);
        // Still the state set by hand above, so making the manager has not touched the mixer.
        EXPECT_EQ(Snapshot(), "None");
        CoreEvents::SendOnSplashScreenCompleted(true);
        EXPECT_EQ(Snapshot(), c.expected);

        // The start of an ad silences everything. Both ways it can end, shown or failed, have to
        // bring back the snapshot of the switches and not simply "All".
        AdEvents::SendAdStartedShowEvent();
        EXPECT_EQ(Snapshot(), "None");
        AdEvents::SendAdShownEvent("level_end");
        EXPECT_EQ(Snapshot(), c.expected);
        AdEvents::SendAdStartedShowEvent();
        AdEvents::SendAdFailedShowEvent();
        EXPECT_EQ(Snapshot(), c.expected);
        EXPECT_FALSE(plugin->GetAudioMixer()->isTransitioning()) << "snapshots take effect at once";
    }
}

// Follows each switch to three places: the mixer, the saved values and analytics. The restart in
// the middle separates what was really written from what was only remembered.
TEST_F(AudioTest, SwitchesAreSavedAtOnceAndReported) {
    Make();
    CoreEvents::SendOnSplashScreenCompleted(true);
    Umbrella::AudioAccess& access = *Umbrella::Audio();

    access.SetMusicEnabled(false);
    EXPECT_EQ(Snapshot(), "SFX");
    EXPECT_FALSE(access.MusicEnabled());
    access.SetSFXEnabled(false);
    EXPECT_EQ(Snapshot(), "None");
    access.SetMusicEnabled(true);
    EXPECT_EQ(Snapshot(), "Music");
    access.SetMusicEnabled(true);  // unchanged, still reported

    // The process dies without a pause: only what was written survives.
    StopServices();
    // Drops what was set but not yet saved. It comes after StopServices, so an unsaved write
    // during the shutdown would be lost too and could not help the test pass.
    store->DiscardUnsaved();
    StartServices();
    // The fallbacks are the opposite of the expected values, so a key that was not saved makes the
    // check fail.
    EXPECT_TRUE(Umbrella::Core()->GetBool(AudioManager::MUSIC_ENABLED, false));
    EXPECT_FALSE(Umbrella::Core()->GetBool(AudioManager::SFX_ENABLED, true));

    ASSERT_EQ(toggles.size(), 4u);
    // One report for each call, in the order of the calls: off, off, on, and on once more for the
    // call that changed nothing.
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"Audio Music", 0}, {"Audio SFX", 0}, {"Audio Music", 1}, {"Audio Music", 1}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(toggles[i].system, expected[i].first);
        EXPECT_EQ(toggles[i].action, "TOGGLED");
        EXPECT_EQ(toggles[i].value, expected[i].second);
    }

    // The remote setting overrides the player's switch, which stays as saved.
    SetRemote(false, true);
    Make();
    EXPECT_FALSE(Umbrella::Audio()->MusicEnabled());
    EXPECT_FALSE(Umbrella::Audio()->SFXEnabled());
}

TEST_F(AudioTest, ANewFadeReplacesTheRunningOne) {
    AudioManager& audio = Make();
    // Long enough that the clip does not end while the fades below run.
    AudioClipReference music = Ref(30.0f);
    audio.Play(&music, 1);
    Frames(1);
    AudioSource* source = SourceOf(1);

    // Each fade step adds the frame's time first: 0.25 of 1 second at once.
    audio.SetChannelVolumeInTime(1, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(source->volume(), 0.75f);
    Frames(1);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    // This fade starts from 0.5, where the first one stood. Its first step covers 0.25 of 0.5
    // seconds, half the way to 1, which gives 0.75.
    audio.SetChannelVolumeInTime(1, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(source->volume(), 0.75f);
    Frames(4);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f) << "the first fade must not pull the volume back down";

    audio.SetChannelVolumeInTime(1, 0.0f, 1.0f);
    // Setting a volume directly also ends a running fade. Had it gone on, the volume would be 0
    // after the four frames instead of 0.3.
    Umbrella::Audio()->SetChannelVolume(1, 0.3f);
    Frames(4);
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);

    // A fade-out pauses the channel; a fade-in resumes it up to the base volume in the given time.
    audio.SetChannelVolumeInTime(1, 1.0f, 0.0f);
    // The channel is marked as paused right away, while the source plays on until the fade-out
    // reaches 0 and only then pauses.
    audio.PauseChannel(1, 0.5f);
    EXPECT_TRUE(audio.GetChannel(1)->GetChannelPaused());
    Frames(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    const float pausedAt = source->time();
    Frames(2);
    EXPECT_FLOAT_EQ(source->time(), pausedAt);
    audio.UnpauseChannel(1, 0.5f);
    EXPECT_FALSE(audio.GetChannel(1)->GetChannelPaused());
    EXPECT_TRUE(source->isPlaying());
    // The fade-in took its first step inside UnpauseChannel, to 0.5, so a single frame completes
    // the half second.
    Frames(1);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);

    // An immediate resume cancels a fade-out that would pause the source again.
    audio.PauseChannel(1, 0.5f);
    audio.UnpauseChannel(1, 0.0f);
    // A full second, twice the length of the cancelled fade-out, so a pause left over from it
    // would show.
    Frames(4);
    EXPECT_TRUE(source->isPlaying());
    // A negative time acts at once rather than fading the wrong way for ever.
    audio.PauseChannel(1, -1.0f);
    EXPECT_FALSE(source->isPlaying());
}

// Fault: a volume change during a pause's fade-out cancelled the fade, and the
// channel marked paused went on playing.
TEST_F(AudioTest, AVolumeChangeDuringAPauseFadeStillEndsPaused) {
    AudioManager& audio = Make();
    AudioClipReference music = Ref(30.0f);
    audio.Play(&music, 1);
    Frames(1);
    AudioSource* source = SourceOf(1);
    // Changes the volume at once and over time, since both replace the fade-out that was going to
    // pause the source.
    for (float changeTime : {0.0f, 0.5f}) {
        SCOPED_TRACE(changeTime);
        // The second round finds the channel paused at 0.6 from the first, so it is resumed and
        // set back to 1 before the case begins.
        audio.UnpauseChannel(1, 0.0f);
        audio.SetChannelVolumeInTime(1, 1.0f, 0.0f);
        ASSERT_TRUE(source->isPlaying());

        audio.PauseChannel(1, 1.0f);
        Frames(1);
        ASSERT_TRUE(source->isPlaying());
        // The fade-out has not finished, so the source is still playing here. The change has to
        // carry out the pending pause at once and then still bring the volume to 0.6, ready for
        // the resume.
        audio.SetChannelVolumeInTime(1, 0.6f, changeTime);
        EXPECT_TRUE(source->isPaused());
        const float pausedAt = source->time();
        Frames(4);
        EXPECT_TRUE(audio.GetChannel(1)->GetChannelPaused());
        EXPECT_TRUE(source->isPaused());
        EXPECT_FLOAT_EQ(source->time(), pausedAt);
        EXPECT_FLOAT_EQ(source->volume(), 0.6f);
    }

    // A volume change on a playing channel leaves it playing, also after a
    // finished fade-out and a new play on the still-marked channel.
    audio.UnpauseChannel(1, 0.0f);
    audio.SetChannelVolumeInTime(1, 0.2f, 0.0f);
    EXPECT_TRUE(source->isPlaying());
    audio.PauseChannel(1, 0.25f);
    Frames(3);
    EXPECT_TRUE(source->isPaused());
    // The forced play makes the source run while the channel still carries its mark. The volume
    // change after it must not take that mark for a pause that is still to be carried out.
    audio.Play(&music, 1, 0, true);
    audio.SetChannelVolumeInTime(1, 1.0f, 0.0f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, AFadedUnpauseResumesAChannelPausedAtOnce) {
    AudioManager& audio = Make();
    AudioClipReference music = Ref(30.0f);
    audio.Play(&music, 1);
    Frames(1);
    AudioSource* source = SourceOf(1);
    ASSERT_TRUE(source->isPlaying());

    // Paused at once the volume stays at the base volume, so the fade in is at its target from the start.
    audio.PauseChannel(1, 0.0f);
    EXPECT_TRUE(source->isPaused());
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    // The fade goes from 1 to 1 and has no distance to cover, yet it still has to resume the
    // source and clear the mark.
    audio.UnpauseChannel(1, 0.5f);
    Frames(2);
    EXPECT_FALSE(audio.GetChannel(1)->GetChannelPaused());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST_F(AudioTest, AutoButtonTapsForSelectableControlsOnly) {
    Make();
    CoreEvents::SendOnSplashScreenCompleted(true);
    Handle<engine::GameObject> button = engine::GameObject::Create("PlayButton");
    Handle<engine::GameObject> silent = engine::GameObject::Create("Quiet");
    // The tag excludes a single object from the tap sound although it can be selected.
    silent->SetTag(AudioAutoButton::DONT_TRIGGER_TAG);
    Handle<engine::GameObject> label = engine::GameObject::Create("Label");
    Handle<engine::GameObject> selected;
    Handle<AudioAutoButton> tapper = engine::GameObject::Create("AutoButton")->AddComponent<AudioAutoButton>();
    // The first query tells what is selected, the second whether that object is a control; the
    // label stands for an object that is not. Both read local variables, so each row only has to
    // change selected.
    tapper->SetSelectionQueries([&selected] { return selected; },
                                [&label](const engine::GameObject& object) { return &object != label.get(); });
    const struct {
        Handle<engine::GameObject> object;
        bool sfx;
        int taps;
    } cases[] = {{button, true, 1}, {silent, true, 0}, {label, true, 0}, {{}, true, 0}, {button, false, 0}};
    for (const auto& c : cases) {
        selected = c.object;
        Umbrella::Audio()->SetSFXEnabled(c.sfx);
        // Each row begins with the source stopped, so the count belongs to this press.
        SourceOf(2)->Stop();
        engine::Input::FeedPointer(0, engine::PointerAction::Down, 5.0f, 10.0f);
        engine::Engine::Step(0.1);
        EXPECT_EQ(SourceOf(2)->oneShotCount(), c.taps) << (c.object ? c.object->name() : "nothing");
        // Held, not pressed again: no further tap.
        engine::Engine::Step(0.1);
        EXPECT_EQ(SourceOf(2)->oneShotCount(), c.taps);
        engine::Input::FeedPointer(0, engine::PointerAction::Up, 5.0f, 10.0f);
        // Longer than the 0.25 seconds of the tap, so it has ended before the next row. Releasing
        // the pointer first makes the next press a new one.
        engine::Engine::Step(0.5);
    }
}

TEST_F(AudioTest, SoundListReadsItsEntriesFromContent) {
    const TempDir temp;  // its own folder: tests run side by side in separate processes
    const std::filesystem::path& dir = temp.Path();
    std::filesystem::create_directories(dir / "Audio");
    std::ofstream(dir / "Audio/Tap.json") << R"({"length": 0.25})";
    std::ofstream(dir / "Audio/SoundList.json")
        << R"({"AutoButton": {"clip": "Audio/Tap", "volume": 0.5}, "swipe": {"clip": "Audio/Missing"}, "x": 1})";
    // Cut off on purpose, so that parsing fails.
    std::ofstream(dir / "Audio/Broken.json") << "[1, 2";
    engine::Resources::SetContentRoot(dir.string());

    std::shared_ptr<VLAudio::AudioSoundList> list = VLAudio::AudioSoundList::Load("Audio/SoundList");
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->AutoButton.audioClip);
    EXPECT_FLOAT_EQ(list->AutoButton.audioClip->length(), 0.25f);
    EXPECT_FLOAT_EQ(list->AutoButton.volume, 0.5f);
    // A missing clip leaves the entry empty, and a name the file does not mention keeps its
    // defaults, with a volume of 1.
    EXPECT_FALSE(list->swipe.audioClip);
    EXPECT_FALSE(list->globalSwoosh.audioClip);
    EXPECT_FLOAT_EQ(list->globalSwoosh.volume, 1.0f);
    // Find hands out the member itself and not a copy, and null for a name it does not know.
    EXPECT_EQ(list->Find("AutoButton"), &list->AutoButton);
    EXPECT_EQ(list->Find("nothing"), nullptr);
    const auto& entries = VLAudio::AudioSoundList::Entries();
    EXPECT_STREQ(entries.front().first, "globalButtonPositive");
    EXPECT_STREQ(entries.back().first, "MusicMenu");

    // A file that cannot be parsed and one that does not exist end alike: no list and a warning in
    // the log.
    for (const char* bad : {"Audio/Broken", "Audio/Nowhere"}) {
        lines.clear();
        EXPECT_FALSE(VLAudio::AudioSoundList::Load(bad)) << bad;
        EXPECT_TRUE(Logged(std::string("WARNING AUDIO :: AudioSoundList: ")));
    }
}

}  // namespace
