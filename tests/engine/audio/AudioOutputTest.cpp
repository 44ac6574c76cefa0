/*
 * Checks what the audio back end hands to an output device, and how recipes turn into samples. The
 * device tests install a recorder that keeps the latest voice list, run frames, then look voices
 * up by clip to compare gain, pause state, start position and identity. The recipe tests need no
 * engine fixture: they parse JSON text, synthesise 16-bit samples and measure them. Voice lists
 * change when frames run or the output is swapped, so a change to a source is read back only after
 * another frame.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/runtime/EngineFixture.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonNode.h"

using namespace engine;
using namespace enginetest;

namespace {

// The sound card as the back end sees it: the last voice list it was handed.
class RecordingOutput : public AudioOutput {
public:
    // Each call replaces the whole list, so a voice that has ended is simply absent from the next
    // one.
    void Sync(const std::vector<AudioVoice>& voices) override {
        last = voices;
        ++syncs;
    }
    // Matches by clip identity and gives the first hit. The pointer leads into the stored list and
    // is good only until the next Sync.
    const AudioVoice* Find(const std::shared_ptr<AudioClip>& clip) const {
        for (const AudioVoice& voice : last)
            if (voice.clip == clip) return &voice;
        return nullptr;
    }
    std::vector<AudioVoice> last;
    int syncs = 0;
};

class AudioOutputTest : public EngineTest {
protected:
    // The output is attached after the base fixture is set up and detached before it is torn down,
    // so it is connected only while the engine fixture is ready.
    void SetUp() override {
        EngineTest::SetUp();
        AudioBackend::SetOutput(output);
    }
    void TearDown() override {
        AudioBackend::SetOutput(nullptr);
        EngineTest::TearDown();
    }
    // Shared with the back end, which writes to it while the test reads. GoogleTest builds a new
    // fixture object for each test, so the recording starts empty.
    std::shared_ptr<RecordingOutput> output = std::make_shared<RecordingOutput>();
};

TEST_F(AudioOutputTest, TheDeviceHearsWhatPlaysAtTheLevelOfItsGroupsAndPause) {
    std::shared_ptr<AudioMixer> mixer = AudioMixer::Create("Game");
    std::shared_ptr<AudioMixerGroup> sfx = mixer->AddGroup("SFX");
    std::shared_ptr<AudioMixerSnapshot> all = mixer->AddSnapshot("All");
    std::shared_ptr<AudioMixerSnapshot> quiet = mixer->AddSnapshot("Quiet");
    quiet->SetVolume(sfx, 0.0f);

    Handle<AudioSource> source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetOutputAudioMixerGroup(sfx);
    source->SetVolume(0.5f);
    auto music = AudioClip::Create("music", 4.0f);
    source->SetClip(music);
    source->SetLoop(true);
    source->Play();
    auto tap = AudioClip::Create("tap", 0.25f);
    source->PlayOneShot(tap, 0.5f);
    // Asked for in a frame, heard by the end of that frame.
    Frames(1);
    ASSERT_EQ(output->last.size(), 2u);
    const AudioVoice* voice = output->Find(music);
    ASSERT_TRUE(voice);
    EXPECT_TRUE(voice->loop);
    EXPECT_FALSE(voice->paused);
    // The source's volume of 0.5 times group and master levels of 1.
    EXPECT_FLOAT_EQ(voice->gain, 0.5f);
    // A one-shot's own scale multiplies the source's volume: 0.5 × 0.5 = 0.25.
    EXPECT_FLOAT_EQ(output->Find(tap)->gain, 0.25f);
    // The id is copied because the voice pointer no longer holds after the next frame's Sync.
    const uint64_t playId = voice->id;

    // The sound switch (a snapshot) reaches what is heard at once.
    quiet->TransitionTo(0.0f);
    Frames(1);
    // A silenced voice stays in the list with zero gain, so it can become audible again without a
    // restart.
    EXPECT_FLOAT_EQ(output->Find(music)->gain, 0.0f);
    all->TransitionTo(0.0f);
    source->Pause();
    Frames(1, 0.3);
    // Pausing marks the voice and does not remove it. The unchanged id tells the device that this
    // is still the same playback.
    EXPECT_TRUE(output->Find(music)->paused);
    EXPECT_EQ(output->Find(music)->id, playId);
    source->UnPause();
    // This 0.3 s step alone is longer than the 0.25 s tap, so the one-shot ends whether or not the
    // pause held it.
    Frames(1, 0.3);
    // The one-shot ran out; the music kept its voice.
    EXPECT_FALSE(output->Find(tap));
    EXPECT_EQ(output->Find(music)->id, playId);

    // A seek or a restart is a new voice from where it starts.
    source->SetTime(2.0f);
    // A step of zero seconds syncs the voices without moving the clock, so the start position is
    // still exactly 2.0.
    Frames(1, 0.0);
    EXPECT_NE(output->Find(music)->id, playId);
    EXPECT_NEAR(output->Find(music)->from, 2.0, 1e-6);
    source->Stop();
    Frames(1);
    EXPECT_TRUE(output->last.empty());
}

TEST_F(AudioOutputTest, ADelayedPlayIsHeardOnceItsDelayHasRunAndAReplacedOutputFallsSilent) {
    Handle<AudioSource> source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    auto clip = AudioClip::Create("late", 1.0f);
    source->SetClip(clip);
    source->PlayDelayed(0.5f);
    Frames(1, 0.25);
    // A delayed source has no voice at all until its delay is over, not a silent or paused one.
    EXPECT_FALSE(output->Find(clip));
    // Heard from its start in the frame its delay runs out.
    Frames(1, 0.25);
    ASSERT_TRUE(output->Find(clip));
    EXPECT_NEAR(output->Find(clip)->from, 0.0, 1e-6);

    // A clip played at a point goes through the group it is given.
    std::shared_ptr<AudioMixer> mixer = AudioMixer::Create("Game");
    std::shared_ptr<AudioMixerGroup> sfx = mixer->AddGroup("SFX");
    // The first snapshot added becomes current, so lowering the master in it is heard without a
    // transition. The gain below is therefore 1 × 1 × 0 = 0.
    mixer->AddSnapshot("Silent")->SetVolume(mixer->masterGroup(), 0.0f);
    auto boom = AudioClip::Create("boom", 0.5f);
    AudioSource::PlayClipAtPoint(boom, Vector3::zero(), 1.0f, sfx);
    Frames(1);
    ASSERT_TRUE(output->Find(boom));
    EXPECT_FLOAT_EQ(output->Find(boom)->gain, 0.0f);

    auto next = std::make_shared<RecordingOutput>();
    AudioBackend::SetOutput(next);
    // The old output gets an empty list during the swap itself, before any frame runs, so its
    // device does not go on sounding. The new one receives the running voices on the next frame.
    EXPECT_TRUE(output->last.empty());
    Frames(1);
    EXPECT_TRUE(next->Find(clip));
}

// --- Recipes ----------------------------------------------------------------

ClipRecipe Parse(const std::string& text, std::string& error) {
    // Text that is not JSON fails the test without ending it. A rejected recipe comes back as a
    // default one with the reason in error, so callers check error before using the result.
    std::optional<JsonNode> json = JsonNode::Parse(text);
    EXPECT_TRUE(json) << text;
    std::optional<ClipRecipe> recipe = json ? ClipRecipe::Parse(*json, error) : std::nullopt;
    return recipe.value_or(ClipRecipe{});
}

// Peak and mean are fractions of full scale, while first and last are raw sample values.
struct Levels {
    double peak = 0.0;
    double mean = 0.0;
    int16_t first = 0;
    int16_t last = 0;
};

// The peak uses absolute values and the mean keeps the sign, so a waveform that sits off centre
// shows up as a mean away from zero. Samples of both channels are counted together.
Levels Measure(const std::vector<int16_t>& pcm) {
    Levels levels;
    for (int16_t v : pcm) {
        levels.peak = std::max(levels.peak, std::fabs(v / 32767.0));
        levels.mean += v / 32767.0;
    }
    // Dividing by at least 1 keeps the mean at 0 for an empty clip, where 0/0 would give a value
    // that is not a number.
    levels.mean /= std::max<size_t>(1, pcm.size());
    levels.first = pcm.empty() ? 0 : pcm.front();
    levels.last = pcm.empty() ? 0 : pcm.back();
    return levels;
}

TEST(ClipRecipeTest, RecipesReadFromTheirDescriptionOrSayWhatIsWrong) {
    std::string error;
    const ClipRecipe knock = Parse(R"({ "length": 0.2, "peak": 0.4, "layers": [
        { "kind": "tone", "wave": "triangle", "pitch": 300, "pitchEnd": 150, "decay": 0.03, "partials": [[2, 0.5]] },
        { "kind": "noise", "filter": "bandpass", "cutoff": 2000, "q": 2, "seed": 7 },
        { "kind": "notes", "notes": [60, -1, 67], "step": 0.05 } ] })", error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(knock.layers.size(), 3u);
    EXPECT_DOUBLE_EQ(knock.length, 0.2);
    EXPECT_DOUBLE_EQ(knock.peak, 0.4);
    EXPECT_EQ(knock.layers[0].wave, ClipRecipe::Wave::Triangle);
    EXPECT_DOUBLE_EQ(knock.layers[0].pitchEnd, 150.0);
    EXPECT_EQ(knock.layers[0].partials.size(), 1u);
    EXPECT_EQ(knock.layers[1].filter, ClipRecipe::Filter::BandPass);
    EXPECT_EQ(knock.layers[1].seed, 7u);
    EXPECT_EQ(knock.layers[2].notes, (std::vector<int32_t>{60, -1, 67}));

    // A plain description has no recipe and nothing wrong.
    std::optional<JsonNode> plain = JsonNode::Parse(R"({ "length": 1 })");
    // An empty result is not a failure in itself; only the error text tells a plain description
    // from a broken one.
    EXPECT_FALSE(ClipRecipe::Parse(*plain, error));
    EXPECT_EQ(error, "");

    // Each text breaks one rule: no layers, zero length, unknown kind, missing kind, negative
    // pitch, a partial with one number, notes that are not a list, a peak of 2, and a loop flag
    // that is not a boolean.
    for (const char* bad : {
             R"({ "length": 0.2, "layers": [] })",
             R"({ "length": 0, "layers": [{ "kind": "tone" }] })",
             R"({ "length": 0.2, "layers": [{ "kind": "drum" }] })",
             R"({ "length": 0.2, "layers": [{ "wave": "sine" }] })",
             R"({ "length": 0.2, "layers": [{ "kind": "tone", "pitch": -5 }] })",
             R"({ "length": 0.2, "layers": [{ "kind": "tone", "partials": [[2]] }] })",
             R"({ "length": 0.2, "layers": [{ "kind": "notes", "notes": "C E G" }] })",
             R"({ "length": 0.2, "peak": 2, "layers": [{ "kind": "tone" }] })",
             R"({ "length": 0.2, "loop": 1, "layers": [{ "kind": "tone" }] })",
         }) {
        Parse(bad, error);
        EXPECT_NE(error, "") << bad;
    }
}

TEST(ClipRecipeTest, SynthesisHitsItsPeakWithoutOffsetOrClicks) {
    std::string error;
    const ClipRecipe knock = Parse(R"({ "length": 0.25, "peak": 0.5, "layers": [
        { "kind": "tone", "pitch": 220, "pitchEnd": 110, "decay": 0.05 },
        { "kind": "noise", "filter": "lowpass", "cutoff": 900, "decay": 0.01, "gain": 0.5 },
        { "kind": "tone", "wave": "saw", "pitch": 80, "filter": "lowpass", "cutoff": 1500, "vibratoRate": 20, "vibratoDepth": 1 } ] })",
                                   error);
    ASSERT_EQ(error, "");
    const std::vector<int16_t> pcm = SynthesizeClip(knock, 44100);
    // 0.25 s at 44100 Hz is 11025 frames, with two samples each for left and right.
    ASSERT_EQ(pcm.size(), 2u * 11025u);
    const Levels levels = Measure(pcm);
    // The three layers add up to some other level, so the mix has to be scaled to the peak the
    // recipe asks for.
    EXPECT_NEAR(levels.peak, 0.5, 0.001);
    EXPECT_LT(std::fabs(levels.mean), 0.002);
    // Both edges fade to nothing.
    EXPECT_EQ(levels.first, 0);
    EXPECT_EQ(levels.last, 0);
    // The same recipe always sounds the same.
    EXPECT_EQ(SynthesizeClip(knock, 44100), pcm);

    // A looping clip carries the tail of a note past its end round to its start.
    const ClipRecipe loop = Parse(R"({ "length": 1, "loop": true, "layers": [
        { "kind": "notes", "notes": [-1, -1, -1, 69], "step": 0.25, "noteLength": 2, "attack": 0 } ] })", error);
    ASSERT_EQ(error, "");
    const std::vector<int16_t> wrapped = SynthesizeClip(loop, 1000 * 44);
    const size_t quarter = wrapped.size() / 4;  // the first quarter of a second
    // Three rests of 0.25 s put the only note at 0.75 s, so this quarter would be silent unless
    // the note's tail wrapped round. At 44000 Hz the clip has 88000 samples, and a quarter is
    // 22000.
    EXPECT_GT(Measure(std::vector<int16_t>(wrapped.begin(), wrapped.begin() + quarter)).peak, 0.05);
}

TEST(ClipRecipeTest, AClipWithARecipeSynthesisesOnFirstAskOnly) {
    std::string error;
    ClipRecipe recipe = Parse(R"({ "length": 0.1, "layers": [{ "kind": "tone", "pitch": 440 }] })", error);
    auto clip = AudioClip::Create("beep", recipe);
    EXPECT_TRUE(clip->hasRecipe());
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    EXPECT_EQ(clip->channels(), 2);
    auto pcm = clip->pcm();
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->size(), 2u * 4410u);
    // Compares pointers, not contents: the second call must return the very buffer made by the
    // first.
    EXPECT_EQ(clip->pcm(), pcm);
    // Without a recipe there is nothing to synthesise, so callers must expect a null buffer.
    EXPECT_FALSE(AudioClip::Create("plain", 0.1f)->pcm());
}

}  // namespace
