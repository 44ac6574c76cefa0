/*
 * Opens the settings pop-up through its opener button, presses its controls by their path in the
 * object tree, and checks the outcome in the services, the sounds, the log and the opened links.
 * Conditions such as remote settings, haptics support or a language file are arranged before the
 * services are published or the pop-up opens, since it reads them while opening. After a press the
 * tests look at immediate effects first, then step frames until animations and closing are done.
 */
#include <gtest/gtest.h>

#include "tests/core/settings/FixedGameSettings.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsInterface.h"
#include "core/settings/GameSettingsManager.h"
#include "core/settings/IGameSettings.h"
#include "core/settings/game/Audio.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "presentation/localisation/TextWrapper.h"
#include "presentation/look/SwitchLook.h"
#include "presentation/popups/PopUpInfo.h"
#include "presentation/popups/UIAnimator.h"
#include "presentation/widgets/SettingsButton.h"
#include "presentation/widgets/SettingsPopUp.h"
#include "tests/presentation/widgets/WidgetServices.h"

namespace {

using engine::Handle;
using VLUserInterface::SettingsPopUp;
using ZUDiru::Umbrella;
using ZUDiru::UI::PopUpBase;

using settingstest::FixedSettings;
using settingstest::SettingsPlugin;

class SettingsPopUpTest : public widgettest::WidgetTest {
protected:
    // The base class clears the facade first, because the facade was given a plain pointer to the
    // settings manager; destroying the manager earlier would leave that pointer dangling.
    void TearDown() override {
        WidgetTest::TearDown();
        settings.reset();
    }

    Handle<SettingsPopUp> Open() {
        auto opener = engine::GameObject::Create("Opener")->AddComponent<VLUserInterface::SettingsButton>();
        opener->OnPress();
        Handle<SettingsPopUp> popUp = engine::Object::FindObjectOfType<SettingsPopUp>();
        // The opening sound is read after one frame because its clip lasts 0.2 s, and the ten
        // frames run here take 0.5 s. The other nine give the opening animation time to finish.
        Frames(1);
        openingSound = EffectPlaying();
        Frames(9);
        return popUp;
    }
    // The path is relative to the pop-up's root, as in "Panel/SoundRow/Switch". A path that leads
    // nowhere gives null.
    static engine::GameObject* Part(const Handle<SettingsPopUp>& popUp, const std::string& path) {
        engine::Transform* found = popUp->transform()->Find(path);
        return found ? found->gameObject() : nullptr;
    }
    static void Press(const Handle<SettingsPopUp>& popUp, const std::string& path) {
        engine::GameObject* part = Part(popUp, path);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(part, nullptr) << path;
        part->GetComponent<engine::UI::Button>()->onClick().Invoke();
    }
    // 1 with the switch's knob at its on end, 0 at its off end.
    static float KnobOf(const Handle<SettingsPopUp>& popUp, const std::string& row) {
        engine::GameObject* track = Part(popUp, "Panel/" + row + "/Switch");
        // A missing switch gives -1, which matches neither end, so the comparison in the test
        // fails instead of crashing on a null.
        return track ? track->GetComponent<Look::SwitchLook>()->Position() : -1.0f;
    }
    // Publishes settings as a remote source would deliver them, with only the two audio flags set
    // here. Call it before Open. The fixture keeps the manager alive, as the facade gets just its
    // plain pointer.
    void UseRemoteAudio(bool music, bool sfx) {
        auto source = std::make_shared<FixedSettings>();
        source->tree = VLGameSettings::MakeSnapshot<VLGameSettings::StoredGameSettings>([&](auto& tree) {
            tree.SetAudio(VLGameSettings::MakeSnapshot<VLGameSettings::StoredAudio>([&](auto& a) {
                a.SetEnableMusic(music);
                a.SetEnableSFX(sfx);
            }));
        });
        settings = std::make_unique<VLGameSettings::GameSettingsManager>();
        settings->Initialise(engine::GameObject::Create("Settings")->AddComponent<SettingsPlugin>(source));
        Umbrella::InitialiseGameSettingsUmbrella(settings.get());
    }

