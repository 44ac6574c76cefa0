/*
 * Plays the decoration through its views: the build pop-up, the rooms page, the toolbar tab, the
 * way on after a level, and the painted objects themselves. Paint points go from the bank into the
 * profile records when the scene opens, and the controller then hands the same points out as paint
 * on screen, so tests compare the bank, the records and the shown fill separately. The fixture
 * adds a level counter and the gameplay rewards to the base setup. The splash event must come
 * before points are added or read, and frames must run before a view's parts are looked up.
 */
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/progress/ProgressManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "gameplay/flow/ConfigParams.h"
#include "meta/decoration/BrushvaleAnalytics.h"
#include "meta/decoration/BrushvaleController.h"
#include "meta/decoration/BrushvaleRendererController.h"
#include "meta/decoration/BrushvaleLeadOn.h"
#include "meta/decoration/BrushvalePopUps.h"
#include "meta/decoration/BrushvaleQueue.h"
#include "meta/decoration/BrushvaleTemplates.h"
#include "meta/decoration/BrushvaleWidget.h"
#include "meta/decoration/PaintObjectSpawner.h"
#include "meta/home/BrushvaleTabToolbarButton.h"
#include "meta/home/TabToolbar.h"
#include "meta/levelcomplete/LevelCompleteScreen.h"
#include "meta/levelcomplete/RewardsManager.h"
#include "tests/meta/decoration/BrushvaleFixture.h"

namespace {

using brushvaletest::BrushvaleTest;
using engine::Handle;

// The shipped decoration over the LiveOps bank, with the gameplay rewards and
// a level counter, and the views built from their templates.
class BrushvaleViewTest : public BrushvaleTest {
protected:
    void ShipDocuments() override {
        BrushvaleTest::ShipDocuments();
        const std::optional<std::string> gameplay = engine::Resources::LoadText("LiveOps/Gameplay.json");
        ASSERT_TRUE(gameplay);
        Ship("Gameplay", *gameplay);
    }
    void StartGameCore() override {
        bank = MakeBank();
        bank->InitialiseBank(&paint);
        progress = std::make_unique<VLGameCore::Progress::ProgressManager>();
        // Same steps as the base fixture, with the level counter passed in as well. The umbrella
        // gets raw pointers, so both objects stay owned here.
        ZUDiru::Umbrella::InitialiseGameCoreUmbrella(nullptr, progress.get(), bank.get());
    }
    void TearDown() override {
        LevelCompleteScreen::ResetForTests();
        ConfigParams::ResetForTests();
        BrushvaleTest::TearDown();
        // Released last, after the base teardown has disposed of the bank and reset the manager,
        // so the counter outlives the game that was given it.
        progress.reset();
    }
    void Splash() {
        if (!splashed) ZUDiru::Events::CoreEvents::SendOnSplashScreenCompleted(true);
        splashed = true;
    }
    int64_t Points() {
        // The bank knows its currencies only after the splash, so the balance cannot be read
        // before it.
        Splash();
        return GameBank::Bank()->FetchCurrentMoney("paint_point");
    }
    // Killed and started again on the same files.
    void Kill() {
        Frames(2);
        if (bank) bank->Dispose();
        bank.reset();
        BrushvaleManager::ResetForTests();
        // The restarted game has not had its splash yet; with the flag left set, the call below
        // would do nothing.
        splashed = false;
        Restart();
        Splash();
    }
    template <class T>
    static Handle<T> Shown() {
        for (const auto& popUp : engine::Object::FindObjectsOfType<T>()) {
            // A closing pop-up still exists while it animates away, so it is passed over. If no
            // other is open the caller gets an empty handle.
            if (popUp && !popUp->IsClosing()) return popUp;
        }
        return {};
    }

