/*
 * Calls each sound operation and checks which clip starts and on which channel it plays. Setup
 * fills the sound list with clips named after their entries, so the name of a sounding voice tells
 * which entry was used. Heard makes one call and returns the names of the voices then playing,
 * adding a marker when the channel is wrong. Comparing that list with a single name therefore
 * checks the clip, the channel and that nothing else sounded.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "meta/levelcomplete/LevelCompleteSfxScript.h"
#include "meta/sounds/ProjectAudioScripts.h"
#include "tests/presentation/widgets/WidgetServices.h"

namespace {

using VLAudio::AudioSoundList;

// Every clip of the list named after its entry; what the channel plays is read from its sources.
class ButtonSoundsTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        PublishServices();
        // Entries pairs each name with a pointer to a member of the sound list, so the loop fills
        // whatever the table lists and a new entry needs no change here.
        for (const auto& [name, entry] : AudioSoundList::Entries())
            (*sounds).*entry = VLAudio::AudioClipReference{engine::AudioClip::Create(name, 0.5f)};
        host = engine::GameObject::Create("Sounds");
        project = host->AddComponent<ProjectAudioScripts>();
        levelComplete = host->AddComponent<LevelCompleteSfxScript>();
    }
    // The clips sounding on the channel right after the call.
    std::vector<std::string> Heard(const std::function<void()>& call, int32_t channel = 2) {
        // Frames run first so that clips from an earlier call have ended; otherwise they would be
        // listed with the new one.
        Frames(30);
        call();
        std::vector<std::string> heard;
        for (const engine::AudioVoice& voice : engine::AudioBackend::Voices())
            if (voice.clip) heard.push_back(voice.clip->name());
        // A channel outside the mixer's list (the tally's) plays apart from the effects.
        engine::AudioSource* source = audio->GetAudioSourceForChannel(channel).get();
        engine::AudioSource* effects = audio->GetAudioSourceForChannel(VLAudio::AudioManager::CHANNEL_SFX).get();
        // A channel with its own source must hold exactly one one-shot. Where there is no such
        // source, the effects source must hold none, which shows that the clip went elsewhere.
        const bool onChannel = source ? source->oneShotCount() == 1 : effects && effects->oneShotCount() == 0;
        // The marker makes the list differ from the expected single name. Silence is left as an
        // empty list, so a test can expect no sound at all.
        if (!heard.empty() && !onChannel) heard.push_back("<not on channel>");
        return heard;
    }

    engine::Handle<engine::GameObject> host;
    engine::Handle<ProjectAudioScripts> project;
    engine::Handle<LevelCompleteSfxScript> levelComplete;
};

TEST_F(ButtonSoundsTest, EveryOperationPlaysItsEntryOnItsChannel) {
    struct Case {
        const char* operation;
        std::function<void()> call;
        std::string clip;
        int32_t channel;
    };
    ProjectAudioScripts* p = project.get();
    LevelCompleteSfxScript* l = levelComplete.get();
    // Both scripts have PlayPosButtonSfx and PlaySwipeSFX, and each pair must lead to the same
    // entry. The coin tally is the one operation expected on channel 6.
    const std::vector<Case> cases = {
        {"PlayButtonPostitive", [p] { p->PlayButtonPostitive(); }, "globalButtonPositive", 2},
        {"PlayButtonNeutral", [p] { p->PlayButtonNeutral(); }, "globalButtonNeutral", 2},
        {"PlayPopUpSFX", [p] { p->PlayPopUpSFX(); }, "globalPopUpWindow", 2},
        {"PlaySwipeSFX", [p] { p->PlaySwipeSFX(); }, "swipe", 2},
        {"PlaySwooshSFX", [p] { p->PlaySwooshSFX(); }, "globalSwoosh", 2},
        {"PlayBoosterSfx", [p] { p->PlayBoosterSfx(); }, "boosterButton", 2},
        {"PlayPosButtonSfx", [p] { p->PlayPosButtonSfx(); }, "newPosButton", 2},
        {"PlayLevelCompletePopUpdated", [l] { l->PlayLevelCompletePopUpdated(); }, "levelComplete", 2},
        {"PlayPosButtonSfx (level complete)", [l] { l->PlayPosButtonSfx(); }, "newPosButton", 2},
        {"PlaySwipeSFX (level complete)", [l] { l->PlaySwipeSFX(); }, "swipe", 2},
        {"PlayButtonPositive", [l] { l->PlayButtonPositive(); }, "globalButtonPositive", 2},
        {"PlayCoinTallySfx", [l] { l->PlayCoinTallySfx(); }, "coinTallyUpdated", 6},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> heard = Heard(c.call, c.channel);
        EXPECT_EQ(heard, std::vector<std::string>{c.clip}) << c.operation;
    }
}

TEST_F(ButtonSoundsTest, SwitchSoundsFollowTheSwitchAtTheMomentOfTheCall) {
    ProjectAudioScripts* p = project.get();
    EXPECT_EQ(Heard([p] { p->PlayHapticSound(); }), std::vector<std::string>{"globalSliderOn"});
    // The sound follows the current state, so the same call now gives the off sound.
    ZUDiru::Umbrella::Haptics()->SetEnabled(false);
    EXPECT_EQ(Heard([p] { p->PlayHapticSound(); }), std::vector<std::string>{"globalSliderOff"});

    EXPECT_EQ(Heard([p] { p->PlayMusicToggle(); }), std::vector<std::string>{"globalSliderOn"});
    // Switching music off does not silence the toggle's own sound.
    ZUDiru::Umbrella::Audio()->SetMusicEnabled(false);
    EXPECT_EQ(Heard([p] { p->PlayMusicToggle(); }), std::vector<std::string>{"globalSliderOff"});

    EXPECT_EQ(Heard([p] { p->PlaySfxToggle(); }), std::vector<std::string>{"globalSliderOn"});
    // Effects are switched off last because they stay off for the rest of the test. Here the
    // toggle has no off sound to hear, since that would itself be an effect.
    ZUDiru::Umbrella::Audio()->SetSFXEnabled(false);
    EXPECT_TRUE(Heard([p] { p->PlaySfxToggle(); }).empty()) << "nothing while sound effects are off";
}

}  // namespace
