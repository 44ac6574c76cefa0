/*
 * Checks that the screen and pop-up templates work when built from their registered paths. The
 * fixture publishes the services and collects log lines above plain messages, then tests
 * instantiate a template under the canvas or open it with ShowPopup. Time moves on only when a
 * test calls Frames, at 0.05 s a frame, so the frame counts below stand for animation lengths. The
 * later tests follow pop-ups from opening to closing through their handles, which turn false once
 * the object is gone. The last test looks up clips in the shipped sound list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/render/FrameRenderer.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Templates.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "presentation/audio/AudioSoundList.h"
#include "presentation/consent/VLIDFAPopUp.h"
#include "presentation/loading/VLLoadScreen.h"
#include "presentation/localisation/TextWrapper.h"
#include "presentation/popups/PopUpForceConnection.h"
#include "presentation/popups/PopUpInfo.h"
#include "presentation/popups/UIAnimator.h"
#include "presentation/splash/SplashScreenUI.h"
#include "presentation/templates/GameTemplates.h"
#include "presentation/widgets/SettingsPopUp.h"
#include "tests/presentation/widgets/WidgetServices.h"

namespace {

using engine::GameObject;
using engine::Handle;
using Look::TemplatePaths;
using ZUDiru::UI::PopUpBase;
using ZUDiru::UI::UIAnimator;

class GameTemplatesTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The sink keeps a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed. It goes in before PublishServices so that problems logged while
        // publishing are collected too.
        engine::Log::SetSink([this](engine::LogLevel level, const std::string& text) {
            if (level != engine::LogLevel::Message) problems.push_back(text);
        });
        PublishServices();
    }
    void TearDown() override {
        engine::Log::SetSink(nullptr);
        WidgetTest::TearDown();
    }

    // True only when each state is known twice: by name to the UIAnimator, and by hash on layer 0
    // of the engine Animator it drives. A missing UIAnimator or engine Animator gives false
    // instead of a crash, except that an empty state list never looks at the engine Animator.
    static bool Knows(const Handle<UIAnimator>& animator, std::initializer_list<const char*> states) {
        if (!animator) return false;
        const engine::Animator* engineAnimator = animator->GetAnimator().get();
        for (const char* state : states) {
            if (!animator->HasAnimationStateWithName(state)) return false;
            if (!engineAnimator || !engineAnimator->HasState(0, engine::Animator::StringToHash(state))) return false;
        }
        return true;
    }

    std::vector<std::string> problems;
};

TEST_F(GameTemplatesTest, EveryTemplateBuildsWithTheComponentsItsFrameworkNeeds) {
    using Check = std::function<void(GameObject&)>;
    // Pairs a template path with the checks for the object built from it. A new template needs its
    // own row here, since nothing in the loop finds paths by itself.
    const std::vector<std::pair<const char*, Check>> templates = {
        {TemplatePaths::kSplash,
         [](GameObject& root) {
             EXPECT_TRUE(root.GetComponent<ZUDiru::UI::SplashScreenUI>());
             EXPECT_TRUE(Knows(root.GetComponent<UIAnimator>(), {PopUpBase::ANIM_OUTRO}));
             // Unscaled time lets the splash animate while the time scale is 0, which the
             // paused-game test below depends on.
             EXPECT_EQ(root.GetComponent<engine::Animator>()->updateMode(), engine::AnimatorUpdateMode::UnscaledTime);
         }},
        {TemplatePaths::kLoadingScreen,
         [](GameObject& root) {
             auto screen = root.GetComponent<VLGameCore::LoadGame::VLLoadScreen>();
             ASSERT_TRUE(screen);
             EXPECT_TRUE(screen->GetLoadingText());
         }},
        {TemplatePaths::kInfo,
         [](GameObject& root) {
             auto info = root.GetComponent<ZUDiru::UI::PopUpInfo>();
             ASSERT_TRUE(info);
             EXPECT_TRUE(info->GetBodyText());
             EXPECT_TRUE(Knows(root.GetComponent<UIAnimator>(), {PopUpBase::ANIM_INTRO, PopUpBase::ANIM_OUTRO}));
         }},
        {TemplatePaths::kForceConnection,
         [](GameObject& root) {
             auto popUp = root.GetComponent<ZUDiru::UI::PopUpForceConnection>();
             ASSERT_TRUE(popUp);
             EXPECT_FALSE(popUp->AllowHardBackButtonPress());
             EXPECT_TRUE(Knows(root.GetComponent<UIAnimator>(), {PopUpBase::ANIM_INTRO, PopUpBase::ANIM_OUTRO}));
         }},
        {TemplatePaths::kIDFA, [](GameObject& root) { EXPECT_TRUE(root.GetComponent<ZUDiru::VLIDFAPopUp>()); }},
        {TemplatePaths::kVorlenIDFA, [](GameObject& root) { EXPECT_TRUE(root.GetComponent<ZUDiru::VLIDFAPopUp>()); }},
        {TemplatePaths::kSettings,
         [](GameObject& root) {
             using VLUserInterface::SettingsPopUp;
             auto popUp = root.GetComponent<SettingsPopUp>();
             ASSERT_TRUE(popUp);
             const SettingsPopUp::Controls& c = popUp->GetControls();
             // The toggles are animated separately from the pop-up, so their own animators need
             // both resting states and both slides.
             for (const Handle<UIAnimator>& toggle : {c.soundToggle, c.musicToggle, c.hapticToggle})
                 EXPECT_TRUE(Knows(toggle, {SettingsPopUp::ANIM_ON, SettingsPopUp::ANIM_OFF, SettingsPopUp::ANIM_SLIDEON,
                                            SettingsPopUp::ANIM_SLIDEOFF}));
             EXPECT_TRUE(c.hapticToggleGroup && c.restorePurchasesButton && c.feedbackButton &&
                         c.privacyPolicyButton && c.subscriptionLink);
             EXPECT_TRUE(Knows(root.GetComponent<UIAnimator>(), {PopUpBase::ANIM_INTRO, PopUpBase::ANIM_OUTRO}));
         }},
    };
    for (const auto& [path, check] : templates) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(engine::Templates::IsRegistered(path));
        Handle<GameObject> copy = engine::Object::Instantiate(path, canvas->transform());
        ASSERT_TRUE(copy);
        // An ASSERT that fails inside a check returns from that lambda only, so the copy is still
        // destroyed and the remaining templates are still tried.
        check(*copy);
        engine::Object::DestroyImmediate(copy.get());
    }
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(GameTemplatesTest, EveryPopUpOpensWithItsTextsAndClosesAfterItsOutro) {
    // Offline, so the forced-connection pop-up stays until it is closed here.
    platform::Reachability::SetInternetReachable(false);
    for (const char* path : {TemplatePaths::kInfo, TemplatePaths::kForceConnection, TemplatePaths::kIDFA,
                             TemplatePaths::kVorlenIDFA, TemplatePaths::kSettings}) {
        SCOPED_TRACE(path);
        bool closed = false;
        // Opening through the base type lets one loop drive five different pop-ups; the callback
        // sets closed, which is declared inside the loop and so starts false for each path.
        Handle<PopUpBase> popUp = PopUpBase::ShowPopup<PopUpBase>(path, [&] { closed = true; });
        ASSERT_TRUE(popUp);
        auto group = popUp->GetComponent<engine::UI::CanvasGroup>();
        Frames(1);
        EXPECT_LT(group->alpha(), 1.0f) << "fading in";
        // Together with the frame above this is 1.05 s, by which time the intro must have reached
        // full alpha.
        Frames(20);
        EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
        int texts = 0;
        // Reads what was really drawn in the last frame. A text whose key is missing shows up as
        // KEY NOT FOUND, and c.source is printed to tell which one.
        for (const auto& c : engine::render::LastDisplayList().commands) {
            if (c.kind != engine::render::DrawKind::Text) continue;
            ++texts;
            EXPECT_EQ(c.text.find("KEY NOT FOUND"), std::string::npos) << c.source;
        }
        // Without a minimum count the loop above would also pass when no text was drawn at all.
        EXPECT_GE(texts, 3);

        popUp->Close(false);
        // Two frames are 0.1 s, too short for the outro. The ten after them bring the total to 0.6
        // s, when the pop-up must be destroyed, its callback run and the active count back to 0
        // for the next path.
        Frames(2);
        EXPECT_TRUE(popUp) << "still there while it fades out";
        Frames(10);
        EXPECT_FALSE(popUp);
        EXPECT_TRUE(closed);
        EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    }
}

TEST_F(GameTemplatesTest, TheSplashFadesInAndClosesOnRealTimeEvenWithTheGamePaused) {
    engine::Time::SetTimeScale(0.0f);
    bool closed = false;
    Handle<ZUDiru::UI::SplashScreenUI> splash =
        PopUpBase::ShowPopup<ZUDiru::UI::SplashScreenUI>(TemplatePaths::kSplash, [&] { closed = true; });
    ASSERT_TRUE(splash);
    // The argument is the time in seconds until closing starts. Frames below add up to 1 s with
    // the splash still open, then to 2.5 s, when it must be gone.
    splash->InitSplash(2.0f);
    EXPECT_FLOAT_EQ(splash->GetOpacity(), 0.0f);
    Frames(4);  // 0.2 s
    EXPECT_GT(splash->GetOpacity(), 0.0f);
    EXPECT_LT(splash->GetOpacity(), 1.0f);
    Frames(16);  // 1 s
    EXPECT_FLOAT_EQ(splash->GetOpacity(), 1.0f);
    EXPECT_FALSE(closed);
    Frames(30);  // past 2 s and the fade-out
    EXPECT_TRUE(closed);
    EXPECT_FALSE(splash);
    engine::Time::SetTimeScale(1.0f);
}

// While the splash fades out the screen behind it shows through only once
// its own logo and title are gone: two titles never show at once.
TEST_F(GameTemplatesTest, TheSplashsLogoIsGoneBeforeWhatIsBehindShowsThrough) {
    Handle<ZUDiru::UI::SplashScreenUI> splash = PopUpBase::ShowPopup<ZUDiru::UI::SplashScreenUI>(TemplatePaths::kSplash, {});
    ASSERT_TRUE(splash);
    Handle<engine::UI::CanvasGroup> whole = splash->GetComponent<engine::UI::CanvasGroup>();
    engine::Transform* logoObject = splash->transform()->Find("SplashLogo");
    ASSERT_TRUE(whole);
    ASSERT_NE(logoObject, nullptr);
    Handle<engine::UI::CanvasGroup> logo = logoObject->gameObject()->GetComponent<engine::UI::CanvasGroup>();
    ASSERT_TRUE(logo);
    splash->InitSplash(0.5f);
    bool seenThrough = false;
    // At most 40 frames, or 2 s, so a splash that never closes fails the last expectation rather
    // than looping forever.
    for (int i = 0; i < 40 && splash; ++i) {
        Frames(1);
        // The splash can be destroyed inside Frames, and its two canvas groups go with it, so the
        // handle is tested again before they are read.
        if (!splash) break;
        // A whole alpha strictly between 0 and 1 is a frame in which the background shows through;
        // in each of those the logo must already be at 0.
        if (whole->alpha() < 1.0f && whole->alpha() > 0.0f) {
            seenThrough = true;
            EXPECT_FLOAT_EQ(logo->alpha(), 0.0f) << "frame " << i;
        }
    }
    // Guards against an empty pass: a splash that vanished in one frame would never reach the logo
    // check.
    EXPECT_TRUE(seenThrough);
    EXPECT_FALSE(splash);
}

TEST_F(GameTemplatesTest, TheShippedSoundListHasTheSoundsThePopUpsAndWidgetsPlay) {
    std::shared_ptr<VLAudio::AudioSoundList> list = VLAudio::AudioSoundList::Load("Audio/SoundList");
    ASSERT_TRUE(list);
    // A missing entry or clip stops the test, because the next line would read through a null
    // pointer; a clip of zero length only records a failure.
    for (const char* name : {"ButtonPositive", "ButtonNegative", "AutoButton", "CoinWidgetTallyUp", "CoinWidgetTallyDown"}) {
        const VLAudio::AudioClipReference* entry = list->Find(name);
        ASSERT_NE(entry, nullptr) << name;
        ASSERT_TRUE(entry->audioClip) << name;
        EXPECT_GT(entry->audioClip->length(), 0.0f) << name;
    }
}

}  // namespace