    std::unique_ptr<VLGameCore::Progress::ProgressManager> progress;
};

TEST_F(BrushvaleViewTest, TheShippedRewardsOfTheFirstTwentyLevelsPaintTheFirstRoom) {
    Splash();
    const auto rooms = Manager().GetOrderedBrushvaleSettings();
    ASSERT_FALSE(rooms.empty());
    int64_t firstRoom = 0;
    // Taken from the shipped configuration and not written as a number, so the test follows a
    // change of costs and fails only when the rewards no longer cover them.
    for (const auto& entry : rooms[0]->PaintableConfiguration()) firstRoom += entry->PaintableCost();
    ASSERT_GT(firstRoom, 0);
    // Levels 1 to 20 as the level-complete screen pays them: the level's
    // coins, and the gift box on its interval.
    int boxes = 0;
    for (int32_t level = 1; level <= 20; ++level) {
        RewardsManager::PayLevelReward(level, RewardsManager::GetLevelCompleteReward());
        if (RewardsManager::ShouldReceivePrize(level)) {
            EXPECT_TRUE(RewardsManager::PayGiftBox(level));
            // The second call for the same level must refuse, so a repeated visit to the
            // level-complete screen cannot pay a box again.
            EXPECT_FALSE(RewardsManager::PayGiftBox(level)) << "a box is paid once";
            ++boxes;
        }
    }
    EXPECT_GE(boxes, 1);
    EXPECT_GE(Points(), firstRoom) << "the first room is earned within twenty levels";
    Load(BrushvaleState::BUILD);
    // Opening the scene is enough: the earned points are written to the records at once, without a
    // press on the paint button, and the next room becomes active.
    EXPECT_TRUE(BrushvaleBalancyHelper::IsBrushvaleProfileComplete(rooms[0]->BrushvaleID()));
    EXPECT_EQ(Manager().ActiveBrushvaleIndex(), 1);
}

TEST_F(BrushvaleViewTest, PaintProgressTheActiveRoomAndPointsSurviveARestartAndAKilledCommitIsFinishedOnce) {
    Splash();
    // Points fill the objects in order. Of these 30, 10 complete the floor, 15 complete the walls,
    // and the last 5 go to the table, which costs 10.
    GameBank::Bank()->AddMoney(30, "none", "collect", "paint_point");
    BalancyInventory::SaveProfileNow();
    Load(BrushvaleState::PREVIEW);
    // The bank is emptied by loading the scene, even for a preview.
    EXPECT_EQ(Points(), 0);
    EXPECT_TRUE(Rec("room_cabin", "cabin_floor")->IsComplete());
    EXPECT_EQ(Rec("room_cabin", "cabin_table")->AmountPainted(), 5);

    // Restarted: the painting and the spent points stand; nothing is painted or charged again.
    Kill();
    EXPECT_EQ(Points(), 0);
    EXPECT_EQ(Rec("room_cabin", "cabin_table")->AmountPainted(), 5);
    Load(BrushvaleState::PREVIEW);
    EXPECT_EQ(Rec("room_cabin", "cabin_table")->AmountPainted(), 5);
    EXPECT_EQ(Rec("room_cabin", "cabin_walls")->AmountPainted(), 15);

    // Killed after the charge was written but before the records were: the
    // next start paints what was charged, once.
    GameBank::Bank()->AddMoney(10, "none", "collect", "paint_point");
    ASSERT_TRUE(GameBank::Bank()->Purchase(10, "", "paint_point"));
    // This grant carries no reward; it only leaves the mark of a commit. Together with the
    // purchase it sets up the state between charging the points and writing the records.
    inventory->GrantOnce("paint_commit_2_10", {});
    BalancyInventory::SaveProfileNow();
    Kill();
    EXPECT_EQ(Points(), 0);
    EXPECT_EQ(Rec("room_cabin", "cabin_table")->AmountPainted(), 5) << "not painted yet";
    Load(BrushvaleState::PREVIEW);
    // The 10 charged points go on from where the records stood: 5 complete the table at 10, and
    // the other 5 start the fireplace.
    EXPECT_TRUE(Rec("room_cabin", "cabin_table")->IsComplete());
    EXPECT_EQ(Rec("room_cabin", "cabin_fireplace")->AmountPainted(), 5);
    // A second start checks that the finished commit is not applied again; repeated, it would lift
    // the fireplace from 5 to 15.
    Kill();
    Load(BrushvaleState::PREVIEW);
    EXPECT_EQ(Rec("room_cabin", "cabin_fireplace")->AmountPainted(), 5) << "finished once";
    EXPECT_EQ(Points(), 0);

    // The room finished: the next room is active after a restart.
    GameBank::Bank()->AddMoney(15, "none", "collect", "paint_point");
    Manager().BrushvaleController()->PopulateProfileData();
    Kill();
    EXPECT_EQ(Manager().ActiveBrushvaleIndex(), 1);
    EXPECT_EQ(Points(), 0);
}

TEST_F(BrushvaleViewTest, AFirstObjectIsPaintedInTheBuildPopUpWhichLeadsOnOnceHoweverOftenNextIsPressed) {
    Splash();
    // 12 points cover the floor at 10 and leave 2 for the walls, so the test sees one finished
    // object and one begun.
    GameBank::Bank()->AddMoney(12, "none", "collect", "paint_point");
    int next = 0;
    Manager().TryShowBrushvaleBuildFlow([&] { ++next; });
    Handle<PopUpBrushvale> popUp = Shown<PopUpBrushvale>();
    ASSERT_TRUE(popUp);
    Frames(6);
    Handle<BrushvaleWidget> widget = popUp->gameObject()->GetComponentInChildren<BrushvaleWidget>();
    ASSERT_TRUE(widget);
    EXPECT_FALSE(widget->IsPreview());
    EXPECT_TRUE(widget->HoldsScene());
    ASSERT_TRUE(Manager().BrushvaleCamera());
    EXPECT_EQ(Manager().BrushvaleCamera()->targetTexture(), widget->Texture()) << "the widget shows the camera's picture";
    BrushvaleController& controller = *Manager().BrushvaleController();
    // The controller still has 12 to hand out although the bank is at 0: the charge is made up
    // front, and the painting on screen only catches up with it.
    EXPECT_EQ(controller.RemainingPaintPoints(), 12);
    EXPECT_EQ(Points(), 0) << "committed when the view opened";
    Handle<BrushvalePaintButton> button = widget->GetParts().paintButton;
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->gameObject()->activeSelf());
    EXPECT_EQ(widget->GetParts().paintButton->gameObject()->GetComponentInChildren<engine::UI::Text>()->text(), "12");

