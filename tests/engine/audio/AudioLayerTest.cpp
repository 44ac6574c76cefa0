/*
 * Steps audio sources, clips and mixers through simulated frames and checks their clocks, voice
 * counts and volumes by number. A test builds a source on its own game object, starts it, then
 * calls Frames with a count and a step in seconds; positions, delays, one-shots and snapshot
 * blends advance with those steps. Clip loading is checked against small description files written
 * to a temporary folder. The steps are quarters and halves of a second, which floats hold exactly,
 * so expected times can be worked out by hand.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/engine/runtime/EngineFixture.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "tests/platform/files/TempDir.h"

using namespace engine;
using namespace enginetest;

namespace {

class AudioLayerTest : public EngineTest {
protected:
    // Play is left to the caller, so loop, pitch, volume and group can be set first. The clip is
    // made from a length alone, which is enough for the clock to run.
    Handle<AudioSource> MakeSource(float length, const std::string& name = "Speaker") {
        Handle<AudioSource> source = GameObject::Create(name)->AddComponent<AudioSource>();
        source->SetClip(AudioClip::Create("clip", length));
        return source;
    }
};

TEST_F(AudioLayerTest, ClipsLoadFromTheirContentDescription) {
    const TempDir temp;  // its own folder: tests run side by side in separate processes
    const std::filesystem::path& dir = temp.Path();
    std::filesystem::create_directories(dir / "Audio");
    std::ofstream(dir / "Audio/Swoosh.json") << R"({ "length": 0.75, "frequency": 22050, "note": "whoosh" })";
    std::ofstream(dir / "Audio/Broken.json") << R"({ "length": [1] })";
    std::ofstream(dir / "Audio/NoLength.json") << R"({ "frequency": 44100 })";
    std::ofstream(dir / "Audio/Knock.json") << R"({ "length": 0.1, "layers": [{ "kind": "tone", "pitch": 300 }] })";
    std::ofstream(dir / "Audio/BadRecipe.json") << R"({ "length": 0.1, "layers": [{ "kind": "hum" }] })";
    // Load takes names relative to this root and without the .json ending, so the root must be set
    // before the first Load.
    Resources::SetContentRoot(dir.string());

    std::shared_ptr<AudioClip> clip = AudioClip::Load("Audio/Swoosh");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Swoosh");
    EXPECT_FLOAT_EQ(clip->length(), 0.75f);
    EXPECT_EQ(clip->frequency(), 22050);
    // 0.75 s at 22050 Hz is 16537.5 samples, so the count is rounded and not cut off.
    EXPECT_EQ(clip->samples(), 16538);

    std::shared_ptr<AudioClip> knock = AudioClip::Load("Audio/Knock");
    ASSERT_NE(knock, nullptr);
    EXPECT_TRUE(knock->hasRecipe());
    // The description gives no frequency; 4410 samples for 0.1 s shows the default rate of 44100
    // Hz.
    EXPECT_EQ(knock->samples(), 4410);
    EXPECT_FALSE(clip->hasRecipe());

    // The four cases are a length of the wrong type, no length, no file, and a layer of unknown
    // kind. Clearing the logs each time ties the error to the name just tried.
    for (const char* bad : {"Audio/Broken", "Audio/NoLength", "Audio/Missing", "Audio/BadRecipe"}) {
        logs.clear();
        EXPECT_EQ(AudioClip::Load(bad), nullptr) << bad;
        EXPECT_TRUE(Logged(LogLevel::Error, bad)) << bad;
    }
    EXPECT_FLOAT_EQ(AudioClip::Create("negative", -2.0f)->length(), 0.0f);
}

TEST_F(AudioLayerTest, PlaysForTheClipLengthThenStops) {
    Handle<AudioSource> source = MakeSource(1.0f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    Frames(3, 0.25);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.75f);
    // The fourth quarter brings the position to 1.0, the clip's length. Reaching the end counts as
    // finished, and the position goes back to zero.
    Frames(1, 0.25);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioLayerTest, LoopWrapsAndPitchScalesTheClock) {
    Handle<AudioSource> source = MakeSource(1.0f);
    source->SetLoop(true);
    source->SetPitch(2.0f);
    source->Play();
    Frames(3, 0.25);  // 1.5 s of clip
    EXPECT_TRUE(source->isPlaying());
    // Three steps of 0.25 at pitch 2 make 1.5 s, and wrapping at the 1 s length leaves 0.5.
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    source->SetLoop(false);
    // One more step adds 0.25 × 2 = 0.5 and lands on the end, where a source that no longer loops
    // stops.
    Frames(1, 0.25);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioLayerTest, DelayHoldsThePositionUntilItHasRun) {
    Handle<AudioSource> source = MakeSource(1.0f);
    source->Play(22050);  // half a second at the reference rate
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->delayRemaining(), 0.5f);
    Frames(1, 0.25);
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    Frames(1, 0.5);  // the delay's last quarter, then a quarter of clip
    EXPECT_FLOAT_EQ(source->delayRemaining(), 0.0f);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
}

TEST_F(AudioLayerTest, PauseHoldsStopRewindsAndDisabledSourcesStaySilent) {
    Handle<AudioSource> source = MakeSource(2.0f);
    source->Play();
    Frames(1, 0.5);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // Two seconds pass here, the clip's whole length, so a pause that let the clock run would be
    // noticed.
    Frames(4, 0.5);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    source->UnPause();
    Frames(1, 0.5);
    EXPECT_FLOAT_EQ(source->time(), 1.0f);
    source->SetTime(1.75f);
    EXPECT_FLOAT_EQ(source->time(), 1.75f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);

    source->Play();
    // Deactivating the object ends playback, and a later Play is refused with a warning and no
    // failure.
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Logged(LogLevel::Warning, "Can not play a disabled audio source"));
}

TEST_F(AudioLayerTest, OneShotsOverlapAndClipAtPointCleansUpAfterItself) {
    Handle<AudioSource> source = MakeSource(2.0f);
    source->SetVolume(0.5f);
    source->Play();
    source->PlayOneShot(AudioClip::Create("tap", 0.5f));
    source->PlayOneShot(AudioClip::Create("tap", 1.0f));
    // The source's own clip and the two one-shots each take a voice.
    EXPECT_EQ(AudioBackend::ActiveVoiceCount(), 3);
    // Half a second ends the first tap and leaves the second with half a second to go.
    Frames(1, 0.5);
    EXPECT_EQ(source->oneShotCount(), 1);
    EXPECT_TRUE(source->isPlaying());

    AudioSource::PlayClipAtPoint(AudioClip::Create("boom", 0.5f), Vector3(1.0f, 2.0f, 3.0f));
    Handle<GameObject> temporary = GameObject::Find("One shot audio");
    ASSERT_TRUE(temporary);
    EXPECT_TRUE(temporary->GetComponent<AudioSource>()->isPlaying());
    // A null clip has to be harmless, as callers may pass the result of a failed Load.
    AudioSource::PlayClipAtPoint(nullptr, Vector3::zero());
    Frames(1, 0.5);
    // The handle turns false once its object is destroyed, which happens when the 0.5 s clip has
    // run out.
    EXPECT_FALSE(temporary);
}

TEST_F(AudioLayerTest, SnapshotsBlendGroupLevelsOverUnscaledTime) {
    std::shared_ptr<AudioMixer> mixer = AudioMixer::Create("Game");
    std::shared_ptr<AudioMixerGroup> music = mixer->AddGroup("Music");
    std::shared_ptr<AudioMixerGroup> sfx = mixer->AddGroup("SFX");
    // Three counts the master group along with the two that were added, and master comes first.
    ASSERT_EQ(mixer->FindMatchingGroups("").size(), 3u);
    EXPECT_EQ(mixer->FindMatchingGroups("")[0], mixer->masterGroup());
    EXPECT_EQ(mixer->FindMatchingGroups("Master/SFX"), std::vector<std::shared_ptr<AudioMixerGroup>>{sfx});

    std::shared_ptr<AudioMixerSnapshot> all = mixer->AddSnapshot("All");
    std::shared_ptr<AudioMixerSnapshot> none = mixer->AddSnapshot("None");
    none->SetVolume(mixer->masterGroup(), 0.0f);
    std::shared_ptr<AudioMixerSnapshot> musicOnly = mixer->AddSnapshot("Music");
    musicOnly->SetVolume(sfx, 0.0f);
    // The first snapshot added is the current one; adding or editing the others changes nothing
    // until a transition to them.
    EXPECT_EQ(mixer->currentSnapshot(), all);
    EXPECT_EQ(mixer->FindSnapshot("None"), none);

    Handle<AudioSource> source = MakeSource(10.0f);
    source->SetOutputAudioMixerGroup(sfx);
    source->SetVolume(0.5f);
    musicOnly->TransitionTo(0.0f);
    // A transition of zero seconds takes effect inside the call, so no frame is needed before
    // reading the level.
    EXPECT_FLOAT_EQ(mixer->GetGroupLevel(*sfx), 0.0f);
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.0f);

    all->TransitionTo(1.0f);
    Time::SetTimeScale(0.0f);  // snapshots follow unscaled time
    Frames(1, 0.5);
    EXPECT_TRUE(mixer->isTransitioning());
    // Halfway from 0 to 1. The time scale is zero, so a blend on scaled time would still read 0.
    EXPECT_FLOAT_EQ(mixer->GetGroupLevel(*sfx), 0.5f);
    // A new transition starts from the levels heard now.
    none->TransitionTo(1.0f);
    Frames(1, 0.5);
    EXPECT_EQ(mixer->currentSnapshot(), none);
    // The None snapshot lowers only the master, so this group heads for 1: halfway from 0.5 is
    // 0.75, while the master is halfway from 1 to 0.
    EXPECT_FLOAT_EQ(mixer->GetGroupLevel(*sfx), 0.75f);
    EXPECT_FLOAT_EQ(mixer->GetGroupLevel(*mixer->masterGroup()), 0.5f);
    // Source volume, group level and master level multiply: 0.5 × 0.75 × 0.5 = 0.1875.
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.5f * 0.75f * 0.5f);
    Frames(1, 0.5);
    EXPECT_FALSE(mixer->isTransitioning());
    EXPECT_FLOAT_EQ(mixer->GetEffectiveVolume(*music), 0.0f);
}

TEST_F(AudioLayerTest, KeepsAdvancingAfterAnEngineReset) {
    MakeSource(1.0f)->Play();
    // The reset comes while a source is still playing. Afterwards a new source must advance by
    // exactly one step per frame: an update that was lost would leave 0, and one that ran twice
    // would reach the end.
    Engine::Reset();
    Handle<AudioSource> source = MakeSource(1.0f);
    source->Play();
    Frames(1, 0.5);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
}

}  // namespace