    std::unique_ptr<VLGameSettings::GameSettingsManager> settings;
    std::string openingSound;
};

TEST_F(SettingsPopUpTest, OpensWithTheSwitchesAsTheyStandAndFlipsThemThroughTheFacade) {
    PublishServices();
    // Changed before the pop-up opens, so the music knob must already start at its off end.
    Umbrella::Audio()->SetMusicEnabled(false);
    Handle<SettingsPopUp> popUp = Open();
    ASSERT_TRUE(popUp);
    EXPECT_EQ(openingSound, "ButtonPositive");
    EXPECT_FLOAT_EQ(KnobOf(popUp, "SoundRow"), 1.0f);
    EXPECT_FLOAT_EQ(KnobOf(popUp, "MusicRow"), 0.0f);
    EXPECT_FLOAT_EQ(KnobOf(popUp, "HapticsRow"), 1.0f);
    EXPECT_FALSE(Part(popUp, "Panel/RestorePurchases")->activeSelf());
    EXPECT_FALSE(Part(popUp, "Panel/SubscriptionLink")->activeSelf());

    struct Step {
        const char* row;
        bool on;
        const char* sound;
    };
    // The steps build on each other: sound goes off and back on, music starts from the off state
    // set above, and haptics starts from on. Reordering them changes what each press does.
    const Step steps[] = {{"SoundRow", false, "ButtonNegative"}, {"SoundRow", true, "ButtonPositive"},
                          {"MusicRow", true, "ButtonPositive"},  {"HapticsRow", false, "ButtonNegative"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.row) + (step.on ? " on" : " off"));
        Press(popUp, std::string("Panel/") + step.row + "/Switch");
        const std::string row = step.row;
        // A row other than sound or music is read as haptics, so a new row in the table needs its
        // own branch.
        const bool now = row == "SoundRow" ? Umbrella::Audio()->SFXEnabled()
                         : row == "MusicRow" ? Umbrella::Audio()->MusicEnabled()
                                             : Umbrella::Haptics()->GetEnabled();
        EXPECT_EQ(now, step.on);
        // Checked before a frame runs. The 12 frames after each press last 0.6 s, longer than a
        // 0.2 s click, so a sound found here belongs to this press. Switching the sound off also
        // has to start its click.
        EXPECT_EQ(EffectPlaying(), step.sound);
        auto toggle = Part(popUp, "Panel/" + row)->GetComponent<ZUDiru::UI::UIAnimator>();
        // Two frames are enough for the slide to be the current animation; the ten after them let
        // the knob reach its end.
        Frames(2);
        EXPECT_EQ(toggle->GetCurrentAnim(), step.on ? SettingsPopUp::ANIM_SLIDEON : SettingsPopUp::ANIM_SLIDEOFF);
        Frames(10);
        EXPECT_FLOAT_EQ(KnobOf(popUp, row), step.on ? 1.0f : 0.0f) << "the knob has slid over";
    }
}

TEST_F(SettingsPopUpTest, RemoteSettingsAndTheDeviceDecideWhichSwitchesShow) {
    UseRemoteAudio(/*music*/ false, /*sfx*/ true);
    // Must come before PublishServices, which copies the flag into the motor when it sets up
    // haptics.
    hapticsSupported = false;
    PublishServices();
    Handle<SettingsPopUp> popUp = Open();
    ASSERT_TRUE(popUp);
    EXPECT_TRUE(Part(popUp, "Panel/SoundRow")->activeSelf());
    EXPECT_FALSE(Part(popUp, "Panel/MusicRow")->activeSelf());
    EXPECT_FALSE(Part(popUp, "Panel/HapticsRow")->activeSelf());
}