    button->Press();
    // 60 frames of a thirtieth are 2 seconds, by which the floor is full; the 120 further down add
    // 4 more, enough for the last 2 points to land on the walls.
    Frames(60, 1.0 / 30.0);
    const auto& order = controller.VisibleBrushvale()->OrderedPaintables();
    EXPECT_TRUE(order[0]->IsComplete()) << "the floor is painted";
    EXPECT_FLOAT_EQ(order[0]->ShownFill(), 1.0f);
    Frames(120, 1.0 / 30.0);
    EXPECT_EQ(order[1]->Received(), 2);
    EXPECT_EQ(controller.RemainingPaintPoints(), 0);
    button->Release();
    // Nothing more to paint: the way on shows; several presses lead on once.
    ASSERT_TRUE(widget->GetParts().nextFlow);
    EXPECT_TRUE(widget->GetParts().nextFlow->gameObject()->activeSelf());
    EXPECT_FALSE(button->gameObject()->activeSelf());
    popUp->NextFlowButton();
    popUp->NextFlowButton();
    Frames(3);
    // The pop-up may be gone by now, so the handle is tested first. If it is still closing, this
    // third press must not call back either.
    if (popUp) popUp->NextFlowButton();
    EXPECT_EQ(next, 1);
    // Running the close animation to its end shows that closing does not lead on a second time.
    Frames(60);
    EXPECT_FALSE(Shown<PopUpBrushvale>());
    EXPECT_EQ(next, 1);
}

