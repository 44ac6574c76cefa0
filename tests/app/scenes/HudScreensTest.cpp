/*
 * Boots the program to its start screen for each test, then checks the level's views by what is
 * drawn, by pointer taps and by the sounds that start. The tests either swap in the game screen
 * and raise gameplay events themselves or start a real level, then drive the pop-ups through their
 * handlers. Stepping goes through one loop that also collects labels without a text. Coins and
 * boosters come from the program's one bank, so a test sets the balance it needs before it opens
 * an offer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "analytics/redshift/RedshiftAnalyticsProvider.h"
#include "app/scenes/Scenes.h"
#include "app/window/Painter.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/debug/Debugger.h"
#include "core/events/CoreEvents.h"
#include "core/events/GameCoreEvents.h"
#include "core/events/UIEvents.h"
#include "core/events/VLLoadEvents.h"
#include "core/facade/Umbrella.h"
#include "core/loading/VLLoadGameSettings.h"
#include "core/startup/Bootstrap.h"
#include "core/startup/SplashScreenInterface.h"
#include "core/time/NTPServerTimeManager.h"
#include "core/utils/ActionsDispatcher.h"
#include "engine/render/FrameRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/input/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/hud/GameScreen.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioOutput.h"
#include "gameplay/boosters/BoosterManager.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/flow/GameScreenManager.h"
#include "gameplay/flow/GameplayEvents.h"
#include "gameplay/hud/PopUpGameOver.h"
#include "gameplay/hud/PopUpLevelComplete.h"
#include "meta/bank/GameBank.h"
#include "meta/home/TabToolbarEvents.h"
#include "meta/levelcomplete/LevelCompleteSfxScript.h"
#include "meta/sounds/ButtonSounds.h"
#include "meta/sounds/ProjectAudioScripts.h"
#include "core/progress/BaseBank.h"
#include "platform/files/DataFolder.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/system/Reachability.h"
#include "presentation/install/PresentationInstallers.h"
#include "presentation/audio/AudioAccess.h"
#include "presentation/audio/AudioAutoButton.h"
#include "presentation/audio/AudioSoundList.h"
#include "presentation/popups/PopUpBase.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/server/BalancyServerInterface.h"
#include "tests/app/scenes/AppTestSupport.h"
#include "tests/platform/files/TempDir.h"

namespace {

using apptest::HasText;
using apptest::Paint;
using apptest::ResetStatics;

using engine::render::DisplayList;
using engine::render::DrawKind;

// Frame counts below are thirtieths of a second: 20 frames are about 0.7 seconds and 60 are two.
constexpr double kDt = 1.0 / 30.0;

// The program's own start-up, headless, to the start screen; then the
// level's views as the player sees them.
class HudScreensTest : public ::testing::Test {
protected:
    // Boots here because these tests all begin at the start screen. The installers and scenes are
    // registered after the reset, which clears them, and before Boot, which needs them.
    void SetUp() override {
        ResetStatics();
        platform::DataFolder::SetPath(m_data.Path());
        platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
        platform::Reachability::SetInternetReachable(false);
        engine::Screen::SetSize(540, 960);
        engine::Engine::AddLoadHook([] { ZUDiru::Utils::ActionsDispatcher::Initialize(); });
        RegisterPresentationInstallers();
        app::RegisterScenes();
        engine::Engine::Boot(app::kFirstScene);
        // A failed ASSERT in SetUp makes the test framework skip the test's body, so no test runs
        // against a half-started program.
        ASSERT_TRUE(StepUntil([] {
            return engine::SceneManager::GetActiveScene().name() == "MainScene" && ZUDiru::Umbrella::Audio();
        }));
        Frames(20);
    }
    void TearDown() override {
        ResetStatics();
        platform::DataFolder::Reset();
        platform::Reachability::SetInternetReachable(true);
    }

    bool StepUntil(const std::function<bool()>& done, int limit = 900) {
        for (int i = 0; i < limit; ++i) {
            engine::Engine::Step(kDt);
            // Looks at each frame and not just the last one, so a label that lacked its text for a
            // moment is caught too.
            for (const auto& c : engine::render::LastDisplayList().commands)
                if (c.kind == DrawKind::Text && c.text.find("KEY NOT FOUND") != std::string::npos)
                    missingKeys.push_back(c.source);
            if (done()) return true;
        }
        return false;
    }
    // The condition can't hold, so exactly this many frames run, with the watch for missing texts
    // still on.
    void Frames(int count) {
        StepUntil([] { return false; }, count);
    }
    // Asks the renderer again at each call, so a check made after a step sees the new frame.
    static const DisplayList& Drawn() { return engine::render::LastDisplayList(); }

    TempDir m_data;
    std::vector<std::string> missingKeys;
};

}  // namespace

TEST_F(HudScreensTest, TheStartScreenThenTheGameScreenWithItsCounter) {
    Paint("start");
    EXPECT_TRUE(HasText(Drawn(), "Play"));
    EXPECT_TRUE(HasText(Drawn(), "Level 1"));
    EXPECT_TRUE(HasText(Drawn(), "Timber Tumble"));

    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_SCREEN, false);
    // Lets the new screen come up before the event is sent, as an event reaches just those
    // subscribed at that moment.
    Frames(2);
    // The number is sent by hand, so the counter is tested without playing any moves.
    GameplayEvents::SendRemainingMovesChangedEvent(12);
    Frames(30);
    Paint("game");
    EXPECT_TRUE(HasText(Drawn(), "Level 1"));
    EXPECT_TRUE(HasText(Drawn(), "Moves"));
    EXPECT_TRUE(HasText(Drawn(), "12"));
    // The start screen must really be gone, not merely covered: its drawing would still be in the
    // list.
    EXPECT_FALSE(HasText(Drawn(), "Play"));
    EXPECT_TRUE(missingKeys.empty()) << missingKeys.front();
}

TEST_F(HudScreensTest, TheGameOverPopUpOffersRevivesThenReplayAndHome) {
    // A player who has spent the registration gift's coins.
    ASSERT_NE(GameBank::Bank(), nullptr);
    // A balance of zero can't pay for the revive, which is what leads to the "Not enough coins!"
    // box below.
    GameBank::Bank()->OverrideMoney(0, GameBank::DefaultCurrency());
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_SCREEN, false);
    Frames(10);
    GameManager::Instance()->GameOver("out_of_moves");
    // Reported twice in the same frame on purpose: the second report must not stack another pop-up
    // on the first.
    GameManager::Instance()->GameOver("out_of_moves");
    Frames(30);
    Paint("gameover");
    EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 1) << "one game-over pop-up";
    // "100" is the price of the revive in coins, matched as a label of its own.
    for (const char* text : {"Out of Moves!", "+5 Moves", "Continue", "100", "Free", "0%"})
        EXPECT_TRUE(HasText(Drawn(), text)) << text;

    PopUpGameOver* popUp = PopUpGameOver::Find();
    ASSERT_NE(popUp, nullptr);
    popUp->ReviveCoins();
    Frames(10);
    Paint("gameover-shop");
    EXPECT_TRUE(HasText(Drawn(), "Not enough coins!"));
    // The order follows the player's way: first the box on top is closed, then the offer itself is
    // declined, and that leads to the failed view.
    popUp->CloseShop();
    popUp->OutOfMovesClose();
    Frames(10);
    Paint("gameover-failed");
    for (const char* text : {"Level Failed", "Try Again", "Home"}) EXPECT_TRUE(HasText(Drawn(), text)) << text;

    popUp->BackHome();
    Frames(40);
    // Going home has to close the pop-up as well as change the screen, or it would stay over the
    // start screen.
    EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 0);
    EXPECT_TRUE(HasText(Drawn(), "Play")) << "back on the start screen";
    EXPECT_TRUE(missingKeys.empty()) << missingKeys.front();
}

// A new player: the registration gift lands where the coin counter and the
// booster bar read, through the one bank the program runs.
TEST_F(HudScreensTest, TheRegistrationGiftShowsOnTheCoinCounterAndTheBoosterBar) {
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    ASSERT_NE(bank, nullptr);
    // Read straight from the bank, so a failure here points to the gift itself, and one at the
    // drawn "200" below to the display.
    EXPECT_EQ(bank->FetchCurrentMoney(GameBank::DefaultCurrency()), 200);
    EXPECT_EQ(BoosterManager::GetBoosterUses("hammer_booster"), 1);
    EXPECT_EQ(BoosterManager::GetBoosterUses("chainsaw_booster"), 1);
    // Two seconds, because the counter runs up to its value instead of jumping there.
    Frames(60);
    Paint("gift");
    EXPECT_TRUE(HasText(Drawn(), "200")) << "the start screen's coin counter";
}

TEST_F(HudScreensTest, ACoinReviveFromTheBankClosesThePopUp) {
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    ASSERT_NE(bank, nullptr);
    // Measured and not assumed, so the sum at the end holds whatever the gift is worth.
    const int64_t held = bank->FetchCurrentMoney("coin");
    // Added under the default currency but read back as "coin"; the final sum works out because
    // both name the same balance.
    bank->AddMoney(150, "", "", GameBank::DefaultCurrency());
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_SCREEN, false);
    Frames(10);
    int revived = 0;
    GameplayEvents::ReviveEvent.Subscribe([&] { ++revived; });
    GameManager::Instance()->GameOver("out_of_moves");
    Frames(20);
    PopUpGameOver* popUp = PopUpGameOver::Find();
    ASSERT_NE(popUp, nullptr);
    popUp->ReviveCoins();
    // A second press with no frame in between: it must neither take the price again nor revive
    // twice.
    popUp->ReviveCoins();
    Frames(40);
    EXPECT_EQ(revived, 1);
    // With a gift of 200, adding 150 gives 350 and one revive at 100 leaves 250, which is held +
    // 50. Paying twice would leave 150.
    EXPECT_EQ(bank->FetchCurrentMoney("coin"), held + 50);
    EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 0);
}

TEST_F(HudScreensTest, TheLevelWonPopUpShowsTheLevelJustWon) {
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_SCREEN, false);
    Frames(10);
    // Shown directly from its template, without winning a level; the level it names is therefore
    // the one the new player stands at.
    engine::Handle<PopUpLevelComplete> popUp =
        ZUDiru::UI::PopUpBase::ShowPopup<PopUpLevelComplete>(PopUpLevelComplete::PREFAB_PATH);
    ASSERT_TRUE(popUp);
    bool ledOn = false;
    popUp->ConfigLevelCompletePopup([&] { ledOn = true; });
    Frames(20);
    Paint("won");
    for (const char* text : {"Well Done!", "Level 1 cleared!", "Next Level"})
        EXPECT_TRUE(HasText(Drawn(), text)) << text;
    // Nothing is pressed, so the callback has to come by itself within these frames, about 3.3
    // seconds after the pop-up was set up.
    Frames(80);
    EXPECT_TRUE(ledOn);
    EXPECT_TRUE(missingKeys.empty()) << missingKeys.front();
}

namespace {

// A tap as the window gives it: down, then up a frame later, at a screen point.
void Tap(engine::Vector2 at) {
    // Goes through the engine's input and not through a button's click event, so whatever lies on
    // top at that point takes the tap. The step between down and up lets the press be seen in a
    // frame of its own.
    engine::Input::FeedPointer(0, engine::PointerAction::Down, at.x, at.y);
    engine::Engine::Step(kDt);
    engine::Input::FeedPointer(0, engine::PointerAction::Up, at.x, at.y);
    engine::Engine::Step(kDt);
}

// The point where a player would tap the object. A missing object or one without a rectangle gives
// a default vector instead of a crash.
engine::Vector2 CentreOf(const engine::Handle<engine::GameObject>& object) {
    auto rect = object ? object->GetComponent<engine::UI::RectTransform>() : engine::Handle<engine::UI::RectTransform>();
    return rect ? rect->screenRect().center() : engine::Vector2{};
}

}  // namespace

// While "Not enough coins!" shows, taps on it and all around it reach none of
// the offers under it; its own button closes it.
TEST_F(HudScreensTest, TheNotEnoughCoinsBoxKeepsEveryTapOffTheOffersUnderIt) {
    // A player who has spent the registration gift's coins.
    ASSERT_NE(GameBank::Bank(), nullptr);
    GameBank::Bank()->OverrideMoney(0, GameBank::DefaultCurrency());
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_SCREEN, false);
    Frames(10);
    GameManager::Instance()->GameOver("out_of_moves");
    Frames(30);
    PopUpGameOver* popUp = PopUpGameOver::Find();
    ASSERT_NE(popUp, nullptr);
    // A reference to the pop-up's own parts, so the checks below read their current state; it is
    // valid as long as the pop-up lives.
    const PopUpGameOver::Controls& controls = popUp->GetControls();
    popUp->ReviveCoins();
    Frames(10);
    // Without the box on screen, the taps below would prove nothing about it.
    ASSERT_TRUE(controls.shop->activeInHierarchy());
    // Found first, since the loop below has to know which points belong to the box's own button.
    engine::Rect okay;
    for (const auto& button : controls.buttons)
        if (button && button->gameObject()->name() == "Okay") okay = button->rectTransform()->screenRect();
    // Every offer button and the close button: under the box or beside it
    // (where one lies under the box's own button, that one answers).
    for (const auto& button : controls.buttons) {
        // Hidden buttons can't be tapped, and the box's own button is kept for the end because it
        // closes the box.
        if (!button || !button->gameObject()->activeInHierarchy() || button->gameObject()->name() == "Okay") continue;
        const engine::Vector2 at = CentreOf(engine::Handle<engine::GameObject>(button->gameObject()));
        // A tap at such a point would rightly press "Okay" and close the box, spoiling the
        // remaining rounds.
        if (okay.Contains(at)) continue;
        Tap(at);
        // Gives an effect that takes a few frames the time to show before the checks.
        Frames(5);
        // The four checks cover the ways a tap could get through: closing the box, leaving the
        // offers, moving on to the failed view, or opening or closing a pop-up.
        EXPECT_TRUE(controls.shop->activeInHierarchy()) << button->gameObject()->name();
        EXPECT_TRUE(controls.outOfLivesPanel->activeSelf()) << button->gameObject()->name();
        EXPECT_FALSE(controls.levelFailedPanel->activeSelf()) << button->gameObject()->name();
        EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 1) << button->gameObject()->name();
    }
    // Pressed with a real tap too, so the test also shows that the box does not block its own
    // button.
    for (const auto& button : controls.buttons)
        if (button && button->gameObject()->name() == "Okay") Tap(CentreOf(engine::Handle<engine::GameObject>(button->gameObject())));
    Frames(5);
    EXPECT_FALSE(controls.shop->activeInHierarchy()) << "its own button closes it";
}

// On level 1 the moves counter waits for its lesson: then nothing of it shows,
// no empty ring; once it shows, it shows the number.
TEST_F(HudScreensTest, TheMovesBadgeShowsItsNumberOrNothing) {
    // Starts a real level instead of swapping the screen, because the badge's state depends on the
    // level being played.
    GameManager::Instance()->StartGame();
    ASSERT_TRUE(StepUntil([] { return GameScreen::Find() && BoardManager::Exist(); }));
    Frames(20);
    GameScreen* screen = GameScreen::Find();
    const engine::Transform* badge = screen->transform()->Find("Content/TopUI/MovesCounter");
    ASSERT_NE(badge, nullptr);
    // Looked up by name below the badge even while hidden, so that its state can be asked.
    const engine::Transform* number = badge->Find("MovesText");
    ASSERT_NE(number, nullptr);
    const bool numberShown = number->gameObject()->activeInHierarchy();
    EXPECT_FALSE(numberShown) << "level 1 teaches the moves later";
    int drawn = 0;
    // Searches without the flag that the button test below passes to take in inactive objects, so
    // hidden graphics are not counted.
    for (const auto& graphic : badge->gameObject()->GetComponentsInChildren<engine::UI::Graphic>()) {
        (void)graphic;
        ++drawn;
    }
    // The check above does not stop the test, so the badge is still judged by its own rule if the
    // number does show: then more than one graphic is needed, the number and something around it.
    if (numberShown) {
        EXPECT_GT(drawn, 1);
    } else {
        EXPECT_EQ(drawn, 0) << "a badge without its number shows nothing at all";
    }
}

// Every button of every view the program registers plays a sound of its own
// through the audio service (not the generic tap): its view binds one.
TEST_F(HudScreensTest, EveryButtonOfEveryViewHasItsOwnSound) {
    int views = 0;
    for (const std::string& path : engine::Templates::Paths()) {
        // Loads the template to inspect it, without showing it as a screen. Paths that give no
        // object are passed over.
        engine::Handle<engine::GameObject> view = engine::Templates::Load(path);
        if (!view) continue;
        // The flag takes in hidden buttons as well, such as those of a booster's locked state.
        const auto buttons = view->GetComponentsInChildren<engine::UI::Button>(true);
        if (buttons.empty()) continue;
        // Counts views that have buttons. The lower limit after the loop keeps the test from
        // passing on an empty or shortened list of templates.
        ++views;
        // A view gets its sounds from one of these two scripts, and either will do.
        EXPECT_TRUE(view->GetComponent<ProjectAudioScripts>() || view->GetComponent<LevelCompleteSfxScript>()) << path;
        for (const auto& button : buttons)
            EXPECT_TRUE(button->gameObject()->CompareTag(AudioAutoButton::DONT_TRIGGER_TAG))
                << path << ": " << button->gameObject()->name();
    }
    // Home, game screen, level-complete screen, game over, settings, lessons, boosters, consent, info...
    EXPECT_GE(views, 14);

    using Op = ButtonSounds::Operation;
    // Ties a button's path to the operation that plays its sound. The null entry says that the
    // unlocked booster button has no operation bound in this table, while its locked one has.
    const std::vector<std::pair<std::string, Op>> cases = {
        {"Pages/Content/PlayButton", &ProjectAudioScripts::PlayPosButtonSfx},
        {"Pages/Content/SettingsButton", &ProjectAudioScripts::PlayButtonNeutral},
        {"Toolbar/Tab1", &ProjectAudioScripts::PlaySwooshSFX},
        {"Panel/MusicRow/Switch", &ProjectAudioScripts::PlayMusicToggle},
        {"Panel/SoundRow/Switch", &ProjectAudioScripts::PlaySfxToggle},
        {"Panel/HapticsRow/Switch", &ProjectAudioScripts::PlayHapticSound},
        {"Panel/Close", &ProjectAudioScripts::PlayButtonNeutral},
        {"Panel/Feedback", &ProjectAudioScripts::PlayButtonNeutral},
        {"Screen/Home", &ProjectAudioScripts::PlayButtonPostitive},
        {"Content/BoosterBar/Booster-hammer_booster/Unlocked/Button", nullptr},
        {"Content/BoosterBar/Booster-hammer_booster/Locked/LockedButton", &ProjectAudioScripts::PlayButtonNeutral},
        {"ReviveCoins", &ProjectAudioScripts::PlayPosButtonSfx},
        {"Decline", &ProjectAudioScripts::PlayButtonNeutral},
    };
    for (const auto& [path, op] : cases) EXPECT_TRUE(ButtonSounds::OperationFor(path) == op) << path;
}

namespace {

// The sound list's entries that started sounding during the call.
std::set<std::string> HeardDuring(const std::function<void()>& call) {
    // Remembers the voices that were already sounding, since music or an earlier click may still
    // be playing.
    std::set<uint64_t> before;
    for (const engine::AudioVoice& voice : engine::AudioBackend::Voices()) before.insert(voice.id);
    // Any frames that the sound needs in order to start must be stepped inside the call.
    call();
    std::set<std::string> heard;
    std::shared_ptr<VLAudio::AudioSoundList> list = ZUDiru::Umbrella::Audio()->AudioSoundList();
    for (const engine::AudioVoice& voice : engine::AudioBackend::Voices()) {
        // Skips the voices known from before, and those without a clip, which can't be matched to
        // an entry.
        if (before.count(voice.id) || !voice.clip) continue;
        // An entry is a name with a pointer to a member of the sound list, so the list object is
        // needed to reach its clip. If two entries share a clip, both names are reported.
        for (const auto& [name, entry] : VLAudio::AudioSoundList::Entries())
            if (((*list).*entry).audioClip == voice.clip) heard.insert(name);
    }
    return heard;
}

// Asks for the parent's name too, because "Switch" occurs in several rows. Gives the first match
// or null; the plain pointer is good just as long as the button exists.
engine::UI::Button* ButtonAt(const std::string& parent, const std::string& name) {
    for (const auto& button : engine::Object::FindObjectsOfType<engine::UI::Button>()) {
        engine::Transform* up = button->transform()->parent();
        if (button->gameObject()->name() == name && up && up->gameObject()->name() == parent) return button.get();
    }
    return nullptr;
}

}  // namespace

// Pressed on the home screen and in the settings pop-up, the bound sounds play
// through the audio service; a switch sounds the state it was flipped to.
TEST_F(HudScreensTest, PressedButtonsAndAnOpeningPopUpAreHeard) {
    ZUDiru::Umbrella::AudioAccess* audio = ZUDiru::Umbrella::Audio();
    // With the effects off nothing would be heard, and the checks below would fail for the wrong
    // reason.
    ASSERT_TRUE(audio && audio->SFXEnabled());
    Frames(30);
    engine::UI::Button* settings = ButtonAt("Content", "SettingsButton");
    ASSERT_NE(settings, nullptr);
    // The two frames belong to the call, so the sound of the opening window is caught together
    // with that of the click.
    const std::set<std::string> opened = HeardDuring([&] {
        settings->onClick().Invoke();
        Frames(2);
    });
    EXPECT_TRUE(opened.count("globalButtonNeutral"));
    EXPECT_TRUE(opened.count("globalPopUpWindow")) << "the settings pop-up opening";
    Frames(30);
    engine::UI::Button* music = ButtonAt("MusicRow", "Switch");
    ASSERT_NE(music, nullptr);
    // Two presses try both directions and leave the music as it was.
    for (int press = 0; press < 2; ++press) {
        // Read before the press, as the expected sound is that of the new state: music that was on
        // has to give "globalSliderOff".
        const bool was = audio->MusicEnabled();
        const std::set<std::string> heard = HeardDuring([&] { music->onClick().Invoke(); });
        EXPECT_NE(audio->MusicEnabled(), was);
        EXPECT_TRUE(heard.count(was ? "globalSliderOff" : "globalSliderOn")) << "music switched " << !was;
    }
    engine::UI::Button* close = ButtonAt("Panel", "Close");
    ASSERT_NE(close, nullptr);
    const std::set<std::string> closing = HeardDuring([&] { close->onClick().Invoke(); });
    EXPECT_TRUE(closing.count("globalButtonNeutral"));
    // The generic tap must not sound on top of the button's own sound.
    EXPECT_FALSE(closing.count("AutoButton"));
    // Lets the settings pop-up close before the toolbar beneath it is used.
    Frames(40);
    engine::UI::Button* tab = ButtonAt("Toolbar", "Tab2");
    ASSERT_NE(tab, nullptr);
    // The tab's sound is looked for right after the click, with no frame stepped, so it has to
    // start within the click itself.
    EXPECT_TRUE(HeardDuring([&] { tab->onClick().Invoke(); }).count("globalSwoosh"));
    // A swipe of the home screen's pages.
    EXPECT_TRUE(HeardDuring([] { TabToolbarEvents::SendSwiped(-1); }).count("swipe"));
}
