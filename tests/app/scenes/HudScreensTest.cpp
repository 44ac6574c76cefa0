#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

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
#include "gameplay/boosters/BoosterManager.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/flow/GameScreenManager.h"
#include "gameplay/flow/GameplayEvents.h"
#include "gameplay/hud/PopUpGameOver.h"
#include "gameplay/hud/PopUpLevelComplete.h"
#include "meta/bank/GameBank.h"
#include "core/progress/BaseBank.h"
#include "platform/files/DataFolder.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/system/Reachability.h"
#include "presentation/install/PresentationInstallers.h"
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

constexpr double kDt = 1.0 / 30.0;

// The program's own start-up, headless, to the start screen; then the
// level's views as the player sees them.
class HudScreensTest : public ::testing::Test {
protected:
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
            for (const auto& c : engine::render::LastDisplayList().commands)
                if (c.kind == DrawKind::Text && c.text.find("KEY NOT FOUND") != std::string::npos)
                    missingKeys.push_back(c.source);
            if (done()) return true;
        }
        return false;
    }
    void Frames(int count) {
        StepUntil([] { return false; }, count);
    }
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
    Frames(2);
    GameplayEvents::SendRemainingMovesChangedEvent(12);
    Frames(30);
    Paint("game");
    EXPECT_TRUE(HasText(Drawn(), "Level 1"));
    EXPECT_TRUE(HasText(Drawn(), "Moves"));
    EXPECT_TRUE(HasText(Drawn(), "12"));
    EXPECT_FALSE(HasText(Drawn(), "Play"));
    EXPECT_TRUE(missingKeys.empty()) << missingKeys.front();
}

TEST_F(HudScreensTest, TheGameOverPopUpOffersRevivesThenReplayAndHome) {
    // A player who has spent the registration gift's coins.
    ASSERT_NE(GameBank::Bank(), nullptr);
    GameBank::Bank()->OverrideMoney(0, GameBank::DefaultCurrency());
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_SCREEN, false);
    Frames(10);
    GameManager::Instance()->GameOver("out_of_moves");
    GameManager::Instance()->GameOver("out_of_moves");
    Frames(30);
    Paint("gameover");
    EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 1) << "one game-over pop-up";
    for (const char* text : {"Out of Moves!", "+5 Moves", "Continue", "100", "Free", "0%"})
        EXPECT_TRUE(HasText(Drawn(), text)) << text;

    PopUpGameOver* popUp = PopUpGameOver::Find();
    ASSERT_NE(popUp, nullptr);
    popUp->ReviveCoins();
    Frames(10);
    Paint("gameover-shop");
    EXPECT_TRUE(HasText(Drawn(), "Not enough coins!"));
    popUp->CloseShop();
    popUp->OutOfMovesClose();
    Frames(10);
    Paint("gameover-failed");
    for (const char* text : {"Level Failed", "Try Again", "Home"}) EXPECT_TRUE(HasText(Drawn(), text)) << text;

    popUp->BackHome();
    Frames(40);
    EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 0);
    EXPECT_TRUE(HasText(Drawn(), "Play")) << "back on the start screen";
    EXPECT_TRUE(missingKeys.empty()) << missingKeys.front();
}

// A new player: the registration gift lands where the coin counter and the
// booster bar read, through the one bank the program runs.
TEST_F(HudScreensTest, TheRegistrationGiftShowsOnTheCoinCounterAndTheBoosterBar) {
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->FetchCurrentMoney(GameBank::DefaultCurrency()), 200);
    EXPECT_EQ(BoosterManager::GetBoosterUses("hammer_booster"), 1);
    EXPECT_EQ(BoosterManager::GetBoosterUses("chainsaw_booster"), 1);
    Frames(60);
    Paint("gift");
    EXPECT_TRUE(HasText(Drawn(), "200")) << "the start screen's coin counter";
}

TEST_F(HudScreensTest, ACoinReviveFromTheBankClosesThePopUp) {
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    ASSERT_NE(bank, nullptr);
    const int64_t held = bank->FetchCurrentMoney("coin");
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
    popUp->ReviveCoins();
    Frames(40);
    EXPECT_EQ(revived, 1);
    EXPECT_EQ(bank->FetchCurrentMoney("coin"), held + 50);
    EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 0);
}