TEST_F(SettingsPopUpTest, TheFeedbackMailOpensOnlineAndTheInformationPopUpOffline) {
    PublishServices();
    Handle<SettingsPopUp> popUp = Open();
    ASSERT_TRUE(popUp);

    platform::Reachability::SetInternetReachable(false);
    Press(popUp, "Panel/Feedback");
    EXPECT_EQ(EffectPlaying(), "ButtonNegative");
    EXPECT_TRUE(engine::Application::OpenedUrls().empty());
    // The settings pop-up stays open beneath the information pop-up, so two are active until the
    // second one is closed.
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 2);
    Handle<ZUDiru::UI::PopUpInfo> info = engine::Object::FindObjectOfType<ZUDiru::UI::PopUpInfo>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetBodyText()->GetText(), "No internet connection. Please check your connection and try again.");
    info->OnClosedPopUpPressed();
    // Closing takes some frames, so the count drops to 1 only after these.
    Frames(10);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);

    platform::Reachability::SetInternetReachable(true);
    Press(popUp, "Panel/Feedback");
    EXPECT_EQ(EffectPlaying(), "ButtonPositive");
    // ASSERT rather than EXPECT, because the next check reads element 0. The offline press opened
    // nothing, so this one link comes from the second press.
    ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::OpenedUrls()[0],
              "mailto:support@timbertumble.invalid?subject=Timber%20Tumble%20Support"
              "&body=Please%20describe%20your%20question%20or%20problem%3A%0A%0A");
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
}

TEST_F(SettingsPopUpTest, TheMailLinkEscapesEveryPartOfIt) {
    // Texts that would break the link, or add parts to it, if they went in raw.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("tt-settings-mail-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Configs" / "Localisation");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the text table is loaded. The subject's {0} takes the game name, while the body's {0}
    // ends up empty.
    std::ofstream(root / "Configs" / "Localisation" / "Localisation_en.json") << R"({"version": 1, "locale": "en",
        "text": {"Generic": {"GameName": "Timber+Tumble"},
                 "SettingsScreen": {"EmailRecipient": "help desk@x.invalid?cc=evil@y.invalid",
                                    "EmailSubject": "Q&A {0}", "EmailBody": "Caf\u00e9 #{0}&x=1"}}})";
    // The root has to change before PublishLocalisation, which loads the texts. Nothing else is
    // published, since BuildFeedbackLink is static and needs no pop-up.
    engine::Resources::SetContentRoot(root.string());
    PublishLocalisation();
    // Only the link's own ?, & and = may stay raw. Those inside the texts become %3F, %26 and %3D,
    // so the "?cc=" in the recipient adds no field. The plus sign turns into %2B, and é into its
    // two UTF-8 bytes, %C3%A9.
    EXPECT_EQ(SettingsPopUp::BuildFeedbackLink(),
              "mailto:help%20desk@x.invalid%3Fcc%3Devil@y.invalid?subject=Q%26A%20Timber%2BTumble"
              "&body=Caf%C3%A9%20%23%26x%3D1");
    // Reached even when the comparison fails, as EXPECT does not leave the test.
    std::filesystem::remove_all(root);
}

TEST_F(SettingsPopUpTest, ThePrivacyButtonDoesNothingWithoutAConsentService) {
    PublishServices();
    Handle<SettingsPopUp> popUp = Open();
    ASSERT_TRUE(popUp);
    Press(popUp, "Panel/PrivacyPolicy");
    Frames(2);
    EXPECT_TRUE(engine::Application::OpenedUrls().empty());
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
    // The log line shows that the press reached its handler; without it, a button wired to nothing
    // would pass the two checks above.
    EXPECT_TRUE(Logged("no consent service"));
    EXPECT_EQ(Part(popUp, "Panel/PrivacyPolicy/Label")->GetComponent<engine::UI::Text>()->text(), "Privacy Policy");

    Press(popUp, "Panel/Close");
    EXPECT_EQ(EffectPlaying(), "ButtonNegative");
    Frames(10);
    // The handle turns false once the pop-up object is destroyed, which happens within these
    // frames and not at the press.
    EXPECT_FALSE(popUp);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

}  // namespace