TEST_F(BrushvaleViewTest, WithoutTheNextButtonTheBuildPopUpGoesOneSecondAfterThePaintRunsOut) {
    Splash();
    GameBank::Bank()->AddMoney(1, "none", "collect", "paint_point");
    int next = 0;
    Manager().TryShowBrushvaleBuildFlow([&] { ++next; });
    Handle<PopUpBrushvale> popUp = Shown<PopUpBrushvale>();
    ASSERT_TRUE(popUp);
    // Has to be set before the paint runs out, because that moment decides between showing the
    // button and starting the one-second wait.
    popUp->SetUseNextButton(false);
    Frames(6);
    // The one point is painted at the press: nothing is left to paint from then on.
    BrushvaleEvents::SendBrushvaleBuildEvent(true);
    Frames(2);
    BrushvaleEvents::SendBrushvaleBuildEvent(false);
    Frames(48);
    EXPECT_EQ(next, 0) << "not before a second";
    Frames(20);
    EXPECT_EQ(next, 1);
}

TEST_F(BrushvaleViewTest, ThePreviewHidesThePreviousButtonAtTheFirstRoomAndTheTitleAndNextAtThePlaceholder) {
    Handle<engine::GameObject> row = engine::GameObject::Create("Row");
    row->transform()->SetParent(canvas->transform(), false);
    Handle<engine::UI::RectTransform> page = BrushvaleTemplates::BuildRoomsPage(row->transform());
    Handle<BrushvaleWidget> widget = page->gameObject()->GetComponentInChildren<BrushvaleWidget>();
    ASSERT_TRUE(widget);
    Frames(6);
    const BrushvaleWidget::Parts& parts = widget->GetParts();
    // Takes the different kinds of part handle and treats an empty one as hidden, so a missing
    // part does not crash the check.
    auto shown = [](const auto& part) { return part && part->gameObject()->activeSelf(); };
    EXPECT_TRUE(widget->IsPreview());
    EXPECT_FALSE(shown(parts.previous));
    EXPECT_TRUE(shown(parts.next));
    EXPECT_EQ(parts.titleText->text(), "Cosy Cabin");
    // A room after the active one is not named yet.
    parts.next->onClick().Invoke();
    // The rooms need time to slide; the title and buttons are read once the next room has arrived.
    Frames(70);
    EXPECT_EQ(parts.titleText->text(), "?");
    EXPECT_TRUE(shown(parts.previous));
    EXPECT_TRUE(Manager().BrushvaleController()->VisibleBrushvale()->BrushvaleRendererController()->IsLocked());
    // From room 1 two presses reach the placeholder at index 3. The third has nowhere to go, and
    // the visible index must stay on the last room.
    for (int i = 0; i < 3; ++i) {
        if (parts.next) parts.next->onClick().Invoke();
        Frames(70);
    }
    EXPECT_EQ(Manager().BrushvaleController()->Queue()->VisibleIndex(), Manager().BrushvaleCount() - 1);
    EXPECT_FALSE(shown(parts.next)) << "the placeholder is the last";
    // The title is a plain object handle, so its own active flag is read without the helper above.
    EXPECT_FALSE(parts.title->activeSelf());
    // Nothing to spend: the page shows how to earn paint instead of the paint button.
    EXPECT_FALSE(page->transform()->Find("Panel")->Find("PaintButton")->gameObject()->activeSelf());
}

constexpr const char* kSwitchedOff = R"({"models": [
  {"$type": "VLBrushvale.BrushvaleSettings", "$id": "s", "IsBrushvaleEnabled": false, "BrushvaleUnlockLevel": 1,
   "BrushvaleOrder": []}]})";

// The rooms switched off in the LiveOps settings from the start.
class BrushvaleOffTest : public BrushvaleViewTest {
protected:
    void ShipDocuments() override {
        // Set before the base class ships its documents, because it takes this text over the
        // shipped file whenever it is not empty. The first boot is then already switched off.
        document = kSwitchedOff;
        BrushvaleViewTest::ShipDocuments();
    }
};