TEST_F(HudScreensTest, TheLevelWonPopUpShowsTheLevelJustWon) {
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_SCREEN, false);
    Frames(10);
    engine::Handle<PopUpLevelComplete> popUp =
        ZUDiru::UI::PopUpBase::ShowPopup<PopUpLevelComplete>(PopUpLevelComplete::PREFAB_PATH);
    ASSERT_TRUE(popUp);
    bool ledOn = false;
    popUp->ConfigLevelCompletePopup([&] { ledOn = true; });
    Frames(20);
    Paint("won");
    for (const char* text : {"Well Done!", "Level 1 cleared!", "Next Level"})
        EXPECT_TRUE(HasText(Drawn(), text)) << text;
    Frames(80);
    EXPECT_TRUE(ledOn);
    EXPECT_TRUE(missingKeys.empty()) << missingKeys.front();
}

namespace {

// A tap as the window gives it: down, then up a frame later, at a screen point.
void Tap(engine::Vector2 at) {
    engine::Input::FeedPointer(0, engine::PointerAction::Down, at.x, at.y);
    engine::Engine::Step(kDt);
    engine::Input::FeedPointer(0, engine::PointerAction::Up, at.x, at.y);
    engine::Engine::Step(kDt);
}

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
    const PopUpGameOver::Controls& controls = popUp->GetControls();
    popUp->ReviveCoins();
    Frames(10);
    ASSERT_TRUE(controls.shop->activeInHierarchy());
    engine::Rect okay;
    for (const auto& button : controls.buttons)
        if (button && button->gameObject()->name() == "Okay") okay = button->rectTransform()->screenRect();
    // Every offer button and the close button: under the box or beside it
    // (where one lies under the box's own button, that one answers).
    for (const auto& button : controls.buttons) {
        if (!button || !button->gameObject()->activeInHierarchy() || button->gameObject()->name() == "Okay") continue;
        const engine::Vector2 at = CentreOf(engine::Handle<engine::GameObject>(button->gameObject()));
        if (okay.Contains(at)) continue;
        Tap(at);
        Frames(5);
        EXPECT_TRUE(controls.shop->activeInHierarchy()) << button->gameObject()->name();
        EXPECT_TRUE(controls.outOfLivesPanel->activeSelf()) << button->gameObject()->name();
        EXPECT_FALSE(controls.levelFailedPanel->activeSelf()) << button->gameObject()->name();
        EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 1) << button->gameObject()->name();
    }
    for (const auto& button : controls.buttons)
        if (button && button->gameObject()->name() == "Okay") Tap(CentreOf(engine::Handle<engine::GameObject>(button->gameObject())));
    Frames(5);
    EXPECT_FALSE(controls.shop->activeInHierarchy()) << "its own button closes it";
}

// On level 1 the moves counter waits for its lesson: then nothing of it shows,
// no empty ring; once it shows, it shows the number.
TEST_F(HudScreensTest, TheMovesBadgeShowsItsNumberOrNothing) {
    GameManager::Instance()->StartGame();
    ASSERT_TRUE(StepUntil([] { return GameScreen::Find() && BoardManager::Exist(); }));
    Frames(20);
    GameScreen* screen = GameScreen::Find();
    const engine::Transform* badge = screen->transform()->Find("Content/TopUI/MovesCounter");
    ASSERT_NE(badge, nullptr);
    const engine::Transform* number = badge->Find("MovesText");
    ASSERT_NE(number, nullptr);
    const bool numberShown = number->gameObject()->activeInHierarchy();
    EXPECT_FALSE(numberShown) << "level 1 teaches the moves later";
    int drawn = 0;
    for (const auto& graphic : badge->gameObject()->GetComponentsInChildren<engine::UI::Graphic>()) {
        (void)graphic;
        ++drawn;
    }
    if (numberShown) {
        EXPECT_GT(drawn, 1);
    } else {
        EXPECT_EQ(drawn, 0) << "a badge without its number shows nothing at all";
    }
}
