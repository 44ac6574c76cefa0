/*
 * Runs the booster tutorials end to end on a small real board: pop-up, highlighted bar button,
 * highlighted plank or row, use of the booster, saved completion. The fixture builds services,
 * canvases, camera and input. A test then lays planks, sets the level, builds a tutorial from
 * stage specs and lays out the board, which is when a stage can become active. Claim and the tap
 * helpers carry the lesson forward through fed pointer events, and the results are read from the
 * board, the bank, the save and the recorded events, log lines and milestones. The last test
 * checks the shipped configuration in place of hand-made specs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/facade/CoreUIInterface.h"
#include "core/input/VLInputController.h"
#include "core/json/JsonSerializer.h"
#include "core/network/NetworkSettingsManager.h"
#include "core/save/buckets/game/BucketBoosters.h"
#include "core/ui/CoreUI.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/factory/UIFactory.h"
#include "gameplay/board/Brick.h"
#include "gameplay/board/TileCell.h"
#include "gameplay/boosters/BoosterLooks.h"
#include "gameplay/boosters/BoosterTemplates.h"
#include "gameplay/flow/FlowAnalytics.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/LevelRegistry.h"
#include "gameplay/tutorial/FTUEController.h"
#include "gameplay/tutorial/FTUEIds.h"
#include "gameplay/tutorial/FTUEPanel.h"
#include "gameplay/tutorial/FTUEStageList.h"
#include "gameplay/tutorial/TutorialTemplates.h"
#include "gameplay/tutorial/boosters/AxeBoosterFTUEStage.h"
#include "gameplay/tutorial/boosters/ChainsawBoosterFTUEStage.h"
#include "gameplay/tutorial/boosters/PopUpBoosterUnlocked.h"
#include "meta/home/TabToolbarConfig.h"
#include "presentation/install/PresentationInstallers.h"
#include "presentation/look/Theme.h"
#include "presentation/popups/PopUpBase.h"
#include "presentation/templates/GameTemplates.h"
#include "presentation/vorlen/Vorlen.h"
#include "tests/gameplay/board/BoardTestSupport.h"
#include "tests/gameplay/boosters/BoosterTestSupport.h"

namespace {

using boostertest::kAxe;
using boostertest::kSaw;
using engine::Handle;
using engine::Vector2;

// The remote booster records (the axe from level 5 with 2 uses, the saw from
// level 10 with none) and the tutorial switches.
std::string Gameplay(bool hammerLesson = true, bool sawLesson = true) {
    auto b = [](bool v) { return v ? "true" : "false"; };
    // BoosterDatas refers to the two booster records by their $id, so an id changed in one place
    // has to change in the other. The text is split around the two lesson flags, which go in as
    // bare JSON words.
    return std::string(R"({"models": [
  {"$type": "BoosterData", "$id": "booster.hammer", "ClientId": "hammer_booster", "UnlockLevel": 5, "UnlockUses": 2,
   "InitialCost": 100, "IncrementCost": 50, "LevelCap": 5, "PricePackOf3": 250},
  {"$type": "BoosterData", "$id": "booster.chainsaw", "ClientId": "chainsaw_booster", "UnlockLevel": 10, "UnlockUses": 0,
   "InitialCost": 150, "IncrementCost": 50, "LevelCap": 5, "PricePackOf3": 350},
  {"$type": "Gameplay.Boosters", "$id": "gameplay.boosters", "BoosterDatas": ["booster.hammer", "booster.chainsaw"]},
  {"$type": "Gameplay.FTUE", "$id": "gameplay.ftue", "GameplayFTUE": true, "HammerFTUE": )") +
           b(hammerLesson) + R"(, "SawFTUE": )" + b(sawLesson) + "}]}";
}

// The cell is column, then row. With ThreePlanks, {3, 1} is the middle cell of the plank over
// columns 2 to 4 in row 1.
FTUEStageSpec AxeSpec(engine::Vector2Int cell) {
    FTUEStageSpec spec;
    spec.kind = "AxeBooster";
    spec.id = FTUEIds::FTUE_BOOSTER_AXE;
    spec.level = 1;  // the booster's unlock level decides
    spec.booster = kAxe;
    spec.popUpHeader = "FTUE.BoosterAxe.PopUpHeader";
    spec.tutorialHeader = "FTUE.BoosterAxe.TutorialHeader";
    spec.highlightedBrick = cell;
    return spec;
}

// Names no cell, unlike the axe's spec: the saw stage finds the row to show by itself.
FTUEStageSpec SawSpec() {
    FTUEStageSpec spec;
    spec.kind = "ChainsawBooster";
    spec.id = FTUEIds::FTUE_BOOSTER_CHAINSAW;
    spec.level = 1;
    spec.booster = kSaw;
    return spec;
}

// The booster lessons over a real board seen by a camera, with the booster
// bar, the bank, pop-ups on a core canvas and the board's touch input.
class BoosterTutorialTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // Set before the canvases and the camera exist, as the tests compare and tap positions in
        // the pixels of this screen.
        engine::Screen::SetSize(720, 1280);
        ZUDiru::UI::PopUpBase::ResetForTests();
        Look::GameTemplates::RegisterAll();
        RegisterPopUpHooks();
        TutorialTemplates::RegisterAll();
        BoosterLooks::Register();
        Handle<engine::GameObject> host = engine::GameObject::Create("Core UI");
        coreUIInterface = host->AddComponent<ZUDiru::Interface::CoreUIInterface>();
        coreCanvas = engine::UI::UIFactory::CreateCanvas("CoreCanvas");
        // CoreUI is initialised with this interface, so the canvas is handed over first.
        coreUIInterface->SetSceneCanvas(Handle<engine::GameObject>(coreCanvas->gameObject()));
        coreUI = std::make_unique<ZUDiru::UI::CoreUI>();
        coreUI->Initialise(coreUIInterface);
        network = std::make_unique<ZUDiru::Network::NetworkSettingsManager>();
        network->Initialise(coreUIInterface);
        // Only borrowed by the services. The fixture owns it, which is why TearDown stops the
        // services before it resets the pointer.
        services.coreUI = coreUI.get();
        services.Start();
        UseGameplay(Gameplay());
        gate = engine::GameObject::Create("Input")->AddComponent<ZUDiru::Input::VLInputController>();
        gate->Initialise({});
        // Hands coreUI, network and gate to the facade, so it has to come after all three are
        // made.
        PublishServices();
        // Both callbacks write into the fixture: milestone names are kept in the order sent, and
        // cleared goes up by one for each brick reported.
        FlowAnalytics::SetMilestoneSender([this](const std::string& name, bool) { milestones.push_back(name); });
        GameplayEvents::ClearedBlockEvent.Subscribe([this](Brick*) { ++cleared; });

        auto toolbar = std::make_unique<TabToolbarConfig>();
        // Flick is shaped around this value: its first move, 15, stays under 20, and its second,
        // 40, goes past it.
        toolbar->swipeIgnoreThreshold = 20.0f;
        toolbar->fastSwipeTime = 0.25f;
        TabToolbarConfig::SetInstance(std::move(toolbar));
        auto cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->SetTag(engine::Camera::kMainCameraTag);
        const auto rotation = engine::Quaternion::Euler({72.0f, 0.0f, 0.0f});
        // The offset is turned by the same rotation as the camera, so the camera sits 21 units
        // back along its own z axis and the world origin stays in the middle of the view. Changing
        // the angle alone keeps that true.
        cameraObject->transform()->SetPositionAndRotation(rotation * engine::Vector3{0.0f, 0.0f, -21.0f}, rotation);
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetFieldOfView(40.0f);
        InputManager::ResetForTests();
        InputManager::Instance();
        BoosterManager::Instance();
        gameCanvas = engine::UI::UIFactory::CreateCanvas("GameCanvas", Look::Theme::kReferenceResolution, 0.5f, 0);
        BoosterTemplates::AddBoosterBar(gameCanvas->transform());
        services.progress->OverrideLevel(4);  // level 5 is played
    }
    // Order matters at the end: the services and the facade were given raw pointers to coreUI and
    // network, so these two are released after everything that may still use them.
    void TearDown() override {
        FTUEController::ResetForTests();
        FlowAnalytics::ResetForTests();
        InputManager::ResetForTests();
        TabToolbarConfig::ResetForTests();
        services.Stop();
        BoardTest::TearDown();
        ZUDiru::UI::PopUpBase::ResetForTests();
        network.reset();
        coreUI.reset();
    }

    // The facade again with the touch gate and the network check (the services publish neither).
    void PublishServices() {
        // The old facade is dropped before the new one is filled. It takes raw pointers out of
        // services, so a test that opens the services again has to call this again as well.
        ZUDiru::Umbrella::ResetForTests();
        ZUDiru::Umbrella::InitialiseCoreUmbrella(nullptr, services.save.get(), nullptr, nullptr, {}, nullptr,
                                                 coreUI.get(), network.get(), gate, nullptr, {});
        ZUDiru::Umbrella::InitialiseGameCoreUmbrella(nullptr, services.progress.get(), services.bank.get());
    }
    static void UseGameplay(const std::string& gameplay) {
        // The store is replaced before the generated data is prepared, since that data is built
        // from the current models. A later call in a test replaces what SetUp installed.
        Balancy::DataEditor::ResetForTests();
        Balancy::ModelStore::SetCurrent(Balancy::ModelStore::Parse({{"Gameplay", gameplay}}));
        Balancy::DataEditor::PrepareGeneratedData();
    }

    // Three horizontal planks of a 5 x 5 board, at rows 0, 1 and 3 (row 2, the middle, is empty).
    void ThreePlanks() {
        NewLevel(5, 5);
        // The arguments are column, row, length, vertical and colour. The three calls fill (0,0)
        // to (1,0), (2,1) to (4,1) and (1,3) to (2,3), one plank to a row, so clearing any one of
        // these rows removes exactly one plank.
        Plank(0, 0, 2, false, red);
        Plank(2, 1, 3, false, blue);
        Plank(1, 3, 2, false, red);
        DeriveRim();
    }

    // Runs one frame after building so the controller can start. Switches and models have to be in
    // place before this; the stage itself is looked for after LayOut.
    Handle<FTUEController> Tutorial(const std::vector<FTUEStageSpec>& specs) {
        Handle<FTUEController> controller = TutorialTemplates::BuildTutorial(specs);
        Frame(1);
        return controller;
    }
    // Calling it again after a level change builds the board anew, which gives a waiting lesson
    // its next chance to start.
    void LayOut() {
        Build();
        Frame(3);
    }

    // Searches the scene on each call, so the result is empty while no pop-up is open, and tests
    // assert on it before using it.
    Handle<PopUpBoosterUnlocked> OpenPopUp() const { return engine::Object::FindObjectOfType<PopUpBoosterUnlocked>(); }
    void Claim() {
        Handle<PopUpBoosterUnlocked> popUp = OpenPopUp();
        // A failed ASSERT in a helper leaves the helper only, and the calling test goes on. The
        // same holds for TapPanelButton.
        ASSERT_TRUE(popUp);
        popUp->OnPressedClaim();
        // Gives the pop-up time to go away and the stage time to show its first highlight, which
        // the tests look at right after.
        Frame(40);
    }
    // A null part counts as not shown, and so does a part whose own object is active under an
    // inactive parent.
    static bool Shown(const engine::Component* part) { return part && part->gameObject()->activeInHierarchy(); }
    // A tap where the player sees the panel's button.
    void TapPanelButton(FTUEPanel* panel) {
        ASSERT_TRUE(Shown(panel->Button()));
        // The position is taken from the button's place on screen and sent through the pointer
        // input, so a button that is drawn in the wrong place or covered fails the test, which a
        // direct click call would not show.
        const Vector2 at = FTUEPanel::ScreenCentreOf(panel->Button()->rectTransform().get());
        Tap(at);
    }
    static void Tap(Vector2 at) {
        // Down and up are fed in separate frames, so the input code sees a press and then a
        // release.
        engine::Input::FeedPointer(0, engine::PointerAction::Down, at.x, at.y);
        Frame();
        engine::Input::FeedPointer(0, engine::PointerAction::Up, at.x, at.y);
        Frame();
    }
    Vector2 ScreenOf(int column, int row) {
        // Goes through the camera, so a cell's position matches what is drawn, and rounds it to
        // whole pixels.
        const engine::Vector3 p = camera->WorldToScreenPoint(BoardManager::Instance()->GetBrickPosition(column, row));
        return {std::round(p.x), std::round(p.y)};
    }
    // A quick flick to the right from the cell.
    void Flick(int column, int row) {
        const Vector2 start = ScreenOf(column, row);
        engine::Input::FeedPointer(0, engine::PointerAction::Down, start.x, start.y);
        Frame();
        // These are distances from the start, not steps: the finger is at +15, +40, +60 and +90,
        // one frame apart, and is lifted at +90.
        for (float dx : {15.0f, 40.0f, 60.0f, 90.0f}) {
            engine::Input::FeedPointer(0, engine::PointerAction::Move, start.x + dx, start.y);
            Frame();
        }
        engine::Input::FeedPointer(0, engine::PointerAction::Up, start.x + 90.0f, start.y);
        Frame();
    }
    int Swipes() const {
        // Counts the captured log lines that mention a swipe since lines was last cleared, so
        // clear it first to count a single flick.
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("Swipe: ") != std::string::npos;
        }));
    }
    // An id that was never saved reads as false.
    static bool Saved(const std::string& id) { return Vorlen::GetBool(FTUEStage::FTUE_COMPLETE_KEY, false, id); }
    static int Uses(const char* id) { return BoosterManager::GetBoosterUses(id); }
    // Reads the bank directly, so a balance below zero would show here whatever GetBoosterUses
    // returns.
    int64_t RawBalance(const char* id) { return services.bank->FetchCurrentMoney(id); }
    int Unlocks(const char* id) const {
        // Matches the whole event text, so a second unlock of the same booster makes this 2.
        return static_cast<int>(std::count(services.events.begin(), services.events.end(), std::string("unlocked:") + id));
    }

    boostertest::BoosterServices services;
    std::unique_ptr<ZUDiru::UI::CoreUI> coreUI;
    std::unique_ptr<ZUDiru::Network::NetworkSettingsManager> network;
    Handle<ZUDiru::Interface::CoreUIInterface> coreUIInterface;
    Handle<engine::UI::Canvas> coreCanvas;
    Handle<engine::UI::Canvas> gameCanvas;
    Handle<ZUDiru::Input::VLInputController> gate;
    Handle<engine::Camera> camera;
    std::vector<std::string> milestones;
    int cleared = 0;
};

TEST_F(BoosterTutorialTest, TheAxeLessonWaitsForTheBoostersLevelThenGuidesToOnePlankAndTakesTheUseMade) {
    ThreePlanks();
    // Progress counts from zero: 3 means level 4 is played, one short of the axe's unlock level 5.
    services.progress->OverrideLevel(3);
    Handle<FTUEController> controller = Tutorial({AxeSpec({3, 1})});
    LayOut();
    // The stage's own level says 1; the booster unlocks at 5.
    EXPECT_EQ(controller->ActiveFTUEStage(), nullptr);
    EXPECT_FALSE(BoosterManager::IsBoosterUnlocked(kAxe));

    services.progress->OverrideLevel(4);
    LayOut();
    auto* stage = dynamic_cast<AxeBoosterFTUEStage*>(controller->ActiveFTUEStage());
    // The cast gives null both for no active stage and for a stage of another kind, so this one
    // check covers both.
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(controller->IsActive());
    EXPECT_TRUE(BoosterManager::IsBoosterUnlocked(kAxe));
    // Equals UnlockUses in the axe's record. The uses are there before the pop-up is claimed.
    EXPECT_EQ(Uses(kAxe), 2);
    EXPECT_EQ(Unlocks(kAxe), 1);
    ASSERT_TRUE(OpenPopUp());
    EXPECT_EQ(OpenPopUp()->HeaderText(), "FTUE.BoosterAxe.PopUpHeader");  // no table here: the key
    EXPECT_EQ(OpenPopUp()->UsesText(), "x2");
    EXPECT_EQ(OpenPopUp()->DescriptionText(), BoostersConfig::Get().Find(kAxe)->Description());

    Claim();
    FTUEPanel* panel = controller->GetFTUEPanel();
    // The bar button circled, with the hand on it.
    ASSERT_TRUE(Shown(panel->CircularCutout()));
    EXPECT_TRUE(Shown(panel->TapHandFtue()));
    ASSERT_NE(stage->BoosterButton(), nullptr);
    const Vector2 button = FTUEPanel::ScreenCentreOf(stage->BoosterButton());
    const Vector2 circle = FTUEPanel::ScreenCentreOf(panel->CircularCutout());
    EXPECT_NEAR(button.x, circle.x, 1.0f);
    EXPECT_NEAR(button.y, circle.y, 1.0f);

    // While it runs the board does not take swipes.
    Flick(1, 3);
    Frame(30);
    EXPECT_EQ(Swipes(), 0);
    ASSERT_NE(At(1, 3), nullptr);

    // The first tap, on the circled bar button, moves the lesson on to the plank. The second,
    // below, uses the axe.
    TapPanelButton(panel);
    EXPECT_FALSE(Shown(panel->CircularCutout()));
    ASSERT_TRUE(Shown(panel->RectangleCutout()));
    ASSERT_EQ(stage->BrickToExplode(), At(3, 1));
    // The highlight covers the plank on screen.
    const engine::Rect hole = panel->RectangleCutout()->screenRect();
    // The plank covers columns 2 to 4: both ends must lie in the hole, and the empty cell at
    // column 1 just outside it.
    EXPECT_TRUE(hole.Contains(ScreenOf(2, 1)));
    EXPECT_TRUE(hole.Contains(ScreenOf(4, 1)));
    EXPECT_FALSE(hole.Contains(ScreenOf(1, 1)));

    // Kept before tapping, because the button may be gone after the first tap and TapPanelButton
    // would then fail its own check.
    const Vector2 spot = FTUEPanel::ScreenCentreOf(panel->Button()->rectTransform().get());
    Tap(spot);
    // A second tap on the spot finds nothing more to do.
    Tap(spot);
    Frame(60);
    EXPECT_EQ(At(3, 1), nullptr);
    // Three planks less one. Together with a single cleared event it shows that the second tap
    // destroyed nothing.
    EXPECT_EQ(BoardManager::Instance()->RemainingBrickCount(), 2);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(controller->ActiveFTUEStage(), nullptr);
    EXPECT_FALSE(controller->IsActive());
    EXPECT_TRUE(Saved(FTUEIds::FTUE_BOOSTER_AXE));
    // Two uses were granted and the lesson's own stroke took one: 2 - 1 = 1.
    EXPECT_EQ(Uses(kAxe), 1);
    // The number is not the spec's level, which is 1. The saw's lesson, played at level 10, ends
    // in 10 in the same way.
    EXPECT_NE(std::find(milestones.begin(), milestones.end(), "end_tut_5"), milestones.end());
    EXPECT_FALSE(Shown(panel->RectangleCutout()));
    EXPECT_FALSE(panel->Background()->activeInHierarchy());

    // The board takes swipes again.
    lines.clear();
    Flick(1, 3);
    EXPECT_EQ(Swipes(), 1);
}

TEST_F(BoosterTutorialTest, AnAxeLessonStartedAgainAfterTheGameEndedMidWayGrantsNoMoreUses) {
    ThreePlanks();
    Handle<FTUEController> controller = Tutorial({AxeSpec({3, 1})});
    LayOut();
    ASSERT_NE(controller->ActiveFTUEStage(), nullptr);
    EXPECT_EQ(Uses(kAxe), 2);
    // The game ends before the lesson completes: nothing but the introduction was saved.
    engine::Object::Destroy(controller->gameObject());
    engine::Object::Destroy(OpenPopUp()->gameObject());
    Frame(2);
    ZUDiru::UI::PopUpBase::ResetForTests();
    services.Open();
    PublishServices();
    ASSERT_FALSE(Saved(FTUEIds::FTUE_BOOSTER_AXE));

    controller = Tutorial({AxeSpec({3, 1})});
    LayOut();
    ASSERT_NE(controller->ActiveFTUEStage(), nullptr);
    // Still 2 and not 4: the saved introduction keeps the second run from granting UnlockUses
    // again, and no second unlock event is sent.
    EXPECT_EQ(Uses(kAxe), 2);
    EXPECT_EQ(Unlocks(kAxe), 1);
    Claim();
    // The first tap is on the bar button, the second on the plank. Only the second spends a use,
    // which leaves 2 - 1 = 1.
    TapPanelButton(controller->GetFTUEPanel());
    TapPanelButton(controller->GetFTUEPanel());
    Frame(60);
    EXPECT_TRUE(Saved(FTUEIds::FTUE_BOOSTER_AXE));
    EXPECT_EQ(Uses(kAxe), 1);
}

TEST_F(BoosterTutorialTest, TheAxeFindsAnotherPlankWhenItsCellIsEmptyOrLocked) {
    NewLevel(5, 5);
    Plank(0, 1, 2, true, red, Brick::FLAG_LOCKED);  // cells (0,1) (0,0)
    Plank(1, 0, 1, false, red, Brick::FLAG_KEY);
    Plank(3, 3, 2, false, blue);
    DeriveRim();
    // The first cell lies in the locked vertical plank, the second holds nothing, so each pass
    // forces the stage to pick another plank. The test does not name the plank, only that it is
    // unlocked and open to the axe.
    for (engine::Vector2Int cell : {engine::Vector2Int{0, 1}, engine::Vector2Int{4, 4}}) {
        // Labels a failure with column and row as digits: 1 for (0,1), 44 for (4,4).
        SCOPED_TRACE(cell.x * 10 + cell.y);
        // Marks the lesson as not done so that both passes can start it, whatever was saved
        // before.
        Vorlen::SetBool(FTUEStage::FTUE_COMPLETE_KEY, false, FTUEIds::FTUE_BOOSTER_AXE);
        Handle<FTUEController> controller = Tutorial({AxeSpec(cell)});
        LayOut();
        auto* stage = dynamic_cast<AxeBoosterFTUEStage*>(controller->ActiveFTUEStage());
        ASSERT_NE(stage, nullptr);
        Claim();
        TapPanelButton(controller->GetFTUEPanel());
        ASSERT_NE(stage->BrickToExplode(), nullptr);
        EXPECT_FALSE(stage->BrickToExplode()->IsLocked());
        EXPECT_TRUE(stage->BrickToExplode()->CanUseAxe());
        // The pass stops before the axe is used, so no plank is lost, and the controller is
        // removed so that the next pass works with its own.
        engine::Object::Destroy(controller->gameObject());
        Frame(2);
    }
}

TEST_F(BoosterTutorialTest, TheSawLessonCutsARowWithPlanksAndABoosterIntroducedWithNoUsesStaysAtNone) {
    ThreePlanks();
    // Level 10 is played, the saw's unlock level.
    services.progress->OverrideLevel(9);
    Handle<FTUEController> controller = Tutorial({SawSpec()});
    LayOut();
    auto* stage = dynamic_cast<ChainsawBoosterFTUEStage*>(controller->ActiveFTUEStage());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(Uses(kSaw), 0);
    ASSERT_TRUE(OpenPopUp());
    Claim();
    FTUEPanel* panel = controller->GetFTUEPanel();
    TapPanelButton(panel);
    // The middle row holds no plank: the nearest row that does is shown.
    ASSERT_NE(stage->MiddleTileInRow(), nullptr);
    const int row = stage->MiddleTileInRow()->Coords().y;
    // Rows 1 and 3 are both one row from the empty middle row 2, so either is a right answer, and
    // the rest of the test follows the row chosen.
    EXPECT_TRUE(row == 1 || row == 3) << row;
    const engine::Rect hole = panel->RectangleCutout()->screenRect();
    // The hole spans the whole row from column 0 to 4, empty cells included, unlike the axe's
    // hole, which fits one plank.
    EXPECT_TRUE(hole.Contains(ScreenOf(0, row)));
    EXPECT_TRUE(hole.Contains(ScreenOf(4, row)));
    EXPECT_FALSE(hole.Contains(ScreenOf(2, 2)));

    TapPanelButton(panel);
    EXPECT_TRUE(BoosterManager::Instance()->IsChainsawActive());
    // Waits for the saw to finish, but for 600 frames at most, so a saw that never stops leads to
    // failed checks below and not to an endless loop.
    for (int i = 0; i < 600 && BoosterManager::Instance()->IsChainsawActive(); ++i) Frame();
    Frame(60);
    for (int column = 0; column < 5; ++column) EXPECT_EQ(At(column, row), nullptr) << column;
    // Each filled row holds a single plank, so cutting one leaves two of the three.
    EXPECT_EQ(BoardManager::Instance()->RemainingBrickCount(), 2);
    EXPECT_TRUE(Saved(FTUEIds::FTUE_BOOSTER_CHAINSAW));
    EXPECT_NE(std::find(milestones.begin(), milestones.end(), "end_tut_10"), milestones.end());
    // No use was granted, so none is taken: never below 0.
    EXPECT_EQ(Uses(kSaw), 0);
    EXPECT_EQ(RawBalance(kSaw), 0);
}

TEST_F(BoosterTutorialTest, ASwitchedOffLessonIntroducesNothingAndTheOtherStillRuns) {
    // Turns off the axe lesson before the tutorial is built, replacing the models from SetUp.
    UseGameplay(Gameplay(false, true));
    ThreePlanks();
    // Level 10 is past the axe's unlock level 5 too, so the switch is what keeps the axe locked
    // here, not the level.
    services.progress->OverrideLevel(9);
    Handle<FTUEController> controller = Tutorial({AxeSpec({3, 1}), SawSpec()});
    LayOut();
    ASSERT_NE(controller->ActiveFTUEStage(), nullptr);
    // The axe's spec comes first in the list, so this also shows that a switched-off stage does
    // not hold up the one behind it.
    EXPECT_EQ(controller->ActiveFTUEStage()->FtueId(), FTUEIds::FTUE_BOOSTER_CHAINSAW);
    EXPECT_FALSE(BoosterManager::IsBoosterUnlocked(kAxe));
    EXPECT_EQ(Uses(kAxe), 0);
    EXPECT_FALSE(Saved(FTUEIds::FTUE_BOOSTER_AXE));
}

// The shipped lessons stand at their boosters' shipped unlock levels, the
// axe's cell holds a plank it may take on that level, and the saw's level has
// a row it can cut.
TEST_F(BoosterTutorialTest, TheShippedBoosterLessonsStandAtTheUnlockLevelsOverAPlankTheAxeMayTake) {
    std::optional<std::string> gameplay = engine::Resources::LoadText("LiveOps/Gameplay.json");
    std::optional<std::string> order = engine::Resources::LoadText("LiveOps/LevelDataManager.json");
    std::optional<std::string> boosters = engine::Resources::LoadText("Configs/BoostersConfig.json");
    ASSERT_TRUE(gameplay && order && boosters);
    // Same steps as UseGameplay, spelled out because the shipped level order has to be parsed
    // together with the gameplay models.
    Balancy::DataEditor::ResetForTests();
    Balancy::ModelStore::SetCurrent(Balancy::ModelStore::Parse({{"Gameplay", *gameplay}, {"LevelDataManager", *order}}));
    Balancy::DataEditor::PrepareGeneratedData();
    bool ok = false;
    auto config = std::make_unique<BoostersConfig>();
    ASSERT_TRUE(config->FromJson(ZUDiru::Utils::JsonSerializer::JsonDecode(*boosters, ok)));
    BoostersConfig::SetInstance(std::move(config));
    LevelRegistry::RegisterTypes();

    // Without this count, a stage list with no booster lessons would skip the whole loop and pass.
    int checked = 0;
    for (const FTUEStageSpec& spec : FTUEStageList::Load()) {
        if (spec.kind != "AxeBooster" && spec.kind != "ChainsawBooster") continue;
        ++checked;
        const BoosterData* data = BoostersConfig::Get().Find(spec.booster);
        ASSERT_NE(data, nullptr) << spec.id;
        // Shipped specs must carry the true unlock level, while the hand-made specs above put 1
        // there.
        EXPECT_EQ(spec.level, data->UnlockLevel()) << spec.id;
        // Levels are fetched by an index from zero, so the lesson for level 5 looks up record 4.
        auto record = LevelManager::Instance()->GetLevel(spec.level - 1);
        ASSERT_TRUE(record && !record->LevelModels().empty());
        // Stored in the fixture's variant because Build lays the board from it. Only the first
        // model of the level is looked at.
        variant = LevelRegistry::FindVariant(record->LevelModels()[0]);
        ASSERT_TRUE(variant);
        if (spec.kind != "AxeBooster") {
            // The saw's lesson needs a row it can cut on its level: one with
            // a plank and no locked plank.
            const LevelModel& level = variant->GeneratedLevel();
            bool sawable = false;
            for (int32_t row = 0; row < level.Height(); ++row) {
                bool planks = false, locked = false;
                for (const auto& brick : level.Bricks()) {
                    // A brick covers the rows from its y up to, but not including, y + Height:
                    // with y 2 and height 3 these are rows 2, 3 and 4. Bricks outside the row are
                    // passed over.
                    if (row < brick->GridPos().y || row >= brick->GridPos().y + brick->Height()) continue;
                    planks = true;
                    locked |= brick->IsLocked();
                }
                // One good row is enough for the level. A row with no planks does not count, even
                // though nothing in it is locked.
                sawable |= planks && !locked;
            }
            EXPECT_TRUE(sawable) << spec.id;
            continue;
        }
        // The axe's check asks for the brick at a cell, which needs a built board. The saw's check
        // above works on the level data alone.
        Build();
        Brick* brick = At(spec.highlightedBrick.x, spec.highlightedBrick.y);
        ASSERT_NE(brick, nullptr) << spec.id;
        EXPECT_TRUE(brick->CanUseAxe());
        EXPECT_GE(brick->Size(), 2) << "a plank worth the lesson";
    }
    EXPECT_EQ(checked, 2);
    // The fixture's TearDown does not reset these two, so the shipped levels loaded here are
    // cleared before the next test.
    LevelManager::ResetForTests();
    LevelRegistry::ResetForTests();
}

}  // namespace