TEST_F(BrushvaleOffTest, AWidgetOfTheSwitchedOffGameSendsItsEventsButLoadsAndReleasesNothing) {
    // The analytics hub with a journal.
    provider = engine::GameObject::Create("Provider")->AddComponent<liveopstest::JournalProvider>();
    hub = std::make_unique<VLAnalytics::Analytics::AnalyticsManager>();
    hub->Initialize({}, provider);
    ZUDiru::Umbrella::InitialiseAnalyticsUmbrella(hub.get());
    // Another view holds the scene.
    Manager().LoadBrushvaleScene(BrushvaleState::PREVIEW);
    Handle<engine::GameObject> popUp = engine::Object::Instantiate(PopUpBrushvale::PREFAB_PATH, canvas->transform());
    ASSERT_TRUE(popUp);
    Frames(3);
    EXPECT_FALSE(popUp->GetComponentInChildren<BrushvaleWidget>()) << "gone on its first frame";
    EXPECT_EQ(Manager().SceneRequests(), 1) << "the other view's hold stays";
    EXPECT_EQ(provider->Named(BrushvaleAnalytics::BRUSHVALE_START).size(), 1u);
    // Start and end are both expected once, even though the widget lasted no longer than its first
    // frame.
    EXPECT_EQ(provider->Named(BrushvaleAnalytics::BRUSHVALE_END).size(), 1u);
}

TEST_F(BrushvaleViewTest, TheRoomsTabIsLockedBelowTheUnlockLevelAndWhileTheGameIsOff) {
    Handle<engine::GameObject> tab = engine::GameObject::Create("Tab");
    Handle<BrushvaleTabToolbarButton> lock = tab->AddComponent<BrushvaleTabToolbarButton>();
    // The shipped rooms open from level 3.
    for (const auto& [level, locked] : std::vector<std::pair<int32_t, bool>>{{0, true}, {1, true}, {2, false}, {9, false}}) {
        progress->OverrideLevel(level);
        EXPECT_EQ(lock->MustBeLocked(), locked) << level;
    }
    ShipOrder(kSwitchedOff);
    // Shipping an order boots the game again with a new level counter, so the level is set once
    // more. At 9 the level alone would open the tab, which leaves the switch as the only reason
    // for the lock.
    progress->OverrideLevel(9);
    EXPECT_TRUE(engine::GameObject::Create("Tab")->AddComponent<BrushvaleTabToolbarButton>()->MustBeLocked());
}

TEST_F(BrushvaleViewTest, ContinueLeadsToTheUnlockPopUpThenTheBuildViewWhenThereIsPaintElseTheNextLevel) {
    Splash();
    int next = 0;
    auto nextLevel = [&] { ++next; };
    // The shipped rooms open from level 3: after level 2 the unlock pop-up.
    EXPECT_FALSE(BrushvaleLeadOn::LeadOn(1, nextLevel));
    EXPECT_TRUE(BrushvaleLeadOn::LeadOn(2, nextLevel));
    EXPECT_TRUE(Shown<PopUpBrushvaleUnlocked>());
    EXPECT_EQ(next, 0);
    Shown<PopUpBrushvaleUnlocked>()->Close(false);
    Frames(60);
    // Later levels without paint go straight on; with paint the build view comes first.
    EXPECT_TRUE(BrushvaleLeadOn::LeadOn(3, nextLevel));
    EXPECT_EQ(next, 1);
    GameBank::Bank()->AddMoney(3, "none", "collect", "paint_point");
    EXPECT_TRUE(BrushvaleLeadOn::LeadOn(4, nextLevel));
    EXPECT_EQ(next, 1);
    ASSERT_TRUE(Shown<PopUpBrushvale>());
    Frames(6);
    // The callback runs inside this call, so the count is right before the pop-up has finished
    // closing.
    Shown<PopUpBrushvale>()->NextFlow();
    EXPECT_EQ(next, 2);
}

