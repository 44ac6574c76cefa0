/*
 * Runs the tutorial stages on a real board, with save data, pop-ups and milestone tracking in
 * place. A test builds a board and a controller from stage specs, lays the level out and steps
 * frames until the controller starts the first stage that fits the level, is switched on and is
 * not yet completed. Claiming the pop-up, or for the swipe lesson clearing the planks, ends a
 * stage and saves it. The last tests check the shipped stage list against the shipped levels. Time
 * moves only through Frame, so each wait is a number of frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "../board/BoardTestSupport.h"
#include "core/facade/CoreUIInterface.h"
#include "core/facade/Umbrella.h"
#include "core/network/NetworkSettingsManager.h"
#include "core/progress/ProgressManager.h"
#include "core/save/SaveDataManager.h"
#include "core/save/buckets/game/ProjectSaveDataInterface.h"
#include "core/ui/CoreUI.h"
#include "engine/camera/Camera.h"
#include "gameplay/board/CameraMainController.h"
#include "engine/scene/Object.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/factory/UIFactory.h"
#include "gameplay/flow/FlowAnalytics.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/LevelRegistry.h"
#include "engine/scene/Resources.h"
#include "gameplay/tutorial/FTUEController.h"
#include "gameplay/tutorial/FTUEIds.h"
#include "gameplay/tutorial/FTUEPanel.h"
#include "gameplay/tutorial/HandMotion.h"
#include "gameplay/tutorial/HowToPlayFTUEStage.h"
#include "gameplay/tutorial/PopUpFTUEGeneric.h"
#include "gameplay/tutorial/TutorialTemplates.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "presentation/install/PresentationInstallers.h"
#include "presentation/look/ShapeGraphic.h"
#include "presentation/popups/PopUpBase.h"
#include "presentation/templates/GameTemplates.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/liveops/DataEditor.h"
#include "settings/liveops/ModelStore.h"

namespace {

using boardtest::BoardTest;
using engine::Handle;

// Builds the JSON for one record of switches: one for all tutorials, one for the axe stage, filed
// under its hammer name, and one for the saw stage.
std::string Switches(bool all, bool hammer, bool saw) {
    auto b = [](bool v) { return v ? "true" : "false"; };
    return std::string(R"({"models": [{"$type": "Gameplay.FTUE", "$id": "f", "GameplayFTUE": )") + b(all) +
           R"(, "HammerFTUE": )" + b(hammer) + R"(, "SawFTUE": )" + b(saw) + "}]}";
}

// Header and body derive from the id, so specs of equal kind and level differ in nothing but the
// id.
FTUEStageSpec Spec(const std::string& kind, const std::string& id, int level) {
    FTUEStageSpec spec;
    spec.kind = kind;
    spec.id = id;
    spec.level = level;
    spec.header = "Header." + id;
    spec.descriptions = {"Body." + id};
    return spec;
}

// The tutorial over a real board, with save data, the stage tracker and
// pop-ups on a core canvas.
class TutorialStagesTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        store = std::make_shared<platform::MemoryPreferenceStore>();
        // An in-memory store stands in for the stored preferences, so every test begins as on a
        // new install and leaves nothing behind.
        platform::Prefs::SetStore(store);
        saveData = std::make_unique<ZUDiru::SaveData::SaveDataManager>();
        game = engine::GameObject::Create("Game")->AddComponent<ProjectSaveDataInterface>();
        saveData->Initialise(game.get(), {});
        ZUDiru::UI::PopUpBase::ResetForTests();
        Look::GameTemplates::RegisterAll();
        RegisterPopUpHooks();
        TutorialTemplates::RegisterAll();
        Handle<engine::GameObject> host = engine::GameObject::Create("Core UI");
        coreUIInterface = host->AddComponent<ZUDiru::Interface::CoreUIInterface>();
        canvas = engine::UI::UIFactory::CreateCanvas("CoreCanvas");
        // The interface needs its canvas before CoreUI is initialised with it.
        coreUIInterface->SetSceneCanvas(Handle<engine::GameObject>(canvas->gameObject()));
        coreUI = std::make_unique<ZUDiru::UI::CoreUI>();
        coreUI->Initialise(coreUIInterface);
        network = std::make_unique<ZUDiru::Network::NetworkSettingsManager>();
        network->Initialise(coreUIInterface);
        // Umbrella receives plain pointers, and the fixture keeps ownership. The managers must
        // therefore outlive each use through Umbrella.
        ZUDiru::Umbrella::InitialiseCoreUmbrella(nullptr, saveData.get(), nullptr, nullptr, {}, nullptr, coreUI.get(),
                                                 network.get(), {}, nullptr, {});
        progress = std::make_unique<VLGameCore::Progress::ProgressManager>();
        ZUDiru::Umbrella::InitialiseGameCoreUmbrella(nullptr, progress.get(), nullptr);
        UseSwitches(true, true, true);
        // Records the name of each milestone instead of sending it, so tests can count them.
        FlowAnalytics::SetMilestoneSender(
            [this](const std::string& name, bool) { milestones.push_back(name); });
        InputManager::ResetForTests();
    }
    void TearDown() override {
        FTUEController::ResetForTests();
        FlowAnalytics::ResetForTests();
        InputManager::ResetForTests();
        Balancy::DataEditor::ResetForTests();
        Balancy::ModelStore::SetCurrent(nullptr);
        // The board goes first, while the managers that Umbrella points to still exist. Then
        // Umbrella forgets its pointers, and only after that are the managers destroyed.
        BoardTest::TearDown();
        ZUDiru::Umbrella::ResetForTests();
        ZUDiru::UI::PopUpBase::ResetForTests();
        platform::Prefs::Reset();
        network.reset();
        coreUI.reset();
        progress.reset();
        saveData.reset();
    }

    void UseSwitches(bool all, bool hammer, bool saw) {
        // Old data is cleared first, then the new model is made current, and only then is the data
        // prepared from it. A test may call this again to change the switches under a running
        // controller.
        Balancy::DataEditor::ResetForTests();
        Balancy::ModelStore::SetCurrent(Balancy::ModelStore::Parse({{"Gameplay", Switches(all, hammer, saw)}}));
        Balancy::DataEditor::PrepareGeneratedData();
    }

    // Four planks in a row of a 6 x 3 board, each one clear to the right.
    void FourPlanks() {
        // Four rows of six cells, each with one plank at column 0, so that rows can be cleared
        // independently and in any order.
        NewLevel(6, 4);
        for (int row = 0; row < 4; ++row) Plank(0, row, 1, false, red);
        // Comes after the planks, since the rim is derived from them.
        DeriveRim();
    }

    Handle<FTUEController> Tutorial(const std::vector<FTUEStageSpec>& specs) {
        // The controller is built before the level is laid out, so at this point it finds no board
        // to start a stage on.
        Handle<FTUEController> controller = TutorialTemplates::BuildTutorial(specs);
        Frame(1);
        return controller;
    }

    // Lays the level out and lets the controller's two frames pass.
    void LayOut() {
        Build();
        Frame(3);
    }

    Handle<PopUpFTUEGeneric> OpenPopUp() const { return engine::Object::FindObjectOfType<PopUpFTUEGeneric>(); }
    // An assertion in a helper ends the helper, not the test, so later checks in the test still
    // run. The 40 frames are 0.8 s, less than the one-second gap before a next stage.
    void Claim() {
        Handle<PopUpFTUEGeneric> popUp = OpenPopUp();
        ASSERT_TRUE(popUp);
        popUp->OnPressedClaim();
        Frame(40);
    }
    // Reads the stored flag alone. IsFTUEComplete also says yes to a stage that is switched off,
    // so the two can differ.
    static bool Saved(const std::string& id) { return Vorlen::GetBool(FTUEStage::FTUE_COMPLETE_KEY, false, id); }
    // The division is cut to whole frames, so two frames are added to get safely past the moment:
    // 1 s at 0.02 s a frame gives about 52.
    static void RealSeconds(float seconds) { Frame(static_cast<int>(seconds / kStep) + 2); }
    int MilestoneCount(const std::string& name) const {
        return static_cast<int>(std::count(milestones.begin(), milestones.end(), name));
    }

    std::shared_ptr<platform::MemoryPreferenceStore> store;
    std::unique_ptr<ZUDiru::SaveData::SaveDataManager> saveData;
    std::unique_ptr<ZUDiru::UI::CoreUI> coreUI;
    std::unique_ptr<ZUDiru::Network::NetworkSettingsManager> network;
    std::unique_ptr<VLGameCore::Progress::ProgressManager> progress;
    Handle<ZUDiru::Interface::CoreUIInterface> coreUIInterface;
    Handle<engine::UI::Canvas> canvas;
    Handle<ProjectSaveDataInterface> game;
    std::vector<std::string> milestones;
};

TEST_F(TutorialStagesTest, NothingStartsBeforeTheBoardIsLaidOutThenTheStageStartsOnItsLevel) {
    FourPlanks();
    Handle<FTUEController> controller = Tutorial({Spec("Generic", FTUEIds::FTUE_BLOCKER_ROBOT, 1)});
    Frame(5);
    // The controller's first frames see an empty board: nothing yet.
    EXPECT_EQ(controller->ActiveFTUEStage(), nullptr);
    // Laying out the board is what starts the stage; waiting alone, as above, does not.
    LayOut();
    ASSERT_NE(controller->ActiveFTUEStage(), nullptr);
    EXPECT_TRUE(controller->IsActive());
    EXPECT_TRUE(OpenPopUp());
    EXPECT_EQ(MilestoneCount("start_tut_1"), 1);
    Claim();
    EXPECT_EQ(controller->ActiveFTUEStage(), nullptr);
    EXPECT_TRUE(Saved(FTUEIds::FTUE_BLOCKER_ROBOT));
    // Start and end are each reported once, the end only after the claim.
    EXPECT_EQ(MilestoneCount("end_tut_1"), 1);
}

TEST_F(TutorialStagesTest, ARunningStageBlocksTheBoardsInputThroughTheGate) {
    FourPlanks();
    EXPECT_FALSE(InputManager::IsTutorialBlocking());
    Handle<FTUEController> controller = Tutorial({Spec("Generic", FTUEIds::FTUE_CHAIN_N_LOCK, 1)});
    EXPECT_FALSE(InputManager::IsTutorialBlocking()) << "no stage runs before the board is laid out";
    LayOut();
    ASSERT_TRUE(controller->IsActive());
    // The input manager asks the gate the controller set.
    EXPECT_TRUE(InputManager::IsTutorialBlocking());
    Claim();
    EXPECT_FALSE(controller->IsActive());
    EXPECT_FALSE(InputManager::IsTutorialBlocking()) << "the claimed stage lets the board's input through";
    // A controller that goes takes its gate with it.
    engine::Object::DestroyImmediate(controller->gameObject());
    EXPECT_FALSE(InputManager::IsTutorialBlocking());
}

TEST_F(TutorialStagesTest, StagesWaitForTheirLevelAndRunOncePerInstall) {
    FourPlanks();
    // The override is an index counted from 0, while a stage's level counts from 1, so index 3 is
    // still short of both stages.
    progress->OverrideLevel(3);  // level 4 is played
    Handle<FTUEController> controller =
        Tutorial({Spec("Generic", FTUEIds::FTUE_FROZEN_PLANK, 6), Spec("Generic", FTUEIds::FTUE_CHAIN_N_LOCK, 5)});
    LayOut();
    EXPECT_EQ(controller->ActiveFTUEStage(), nullptr);
    // A stage of level 5 may start from level index 4.
    progress->OverrideLevel(4);
    LayOut();
    // The stage for level 6 stands first in the list but does not fit yet. It is passed over and
    // does not hold up the stage behind it.
    ASSERT_NE(controller->ActiveFTUEStage(), nullptr);
    EXPECT_EQ(controller->ActiveFTUEStage()->FtueId(), FTUEIds::FTUE_CHAIN_N_LOCK);
    Claim();
    // Waits out the one-second gap between stages, so that a missing stage below is due to its
    // being completed and not to the pause.
    RealSeconds(1.5f);
    // Laid out again: a completed stage does not come back.
    LayOut();
    EXPECT_EQ(controller->ActiveFTUEStage(), nullptr);
    EXPECT_FALSE(OpenPopUp());
}

TEST_F(TutorialStagesTest, TwoQualifyingStagesRunOneAfterTheOtherASecondApart) {
    FourPlanks();
    Handle<FTUEController> controller =
        Tutorial({Spec("Generic", FTUEIds::FTUE_FROZEN_PLANK, 1), Spec("Generic", FTUEIds::FTUE_BLOCKER_ROBOT, 1)});
    LayOut();
    ASSERT_NE(controller->ActiveFTUEStage(), nullptr);
    EXPECT_EQ(controller->ActiveFTUEStage()->FtueId(), FTUEIds::FTUE_FROZEN_PLANK);
    // Presses the button directly, because Claim would run 40 frames and the check after 0.2 s
    // needs fewer.
    OpenPopUp()->OnPressedClaim();
    Frame(10);  // 0.2 s
    EXPECT_EQ(controller->ActiveFTUEStage(), nullptr);
    // Together with the ten frames before, this is a little over a second since the claim, enough
    // for the second stage.
    RealSeconds(1.0f);
    ASSERT_NE(controller->ActiveFTUEStage(), nullptr);
    EXPECT_EQ(controller->ActiveFTUEStage()->FtueId(), FTUEIds::FTUE_BLOCKER_ROBOT);
}

TEST_F(TutorialStagesTest, RemoteSwitchesSkipStagesWithoutSavingThem) {
    struct Case {
        bool all, hammer, saw;
        // True means that the stage counts as complete and will not run.
        std::vector<bool> complete;  // how to play, axe, saw
    };
    // The first switch rules over the others: with it off all three stages are skipped, even with
    // the other two on. Otherwise the hammer and saw switches each take out just their own stage.
    const Case cases[] = {
        {false, true, true, {true, true, true}},
        {true, false, true, {false, true, false}},
        {true, true, false, {false, false, true}},
        {true, true, true, {false, false, false}},
    };
    FourPlanks();
    // The three specs share kind and level, so it is the id that links a stage to its switch.
    Handle<FTUEController> controller = Tutorial({Spec("Generic", FTUEIds::FTUE_HOW_TO_PLAY, 1),
                                                  Spec("Generic", FTUEIds::FTUE_BOOSTER_AXE, 1),
                                                  Spec("Generic", FTUEIds::FTUE_BOOSTER_CHAINSAW, 1)});
    for (const Case& c : cases) {
        // The controller is not rebuilt, so the stages have to read the switches when asked and
        // may not keep what they saw when built.
        UseSwitches(c.all, c.hammer, c.saw);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(controller->Stages()[i]->IsFTUEComplete(), c.complete[i]) << controller->Stages()[i]->FtueId();
            EXPECT_EQ(controller->Stages()[i]->IsFTUEEnabled(), !c.complete[i]);
            // Skipping must not be saved, or a stage switched on again later would never be shown.
            EXPECT_FALSE(Saved(controller->Stages()[i]->FtueId()));
        }
    }
    // Without switches in the data the tutorials stay off, as the HUD reads them.
    Balancy::DataEditor::ResetForTests();
    Balancy::ModelStore::SetCurrent(nullptr);
    Balancy::DataEditor::PrepareGeneratedData();
    EXPECT_TRUE(controller->Stages()[0]->IsFTUEComplete());
    // The checks before asked the stages one by one. This lays out the board as well, to show that
    // the controller acts on the same answer.
    UseSwitches(false, true, true);
    LayOut();
    EXPECT_EQ(controller->ActiveFTUEStage(), nullptr);
    EXPECT_FALSE(OpenPopUp());
}

// Makes a swipe lesson that points at the given cells in turn. It leaves input on, because the
// player has to swipe the planks to finish it.
FTUEStageSpec HowToPlay(std::vector<engine::Vector2Int> cells) {
    FTUEStageSpec spec = Spec("HowToPlay", FTUEIds::FTUE_HOW_TO_PLAY, 1);
    spec.stopInput = false;
    for (engine::Vector2Int cell : cells) spec.hands.push_back({cell, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}});
    return spec;
}

TEST_F(TutorialStagesTest, HowToPlayLetsThePlayerSwipeAndFollowsThePlanksPastItsEntries) {
    FourPlanks();
    // Fewer entries than planks, and one naming an empty cell.
    Handle<FTUEController> controller = Tutorial({HowToPlay({{0, 3}, {5, 5}})});
    LayOut();
    auto* stage = dynamic_cast<HowToPlayFTUEStage*>(controller->ActiveFTUEStage());
    ASSERT_NE(stage, nullptr);
    // The lesson is swiping: it does not stop input.
    EXPECT_FALSE(controller->IsActive());
    // The lesson has two parts: a pop-up first, and once it is claimed the hand over the first
    // plank.
    Claim();
    FTUEPanel* panel = controller->GetFTUEPanel();
    ASSERT_TRUE(panel->SwipeHandFtue()->gameObject()->activeSelf());
    EXPECT_EQ(stage->HighlightedBrick(), At(0, 3));
    // Starts with the plank of the first entry and clears the rows downwards. Each one slides out
    // to the right, and 60 frames, 1.2 s, give it time to leave.
    for (int row = 3; row >= 0; --row) {
        ASSERT_NE(At(0, row), nullptr);
        At(0, row)->Swipe(SwipeState::Horizontal, 1);
        Frame(60);
        if (row > 0) {
            // Past the entries and on an empty cell: the hand finds a plank that is left.
            ASSERT_NE(stage->HighlightedBrick(), nullptr) << row;
            // An index of -1 would mean that the hand still points at a plank already gone from
            // the board.
            EXPECT_GT(BoardManager::Instance()->IndexOfBrick(stage->HighlightedBrick()), -1);
            EXPECT_EQ(panel->SwipeHandFtue()->transform()->localScale().x, 1.0f);
        }
    }
    // The stage ends with the last plank. No further claim is made, and the hand is hidden with
    // it.
    EXPECT_EQ(BoardManager::Instance()->RemainingBrickCount(), 0);
    EXPECT_EQ(controller->ActiveFTUEStage(), nullptr);
    EXPECT_TRUE(Saved(FTUEIds::FTUE_HOW_TO_PLAY));
    EXPECT_FALSE(panel->SwipeHandFtue()->gameObject()->activeSelf());
}

// The swipe hand's fingertip sits on the plank it teaches: the hand stands at
// the plank's centre on screen, rests there a good part of its loop and never
// drags it further than about half a cell (the planks here are a cell apart).
TEST_F(TutorialStagesTest, TheSwipeHandsFingertipRestsOnItsPlankAndDragsOnlyAShortWay) {
    FourPlanks();
    // The board camera the game looks through.
    ASSERT_TRUE(CameraMainController::CreateBoardCamera());
    Handle<FTUEController> controller = Tutorial({HowToPlay({{0, 2}})});
    LayOut();
    Claim();
    FTUEPanel* panel = controller->GetFTUEPanel();
    engine::UI::RectTransform* hand = panel->SwipeHandFtue();
    ASSERT_TRUE(hand && hand->gameObject()->activeSelf());
    engine::Camera* camera = engine::Camera::main().get();
    ASSERT_TRUE(camera);
    BoardManager* board = BoardManager::Instance();
    // World position to screen, then screen to panel: the hand is placed in panel units, so the
    // expected spot and the cell size are brought into the same units.
    const engine::Vector3 at = camera->WorldToScreenPoint(board->GetBrickPosition(0, 2));
    const engine::Vector3 above = camera->WorldToScreenPoint(board->GetBrickPosition(0, 3));
    const engine::Vector2 centre = panel->ScreenToPanel({at.x, at.y});
    const engine::Vector2 next = panel->ScreenToPanel({above.x, above.y});
    const float cell = std::hypot(next.x - centre.x, next.y - centre.y);
    // The limits below are fractions of a cell, and a size near zero would make them meaningless.
    ASSERT_GT(cell, 1.0f);
    EXPECT_NEAR(hand->anchoredPosition().x, centre.x, 0.5f);
    EXPECT_NEAR(hand->anchoredPosition().y, centre.y, 0.5f);

    // The root stays at the plank's centre and the motion moves its child Hand, so the child's
    // anchored position is its distance from the plank.
    engine::Transform* tipObject = hand->transform()->Find("Hand");
    ASSERT_TRUE(tipObject);
    engine::UI::RectTransform* tip = tipObject->gameObject()->GetComponent<engine::UI::RectTransform>().get();
    Look::ShapeGraphic* art = tip->gameObject()->GetComponent<Look::ShapeGraphic>().get();
    ASSERT_TRUE(tip && art);
    int shown = 0, onThePlank = 0;
    float furthest = 0.0f;
    // Steps through one full period of the motion, so that every phase of the loop is sampled
    // once.
    for (int frame = 0; frame < static_cast<int>(HandMotion::SWIPE_PERIOD / kStep); ++frame) {
        Frame(1);
        // Frames in which the hand is mostly faded are left out, since the player does not notice
        // where it is then.
        if (art->color().a < 0.5f) continue;
        ++shown;
        const float away = std::hypot(tip->anchoredPosition().x, tip->anchoredPosition().y);
        furthest = std::max(furthest, away);
        // Within a quarter of a cell counts as resting on the plank. With 40 visible frames, for
        // example, at least 20 have to be that close.
        if (away < cell * 0.25f) ++onThePlank;
    }
    // Were the hand never visible, both checks below would pass with nothing but zeros.
    ASSERT_GT(shown, 0);
    EXPECT_LE(furthest, cell * 0.75f);
    EXPECT_GE(onThePlank * 2, shown) << "the fingertip is off its plank for most of the loop";
}

TEST_F(TutorialStagesTest, HowToPlayWithoutEntriesStillPointsAtAPlank) {
    FourPlanks();
    // With no cells named, the choice of plank rests on the stage alone. It must not end at once
    // or leave the hand without a target.
    Handle<FTUEController> controller = Tutorial({HowToPlay({})});
    LayOut();
    Claim();
    auto* stage = dynamic_cast<HowToPlayFTUEStage*>(controller->ActiveFTUEStage());
    ASSERT_NE(stage, nullptr);
    EXPECT_NE(stage->HighlightedBrick(), nullptr);
}

TEST_F(TutorialStagesTest, APlayerPastTheLessonsLevelCompletesItSilently) {
    FourPlanks();
    // Index 2 is level 3, past the lesson's level 1.
    progress->OverrideLevel(2);
    Handle<FTUEController> controller = Tutorial({HowToPlay({{0, 3}})});
    LayOut();
    EXPECT_EQ(controller->ActiveFTUEStage(), nullptr);
    EXPECT_FALSE(OpenPopUp());
    EXPECT_TRUE(Saved(FTUEIds::FTUE_HOW_TO_PLAY));
    // No start is reported because nothing was shown, yet the end is, and the stage is saved so
    // that it will not be considered again.
    EXPECT_EQ(MilestoneCount("start_tut_1"), 0);
    EXPECT_EQ(MilestoneCount("end_tut_1"), 1);
}

TEST_F(TutorialStagesTest, TheShippedListBuildsEveryStageOnce) {
    std::vector<FTUEStageSpec> specs = FTUEStageList::Load();
    ASSERT_FALSE(specs.empty());
    std::vector<std::string> ids;
    for (const FTUEStageSpec& spec : specs) ids.push_back(spec.id);
    // Sorting brings equal ids side by side, where adjacent_find can see them. The order of the
    // stages themselves is left alone.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    Handle<FTUEController> controller = Tutorial(specs);
    // A stage whose kind had no template would be missing here, so equal sizes show that each spec
    // was built.
    EXPECT_EQ(controller->Stages().size(), specs.size());
    ASSERT_NE(controller->FindStage(FTUEIds::FTUE_HOW_TO_PLAY), nullptr);
    // The shipped swipe lesson must let input through, otherwise the player could not make the
    // swipe it asks for.
    EXPECT_FALSE(controller->FindStage(FTUEIds::FTUE_HOW_TO_PLAY)->StopInput());
    EXPECT_NE(controller->FindStage(FTUEIds::FTUE_MOVES), nullptr);
}

// Each mechanic's stage stands at the first shipped level that uses it.
TEST_F(TutorialStagesTest, TheShippedStagesStandAtTheFirstLevelOfTheirMechanic) {
    std::optional<std::string> order = engine::Resources::LoadText("LiveOps/LevelDataManager.json");
    ASSERT_TRUE(order);
    // Replaces the switches set up by the fixture. That does no harm, as no stage runs in this
    // test, which only compares data.
    Balancy::ModelStore::SetCurrent(Balancy::ModelStore::Parse({{"LevelDataManager", *order}}));
    Balancy::DataEditor::PrepareGeneratedData();
    LevelRegistry::RegisterTypes();
    LevelManager* levels = LevelManager::Instance();
    ASSERT_GT(levels->GetNumLevels(), 0);
    // Maps each mechanic to the first level that uses it, counted from 1 like the level of a
    // stage.
    std::map<std::string, int> first;
    for (int i = 0; i < levels->GetNumLevels(); ++i) {
        auto record = levels->GetLevel(i);
        ASSERT_TRUE(record && !record->LevelModels().empty());
        // The first model listed for a level stands for the whole level; others in the record are
        // not examined.
        auto variant = LevelRegistry::FindVariant(record->LevelModels()[0]);
        ASSERT_TRUE(variant) << record->LevelModels()[0];
        const LevelModel& level = variant->GeneratedLevel();
        std::vector<std::string> uses;
        if (!level.BlockerBots().empty()) uses.push_back("robot");
        for (const auto& brick : level.Bricks()) {
            if (brick->IsFrozen()) uses.push_back("ice");
            if (brick->IsLocked()) uses.push_back("lock");
        }
        // emplace leaves an existing entry alone, and levels are visited in rising order, so the
        // lowest number stays. Duplicates in uses are harmless for the same reason.
        for (const std::string& mechanic : uses) first.emplace(mechanic, i + 1);
    }
    int checked = 0;
    for (const FTUEStageSpec& spec : FTUEStageList::Load()) {
        // Stages that explain no mechanic, such as the swipe lesson, have no first use to be
        // compared with.
        if (spec.mechanic.empty()) continue;
        // Checked before the lookup, because operator[] would add a missing mechanic with level 0.
        ASSERT_TRUE(first.count(spec.mechanic)) << spec.id << " explains " << spec.mechanic << ", which no level uses";
        EXPECT_EQ(spec.level, first[spec.mechanic]) << spec.id;
        ++checked;
    }
    // Guards against a list whose mechanics are blank, which would skip each comparison. The three
    // are robot, ice and lock.
    EXPECT_EQ(checked, 3);
    // Only this test fills these two from the shipped data, and the fixture's own TearDown does
    // not name them, so they are reset here.
    LevelManager::ResetForTests();
    LevelRegistry::ResetForTests();
}

}  // namespace
