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
#include "engine/runtime/Screen.h"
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