TEST_F(BrushvaleViewTest, PaintLandsAsFillPunchesAtMostEveryTenthOfASecondAndACompleteObjectShowsFullAtOnce) {
    Splash();
    GameBank::Bank()->AddMoney(10, "none", "collect", "paint_point");
    BrushvaleController& controller = Load(BrushvaleState::BUILD);
    // Gives the first object time to play its intro, so that a later punch is not mixed up with
    // it.
    Frames(40);
    const auto& order = controller.VisibleBrushvale()->OrderedPaintables();
    Paintable& floor = *order[0];
    EXPECT_TRUE(floor.IntroPlayed());
    EXPECT_FLOAT_EQ(floor.ShownFill(), 0.0f);
    // Ten blobs landing in one frame: one punch, ten fill steps, the highest one last.
    const int punches = floor.Punches();
    // Tells the object that ten points are on their way. Only nine land in the loop, so the
    // highest fill is 9 of 10, or 0.9, and the object stays incomplete.
    floor.AddPainted(10);
    for (int i = 0; i < 9; ++i) floor.OnParticleReached();
    // The nine landings share one moment, so the limit on punches lets only the first through,
    // while each landing still starts its own fill.
    EXPECT_EQ(floor.Punches(), punches + 1);
    EXPECT_EQ(floor.RunningFills(), 9u);
    Frames(10);
    EXPECT_FLOAT_EQ(floor.ShownFill(), 0.9f);
    // A lower target starts the fill again from empty.
    Frames(10);
    // The tenth landing brings the object to 10 of 10. It jumps to full and drops its running
    // fills, since one left over could pull the shown value down again.
    floor.OnParticleReached();
    EXPECT_TRUE(floor.IsComplete());
    EXPECT_FLOAT_EQ(floor.ShownFill(), 1.0f) << "complete shows full at once";
    EXPECT_TRUE(floor.ShownComplete());
    EXPECT_EQ(floor.RunningFills(), 0u);

    // The next object has no paint launched: it pops up once.
    Paintable& walls = *order[1];
    EXPECT_FALSE(walls.IntroPlayed());
    // No points remain after the floor, so nothing launches at the walls and the intro has to be
    // asked for directly.
    walls.TryShowWithIntro();
    EXPECT_TRUE(walls.IntroPlayed());
    EXPECT_TRUE(walls.IsTweening());
    Frames(60);
    EXPECT_FALSE(walls.IsTweening());
    // The pop-up animation works on the scale and must end at exactly 1, or the object would stay
    // the wrong size.
    EXPECT_FLOAT_EQ(walls.transform()->localScale().x, 1.0f);
}

TEST_F(BrushvaleViewTest, ARecordHoldingMoreThanTheCostShowsExactlyFullAndPaintObjectsComeFromAPool) {
    Splash();
    // The floor costs 10, so a record of 40 must be cut to 10 received. Uncut, the fill would come
    // to 40 / 10 = 4 instead of 1.
    Rec("room_cabin", "cabin_floor")->SetAmountPainted(40);
    BrushvaleController& controller = Load(BrushvaleState::PREVIEW);
    Paintable& floor = *controller.VisibleBrushvale()->OrderedPaintables()[0];
    EXPECT_EQ(floor.Received(), 10);
    EXPECT_TRUE(floor.IsComplete());
    EXPECT_FLOAT_EQ(floor.ShownFill(), 1.0f);

    Handle<PaintObjectSpawner> spawner = controller.gameObject()->GetComponent<PaintObjectSpawner>();
    ASSERT_TRUE(spawner);
    EXPECT_EQ(spawner->Made(), static_cast<size_t>(PaintObjectSpawner::POOL_SIZE));
    std::array<engine::Vector3, 3> path{};
    std::vector<Handle<engine::GameObject>> blobs;
    // Twelve blobs are out at the same time with none returned, so the pool has to provide twelve
    // separate objects, making more when its starting stock runs out.
    for (int i = 0; i < 12; ++i) blobs.push_back(spawner->Spawn({0.0f, 1.0f, 0.0f}, path));
    for (const auto& blob : blobs) spawner->Return(blob);
    // Each blob is returned before the next is asked for, so one free object could serve all
    // twelve rounds and the number made must stay at 12.
    for (int i = 0; i < 12; ++i) spawner->Return(spawner->Spawn({0.0f, 1.0f, 0.0f}, path));
    EXPECT_EQ(spawner->Made(), 12u) << "reused, not made again";
}

}  // namespace
