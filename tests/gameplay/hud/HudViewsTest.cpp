/*
 * Drives the level HUD as live scene objects: the game over and level won pop-ups, the moves
 * counter, the start screen, the settings exit, the top bar and the screen animator. The fixture
 * publishes the services these views work with and records what comes out of them, analytics
 * reports in one ordered list and game over, restart and revive events in counters. A test calls a
 * view's methods or sends gameplay events, advances time with Frames (0.05 s a frame unless told
 * otherwise), then compares the records and the view's state. Many tests press twice, because an
 * action that ends a pop-up must take effect once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ads/AdSystemBase.h"
#include "core/ads/AdsManager.h"
#include "core/events/GameCoreEvents.h"
#include "core/facade/Umbrella.h"
#include "core/progress/LocalBank.h"
#include "core/progress/ProgressManager.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "gameplay/board/MovesManager.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/flow/GameplayEvents.h"
#include "gameplay/flow/GameplayProgressManager.h"
#include "gameplay/hud/GameScreen.h"
#include "gameplay/hud/HudAnalytics.h"
#include "gameplay/hud/HudTemplates.h"
#include "gameplay/hud/MovesRemainingWidget.h"
#include "gameplay/hud/PopUpGameOver.h"
#include "gameplay/hud/PopUpLevelComplete.h"
#include "gameplay/hud/ScreenAnimator.h"
#include "gameplay/hud/SettingsExitButton.h"
#include "gameplay/hud/StartScreen.h"
#include "gameplay/level/LevelManager.h"
#include "presentation/screens/ScreenManager.h"
#include "presentation/widgets/SettingsPopUp.h"
#include "settings/liveops/DataEditor.h"
#include "settings/liveops/ModelStore.h"
#include "tests/presentation/widgets/WidgetServices.h"

using engine::Handle;
using VLGameCore::Bank::BaseBank;
using VLGameCore::Bank::LocalBank;
using VLGameCore::Events::GameCoreEvents;

namespace {

// The tests' expected numbers come from here: a revive costs 100 coins, gives 5 moves, and the
// video offer ends after 2 revives. The FTUE flags are off so that the moves counter shows without
// waiting for a tutorial.
constexpr const char* kGameplay = R"({"models": [
  {"$type": "Gameplay.ContinueSettings", "$id": "c", "CostOfRevive": 100, "ReviveExtraMovesGiven": 5, "ReviveLimit": 2},
  {"$type": "Gameplay.FTUE", "$id": "f", "GameplayFTUE": false, "HammerFTUE": false, "SawFTUE": false}
]})";

// Gives the bank a single currency, "coin", the same id the tests pass when they add and read
// money.
class Coins : public BaseBank::IDelegate {
public:
    std::string GetGameRewardCurrencyID() override { return "coin"; }
    std::vector<std::string> GetGameCurrenciesOrrin() override { return {"coin"}; }
};

// An ads service that keeps the requests and answers only when told.
class ScriptedAds : public VLAds::Ads::AdsManager {
public:
    // Nothing is shown and onFinish is not called here. The test decides when, how often or
    // whether the ad answers, which is how late, double and absent answers are played through.
    void TryToShowInterstitial(const std::string& location, std::function<void()> onFinish, bool) override {
        interstitials.push_back(location);
        pendingInterstitial = std::move(onFinish);
    }
    void ShowRewardAdAd(const std::string& location, std::function<void(VideoResult)> onFinish) override {
        videos.push_back(location);
        // One slot holds the latest callback, so a second request would replace the first; the
        // videos list still shows how many were made.
        pendingVideo = std::move(onFinish);
    }
    std::vector<std::string> interstitials;
    std::vector<std::string> videos;
    std::function<void()> pendingInterstitial;
    std::function<void(VideoResult)> pendingVideo;
};

// Adds the bank, the progress tracker, the HUD templates and the analytics hooks to the widget
// fixture, and subscribes its counters to the events that the HUD is expected to send.
class HudViewsTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Balancy::DataEditor::ResetForTests();
        // The settings are parsed and made current before PrepareGeneratedData builds from them. A
        // test that needs other settings has to repeat the same three steps, reset included.
        Balancy::ModelStore::SetCurrent(Balancy::ModelStore::Parse({{"Gameplay", kGameplay}}));
        Balancy::DataEditor::PrepareGeneratedData();
        // The services of the widget tests, with a bank over save data and a stage tracker.
        Look::GameTemplates::RegisterAll();
        RegisterPopUpHooks();
        engine::Handle<engine::GameObject> host = engine::GameObject::Create("Core UI");
        coreUIInterface = host->AddComponent<ZUDiru::Interface::CoreUIInterface>();
        canvas = engine::UI::UIFactory::CreateCanvas("CoreCanvas");
        // The canvas and the info pop-up are set on the interface before CoreUI is initialised
        // with it.
        coreUIInterface->SetSceneCanvas(engine::Handle<engine::GameObject>(canvas->gameObject()));
        coreUIInterface->SetInfoPopUp(engine::Templates::Load(Look::TemplatePaths::kInfo));
        coreUI = std::make_unique<ZUDiru::UI::CoreUI>();
        coreUI->Initialise(coreUIInterface);
        network = std::make_unique<ZUDiru::Network::NetworkSettingsManager>();
        network->Initialise(coreUIInterface);
        ZUDiru::Umbrella::InitialiseCoreUmbrella(nullptr, saveData.get(), nullptr, nullptr, {}, nullptr, coreUI.get(),
                                                 network.get(), {}, nullptr, {});
        PublishHaptics();
        localBank = std::make_unique<LocalBank>(saveData.get());
        // The bank gets a pointer to the coins member. That member is declared before localBank,
        // so it is destroyed after it.
        localBank->InitialiseBank(&coins);
        progress = std::make_unique<VLGameCore::Progress::ProgressManager>();
        // The umbrella receives raw pointers; the fixture keeps ownership of both the tracker and
        // the bank.
        ZUDiru::Umbrella::InitialiseGameCoreUmbrella(nullptr, progress.get(), localBank.get());
        PublishLocalisation();
        PublishAudio();
        HudTemplates::RegisterAll();
        HudAnalytics::Hooks hooks;
        // Both hooks write to the same list, so the tests can check the order between a closed
        // loss and its funnel event. The prefix "loss:" tells the two kinds apart, and the second
        // argument of the funnel event is dropped.
        hooks.gameLossClosed = [this](const std::string& result) { reports.push_back("loss:" + result); };
        hooks.funnelEvent = [this](const std::string& name, const std::string&) { reports.push_back(name); };
        HudAnalytics::SetHooks(hooks);
        // These callbacks capture the fixture and count from SetUp on, so a test that opens two
        // pop-ups sees the sum of both.
        GameCoreEvents::GameOver.Subscribe([this] { ++gameOvers; });
        GameCoreEvents::GameRestarted.Subscribe([this] { ++restarts; });
        GameplayEvents::ReviveEvent.Subscribe([this] { ++revives; });
    }
    void TearDown() override {
        // The bank is disposed while the services around it are still there; the object itself is
        // freed at the end.
        localBank->Dispose();
        HudAnalytics::ResetForTests();
        GameplayEvents::ResetForTests();
        GameManager::ResetForTests();
        GameplayProgressManager::ResetForTests();
        MovesManager::ResetForTests();
        LevelManager::ResetForTests();
        VLUserInterface::ScreenManager::ResetForTests();
        Balancy::DataEditor::ResetForTests();
        Balancy::ModelStore::SetCurrent(nullptr);
        WidgetTest::TearDown();
        // Freed only after the base teardown, because the umbrella was handed raw pointers to both
        // objects.
        localBank.reset();
        progress.reset();
    }

    // Shows the pop-up as running out of moves would and gives it two frames, 0.1 s, to settle.
    // The returned handle tests false once the pop-up has been destroyed, which the tests use to
    // see that it closed.
    Handle<PopUpGameOver> OpenGameOver() {
        Handle<PopUpGameOver> popUp = ZUDiru::UI::PopUpBase::ShowPopup<PopUpGameOver>(PopUpGameOver::PREFAB_PATH);
        if (popUp) popUp->ConfigGameOverPopup("out_of_moves");
        Frames(2);
        return popUp;
    }
    // Puts the scripted service into the umbrella under its base type and returns the derived
    // handle, so that the test can read the requests and answer them. Tests that do not call this
    // run without an ads service.
    Handle<ScriptedAds> PublishAds() {
        Handle<engine::GameObject> host = engine::GameObject::Create("AdsManager");
        Handle<ScriptedAds> ads = host->AddComponent<ScriptedAds>();
        ZUDiru::Umbrella::InitialiseAdsUmbrella(Handle<VLAds::Ads::AdsManager>(ads));
        return ads;
    }
    // An empty handle counts as not interactable, so the handle is checked before the button is
    // asked.
    static bool Interactable(const Handle<engine::UI::Button>& button) { return button && button->interactable(); }
    static engine::UI::Text* TextOf(const Handle<engine::UI::Text>& text) { return text.get(); }

    Coins coins;
    std::unique_ptr<LocalBank> localBank;
    std::unique_ptr<VLGameCore::Progress::ProgressManager> progress;
    std::vector<std::string> reports;
    int gameOvers = 0;
    int restarts = 0;
    int revives = 0;
};

}  // namespace

TEST_F(HudViewsTest, GameOverShowsTheOffersOfTheContinueSettings) {
    Handle<PopUpGameOver> popUp = OpenGameOver();
    ASSERT_TRUE(popUp);
    const PopUpGameOver::Controls& c = popUp->GetControls();
    // Cost and moves are the 100 and 5 of kGameplay. The video button is offered because no revive
    // has been used yet, against a limit of 2.
    EXPECT_EQ(c.costText->text(), "100");
    EXPECT_EQ(c.movesText->text(), "+5 Moves");
    EXPECT_EQ(c.progressText->text(), "0%");
    EXPECT_TRUE(c.reviveRvButton->activeSelf());
    EXPECT_TRUE(c.outOfLivesPanel->activeSelf());
    EXPECT_FALSE(c.levelFailedPanel->activeSelf());
    EXPECT_FALSE(c.shop->activeSelf());

    // Progress is whole percent with grouping; halves of a percent round up here.
    EXPECT_EQ(PopUpGameOver::FormatProgress(0.666f), "67%");
    // The upper end: a full 1.0 gives 100%, while 0.666 above is 66.6 percent and goes up to 67%.
    EXPECT_EQ(PopUpGameOver::FormatProgress(1.0f), "100%");
}

TEST_F(HudViewsTest, ACoinReviveIsPaidOnceHoweverOftenItIsPressed) {
    localBank->AddMoney(250, "", "", "coin");
    Handle<PopUpGameOver> popUp = OpenGameOver();
    ASSERT_TRUE(popUp);
    popUp->ReviveCoins();
    // This press comes while the first revive is still closing the pop-up. It must neither charge
    // nor report again: 250 - 100 leaves 150, where a second charge would leave 50.
    popUp->ReviveCoins();
    EXPECT_EQ(localBank->FetchCurrentMoney("coin"), 150) << "one revive bought";
    EXPECT_TRUE(popUp->IsBusy());
    // Every button is locked while the pop-up is busy, not just the one that was pressed.
    for (const auto& button : popUp->GetControls().buttons) EXPECT_FALSE(Interactable(button));
    EXPECT_EQ(reports, (std::vector<std::string>{"loss:revive", "game_resume"}));
    EXPECT_EQ(revives, 0) << "the revive follows the outro";

    // 30 frames are 1.5 s, enough for the outro to end, the revive event to go out and the pop-up
    // to be destroyed.
    Frames(30);
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(localBank->FetchCurrentMoney("coin"), 150);
    EXPECT_FALSE(popUp) << "closed";
}

TEST_F(HudViewsTest, TooFewCoinsShowTheShopWithTheLossAlreadyClosedAsARevive) {
    // One coin short of the price of 100, so this is the closest case that must be refused.
    localBank->AddMoney(99, "", "", "coin");
    Handle<PopUpGameOver> popUp = OpenGameOver();
    ASSERT_TRUE(popUp);
    popUp->ReviveCoins();
    EXPECT_TRUE(popUp->GetControls().shop->activeSelf());
    EXPECT_EQ(localBank->FetchCurrentMoney("coin"), 99);
    // The choice is reported, not the payment: the loss closes as a revive before the coins are checked.
    EXPECT_EQ(reports, (std::vector<std::string>{"loss:revive", "game_resume"}));
    // A refused payment does not lock the pop-up: the player can press again or close the shop.
    EXPECT_FALSE(popUp->IsBusy());
    popUp->ReviveCoins();
    EXPECT_EQ(reports.size(), 2u) << "reported once per pop-up";
    popUp->CloseShop();
    EXPECT_FALSE(popUp->GetControls().shop->activeSelf());
    // The same 1.5 s that completes a paid revive must change nothing here: the pop-up stays open
    // and no revive is sent.
    Frames(30);
    EXPECT_TRUE(popUp);
    EXPECT_EQ(revives, 0);
}

TEST_F(HudViewsTest, AVideoReviveWaitsForTheVideoAndAFailedOneLeavesThePopUpAsItWas) {
    Handle<ScriptedAds> ads = PublishAds();
    Handle<PopUpGameOver> popUp = OpenGameOver();
    ASSERT_TRUE(popUp);
    popUp->ReviveRv();
    popUp->ReviveRv();
    ASSERT_EQ(ads->videos, std::vector<std::string>{"continue"}) << "a second press while the video runs does nothing";
    EXPECT_EQ(reports, (std::vector<std::string>{"loss:revive", "game_resume"})) << "reported when chosen";

    // The callback is taken out of its slot before it is called, which leaves the slot to the next
    // request.
    auto skipped = std::move(ads->pendingVideo);
    skipped(VLAds::Ads::AdsManager::VideoResult::Skipped);
    EXPECT_FALSE(popUp->IsBusy());
    // The buttons locked for the video are given back after a skip, so the offer can be chosen
    // again.
    EXPECT_TRUE(Interactable(popUp->GetControls().buttons.front()));

    // The retry asks for a second video, but the reports stay at the two entries of the first
    // choice.
    popUp->ReviveRv();
    ASSERT_EQ(ads->videos.size(), 2u);
    auto watched = std::move(ads->pendingVideo);
    watched(VLAds::Ads::AdsManager::VideoResult::Finished);
    EXPECT_EQ(reports, (std::vector<std::string>{"loss:revive", "game_resume"}));
    Frames(30);
    EXPECT_EQ(revives, 1);
    EXPECT_FALSE(popUp);
}

TEST_F(HudViewsTest, TheVideoReviveIsGoneAtTheLimitButCoinsStillRevive) {
    // Fetched before the events are sent, so that the manager exists to count them. Two revives
    // reach the ReviveLimit of 2.
    GameplayProgressManager* flow = GameplayProgressManager::Instance();
    ASSERT_NE(flow, nullptr);
    GameplayEvents::SendReviveEvent();
    GameplayEvents::SendReviveEvent();
    ASSERT_EQ(flow->ReviveCount(), 2);
    localBank->AddMoney(100, "", "", "coin");
    Handle<PopUpGameOver> popUp = OpenGameOver();
    ASSERT_TRUE(popUp);
    EXPECT_FALSE(popUp->GetControls().reviveRvButton->activeSelf());
    // The limit takes away the video offer only: the coin revive still goes through and spends all
    // 100 coins.
    popUp->ReviveCoins();
    EXPECT_EQ(localBank->FetchCurrentMoney("coin"), 0);
}

TEST_F(HudViewsTest, GivingUpSwitchesPanelsAndReplayRestartsOnce) {
    Handle<PopUpGameOver> popUp = OpenGameOver();
    ASSERT_TRUE(popUp);
    // The back button cannot leave the level half-ended.
    ZUDiru::Events::CoreEvents::SendSystemBackPressedEvent();
    Frames(20);
    ASSERT_TRUE(popUp);
    // The first close does not end the level, it switches to the panel that asks for confirmation;
    // AreYouSureClose switches back.
    popUp->OutOfMovesClose();
    EXPECT_FALSE(popUp->GetControls().outOfLivesPanel->activeSelf());
    EXPECT_TRUE(popUp->GetControls().levelFailedPanel->activeSelf());
    popUp->AreYouSureClose();
    EXPECT_TRUE(popUp->GetControls().outOfLivesPanel->activeSelf());
    popUp->OutOfMovesClose();
    // Giving up is reported each time the player goes to the second panel, so going back and
    // returning gives two pairs. A revive choice, by contrast, is reported once per pop-up.
    EXPECT_EQ(reports, (std::vector<std::string>{"loss:give_up", "game_lost", "loss:give_up", "game_lost"}));

    // The first choice wins: the second Replay and the BackHome after it are ignored because the
    // pop-up is already leaving.
    popUp->Replay();
    popUp->Replay();
    popUp->BackHome();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(gameOvers, 1) << "the restart fails the level once";
    Frames(30);
    EXPECT_FALSE(popUp);
}

TEST_F(HudViewsTest, BackHomeGoesOnWithoutAnAdsServiceAndOnceWithOne) {
    {
        // With no ads service there is nothing to wait for, so leaving sends the game over event
        // within the 30 frames, once for the two presses.
        Handle<PopUpGameOver> popUp = OpenGameOver();
        ASSERT_TRUE(popUp);
        popUp->BackHome();
        popUp->BackHome();
        Frames(30);
        EXPECT_EQ(gameOvers, 1);
        EXPECT_FALSE(popUp);
    }
    // An ads service that shows the interstitial and answers after it.
    Handle<ScriptedAds> ads = PublishAds();
    // A second pop-up in the same test: gameOvers stands at 1 from the first, so it must stay 1
    // until the ad answers and end at 2.
    Handle<PopUpGameOver> popUp = OpenGameOver();
    ASSERT_TRUE(popUp);
    popUp->BackHome();
    Frames(30);
    ASSERT_EQ(ads->interstitials, std::vector<std::string>{"game_end_lost"});
    EXPECT_EQ(gameOvers, 1) << "waits for the ad";
    auto finished = std::move(ads->pendingInterstitial);
    finished();
    // A service that answers twice must not end the level twice.
    finished();
    Frames(30);
    EXPECT_EQ(gameOvers, 2);
    EXPECT_FALSE(popUp);
}

TEST_F(HudViewsTest, BackHomeAsksForNoInterstitialBeforeTheStartLevel) {
    // Repeats the records of kGameplay and adds ad settings with a start level of 3. The whole set
    // is replaced, so the continue and tutorial settings have to be given again.
    constexpr const char* kLateAds = R"({"models": [
  {"$type": "Gameplay.ContinueSettings", "$id": "c", "CostOfRevive": 100, "ReviveExtraMovesGiven": 5, "ReviveLimit": 2},
  {"$type": "Gameplay.FTUE", "$id": "f", "GameplayFTUE": false, "HammerFTUE": false, "SawFTUE": false},
  {"$type": "Gameplay.AdSettings", "$id": "a", "InterstitialStartLevel": 3, "InterstitialEveryXLevels": 1}
]})";
    Balancy::DataEditor::ResetForTests();
    Balancy::ModelStore::SetCurrent(Balancy::ModelStore::Parse({{"Gameplay", kLateAds}}));
    Balancy::DataEditor::PrepareGeneratedData();
    Handle<ScriptedAds> ads = PublishAds();
    Handle<PopUpGameOver> popUp = OpenGameOver();
    ASSERT_TRUE(popUp);
    popUp->BackHome();
    Frames(30);
    // The service is published and would record a request, so the empty list shows that the pop-up
    // did not ask.
    EXPECT_TRUE(ads->interstitials.empty()) << "level 1 is before the start level";
    EXPECT_EQ(gameOvers, 1);
    EXPECT_FALSE(popUp);
}

TEST_F(HudViewsTest, BackHomeStopsWaitingForAnInterstitialThatNeverAnswers) {
    Handle<ScriptedAds> ads = PublishAds();
    Handle<PopUpGameOver> popUp = OpenGameOver();
    ASSERT_TRUE(popUp);
    popUp->BackHome();
    // Stops 20 frames, or 1 s, short of the limit, when the pop-up must still be waiting. The 60
    // frames that follow are 3 s, which passes the limit and leaves time for the outro.
    Frames(static_cast<int>(PopUpGameOver::INTERSTITIAL_WAIT_LIMIT / 0.05f) - 20);
    EXPECT_EQ(gameOvers, 0);
    Frames(60);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_FALSE(popUp);
    // A late answer changes nothing.
    if (ads->pendingInterstitial) ads->pendingInterstitial();
    EXPECT_EQ(gameOvers, 1);
}

TEST_F(HudViewsTest, TheMovesCounterPulsesAsTheBudgetRunsLow) {
    Handle<engine::GameObject> screen = engine::Templates::Load(GameScreen::PREFAB_PATH);
    ASSERT_TRUE(screen);
    Handle<engine::GameObject> copy = engine::Object::Instantiate(screen, canvas->transform());
    Handle<MovesRemainingWidget> widget = copy->GetComponentInChildren<MovesRemainingWidget>();
    ASSERT_TRUE(widget);
    // Set after the widget exists and before the frames run, so the counter is expected to show 4.
    MovesManager::Instance()->SetCurrentLives(4);
    Frames(2);
    EXPECT_TRUE(widget->IsBudgetShown()) << "with the tutorials off the counter shows";
    EXPECT_EQ(widget->GetParts().remainingLivesText->text(), "4");
    EXPECT_EQ(widget->GetParts().currentLevel->text(), "Level 1");

    struct Step {
        int moves;
        float target;
        float duration;
    };
    // The order matters for reading the table: 5 expects the same target and duration as the 1
    // before it, and 0 goes back to the milder values of 2 and 3.
    const Step steps[] = {{3, 1.2f, 0.33f}, {2, 1.2f, 0.33f}, {1, 1.3f, 0.2f}, {5, 1.3f, 0.2f}, {0, 1.2f, 0.33f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.moves);
        // Sent directly rather than through MovesManager, so the text is checked against the
        // number carried by the event.
        GameplayEvents::SendRemainingMovesChangedEvent(s.moves);
        EXPECT_EQ(widget->GetParts().remainingLivesText->text(), std::to_string(s.moves));
        EXPECT_FLOAT_EQ(widget->PulseTarget(), s.target);
        EXPECT_FLOAT_EQ(widget->PulseDuration(), s.duration);
    }
    // The pulse swings between 1 and its target.
    float low = 10.0f, high = 0.0f;
    // 40 steps of 0.02 s cover 0.8 s, more than two durations of 0.33 s, so both ends of the swing
    // are sampled. The 0.07 tolerance allows for samples that fall beside a peak.
    for (int i = 0; i < 40; ++i) {
        Frames(1, 0.02);
        const float scale = widget->GetParts().remainingLivesText->transform()->localScale().x;
        low = std::min(low, scale);
        high = std::max(high, scale);
    }
    EXPECT_NEAR(low, 1.0f, 0.07f);
    EXPECT_NEAR(high, 1.2f, 0.07f);

    // The next level laid out under the same screen: its number, and no pulse left over.
    progress->OverrideLevel(1);
    GameCoreEvents::SendLevelGeneratedEvent();
    EXPECT_EQ(widget->GetParts().currentLevel->text(), "Level 2");
    // A target of 0 stands for no pulse, and the text must be back at scale 1 instead of stopping
    // at the size it had in mid swing.
    EXPECT_FLOAT_EQ(widget->PulseTarget(), 0.0f);
    EXPECT_FLOAT_EQ(widget->GetParts().remainingLivesText->transform()->localScale().x, 1.0f);
}

TEST_F(HudViewsTest, TheMovesCounterWaitsForItsTutorialOnlyWhenTutorialsRun) {
    Handle<engine::GameObject> screen = engine::Object::Instantiate(engine::Templates::Load(GameScreen::PREFAB_PATH),
                                                                    canvas->transform());
    Handle<MovesRemainingWidget> widget = screen->GetComponentInChildren<MovesRemainingWidget>();
    ASSERT_TRUE(widget);
    // The widget is told to wait, but kGameplay switches the tutorials off, so no tutorial would
    // ever release it; the counter must show anyway.
    widget->SetWaitForMovesTutorial(true);
    Frames(2);
    EXPECT_TRUE(widget->IsBudgetShown()) << "tutorials are off";
}

TEST_F(HudViewsTest, TheLevelWonPopUpLeadsOnOnce) {
    int ledOn = 0;
    Handle<PopUpLevelComplete> popUp =
        ZUDiru::UI::PopUpBase::ShowPopup<PopUpLevelComplete>(PopUpLevelComplete::PREFAB_PATH);
    ASSERT_TRUE(popUp);
    popUp->ConfigLevelCompletePopup([&] { ++ledOn; });
    // Runs to 5 frames, or 0.25 s, before the timer ends. The next 10 frames cross it, which
    // places the call within half a second.
    Frames(static_cast<int>(popUp->PopupDuration() / 0.05f) - 5);
    EXPECT_EQ(ledOn, 0);
    Frames(10);
    EXPECT_EQ(ledOn, 1);
    Frames(30);
    // The further 1.5 s lets the pop-up close, and closing must not lead on a second time.
    EXPECT_EQ(ledOn, 1);
    EXPECT_FALSE(popUp);

    // Next before the timer: once, and the timer adds nothing.
    Handle<PopUpLevelComplete> second =
        ZUDiru::UI::PopUpBase::ShowPopup<PopUpLevelComplete>(PopUpLevelComplete::PREFAB_PATH);
    ASSERT_TRUE(second);
    second->ConfigLevelCompletePopup([&] { ++ledOn; });
    // Closing twice by hand and then running 4 s adds one call in all, taking the count from 1 to
    // 2.
    second->CloseLevelCompletePopup();
    second->CloseLevelCompletePopup();
    Frames(80);
    EXPECT_EQ(ledOn, 2);
}

TEST_F(HudViewsTest, TheScreenAnimatorCallsBackAfterTheLongestStatePlaying) {
    Handle<engine::GameObject> host = engine::GameObject::Create("View");
    Handle<ScreenAnimator> animator = host->AddComponent<ScreenAnimator>();
    animator->AddAnimator(host->AddComponent<engine::Animator>(std::string("Animators/HudPanel")));
    // 0.5 s lets the intro finish, so that the wait measured next is that of the idle state.
    Frames(10);  // "In" then idle
    int called = 0;
    animator->PlayOutroAnimations([&] { ++called; });
    Frames(5);  // 0.25 s: the idle state's 0.3 s not yet over
    EXPECT_EQ(called, 0);
    // Three more frames make 0.4 s since the call, which is past the 0.3 s.
    Frames(3);
    EXPECT_EQ(called, 1);

    // Without animators the callback still comes, on a later frame.
    Handle<ScreenAnimator> bare = engine::GameObject::Create("Bare")->AddComponent<ScreenAnimator>();
    // The callback must not run inside the call itself, so a caller can finish its own work first;
    // it arrives with the next frame.
    bare->PlayOutroAnimations([&] { ++called; });
    EXPECT_EQ(called, 1);
    Frames(1);
    EXPECT_EQ(called, 2);
}

TEST_F(HudViewsTest, ThePlayButtonStartsOneGame) {
    int started = 0;
    GameCoreEvents::GameStarted.Subscribe([&] { ++started; });
    Handle<engine::GameObject> screen = engine::Object::Instantiate(
        engine::Templates::Load(StartScreen::PREFAB_PATH), canvas->transform());
    Handle<StartScreen> start = screen->GetComponent<StartScreen>();
    ASSERT_TRUE(start);
    Frames(2);
    auto play = screen->transform()->Find("Content/PlayButton")->gameObject()->GetComponent<engine::UI::Button>();
    // The click event is invoked directly, twice with no frame between, so the guard against a
    // second start has to act at once.
    play->onClick().Invoke();
    play->onClick().Invoke();
    EXPECT_EQ(started, 1);
}

TEST_F(HudViewsTest, TheSettingsExitShowsOnlyInALevelAndEndsTheStageWithoutAFailure) {
    // Outside a level the exit is hidden.
    Handle<VLUserInterface::SettingsPopUp> settings =
        ZUDiru::UI::PopUpBase::ShowPopup<VLUserInterface::SettingsPopUp>(Look::TemplatePaths::kSettings);
    ASSERT_TRUE(settings);
    Frames(2);
    // The argument true includes inactive objects; without it the hidden exit could not be found
    // and checked.
    Handle<SettingsExitButton> exit = settings->GetComponentInChildren<SettingsExitButton>(true);
    ASSERT_TRUE(exit);
    EXPECT_FALSE(exit->gameObject()->activeSelf());
    settings->Close(false);
    Frames(20);

    // The exit is expected once a game screen is in the scene and a stage is active. The settings
    // pop-up is opened anew after both are in place.
    engine::Object::Instantiate(engine::Templates::Load(GameScreen::PREFAB_PATH), canvas->transform());
    progress->StartStage(-1, -1, "");
    ASSERT_TRUE(progress->IsStageActive());
    settings = ZUDiru::UI::PopUpBase::ShowPopup<VLUserInterface::SettingsPopUp>(Look::TemplatePaths::kSettings);
    Frames(2);
    exit = settings->GetComponentInChildren<SettingsExitButton>(true);
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->gameObject()->activeSelf());
    int stageFailures = 0;
    const uint64_t token = GameCoreEvents::GameStageFailed.Subscribe([&] { ++stageFailures; });
    // Taken before the clicks, to show that leaving does not change the attempt number.
    const int32_t attempts = GameManager::Instance()->AttemptNb();
    exit->OnClick();
    exit->OnClick();
    EXPECT_FALSE(progress->IsStageActive()) << "the stage ends as left";
    EXPECT_EQ(gameOvers, 0) << "leaving is no failure";
    EXPECT_EQ(stageFailures, 0) << "the tracker counts no failed stage";
    EXPECT_EQ(GameManager::Instance()->AttemptNb(), attempts);
    // The subscriber refers to a local counter, so it is removed before the test function returns.
    GameCoreEvents::GameStageFailed.Unsubscribe(token);
    Frames(20);
    EXPECT_FALSE(settings);
}

TEST_F(HudViewsTest, TheTopBarLeavesWhileABoosterIsAimedAndComesBack) {
    Handle<engine::GameObject> copy =
        engine::Object::Instantiate(engine::Templates::Load(GameScreen::PREFAB_PATH), canvas->transform());
    Handle<GameScreen> screen = copy->GetComponent<GameScreen>();
    ASSERT_TRUE(screen);
    Frames(2);
    engine::Transform* top = copy->transform()->Find("Content/TopUI");
    ASSERT_NE(top, nullptr);

    GameplayEvents::SendBoosterPressed(nullptr, nullptr);
    // Two presses are followed by a single used event below, which must end the mode: presses are
    // not counted.
    GameplayEvents::SendBoosterPressed(nullptr, nullptr);
    EXPECT_TRUE(screen->IsBoosterModeActive());
    Frames(10);
    EXPECT_GT(top->localPosition().y, 300.0f) << "out of sight";

    GameplayEvents::SendBoosterUsed("hammer_booster");
    EXPECT_FALSE(screen->IsBoosterModeActive());
    Frames(10);
    // Within 0.5 s the bar is back at its resting height of 0, to within one unit.
    EXPECT_NEAR(top->localPosition().y, 0.0f, 1.0f);
    // A cancel that arrives after the mode has ended must be harmless and leave it off.
    GameplayEvents::SendBoosterCancelled(nullptr, nullptr);
    EXPECT_FALSE(screen->IsBoosterModeActive()) << "nothing to leave";
}
