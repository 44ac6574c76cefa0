/*
 * Exercises room decoration, where paint points from the bank are turned into painted objects.
 * This happens in two stages: loading the scene or calling PopulateProfileData spends the balance
 * and writes the profile records at once, and the build button then replays the same amount on
 * screen as flying paint. Points therefore have to be set before either call. Record checks look
 * at the first stage, while the checks on launched and received paint look at the second. Time
 * passes only through Frames, so the frame counts decide which moment of an animation a check
 * sees.
 */
#include <map>

#include "engine/scene/GameObject.h"
#include "meta/decoration/BrushvaleController.h"
#include "meta/decoration/BrushvaleQueue.h"
#include "tests/meta/decoration/BrushvaleFixture.h"

namespace {

using brushvaletest::BrushvaleTest;
using VLGameCore::Bank::BaseBank;

// A bank that keeps 64-bit balances and can refuse payments.
class TestBank : public BaseBank {
public:
    void AddMoney(int64_t money, const std::string&, const std::string&, const std::string& id) override {
        // The map creates a missing id at 0, so a test may use a currency without setting it up
        // first.
        balances[id] += money;
    }
    void OverrideMoney(int64_t money, const std::string& id) override { balances[id] = money; }
    bool Purchase(int64_t cost, const std::string&, const std::string& id) override {
        // A refusal leaves the balance as it was. The refuse flag makes a payment fail even when
        // the money is there, which a balance alone could not bring about.
        if (refuse || balances[id] < cost) return false;
        balances[id] -= cost;
        return true;
    }
    int64_t FetchCurrentMoney(const std::string& id) override { return balances[id]; }

    std::map<std::string, int64_t> balances;
    bool refuse = false;
};

// The configured porch costs 0 + 5 + 5 = 10, but its template lacks the swing, so 5 points finish
// it. The free railing comes first in the order, and the cabin needs 4 more points.
constexpr const char* kTwoRooms = R"({"models": [
  {"$type": "VLBrushvale.PaintableData", "$id": "p.deck", "PaintableID": "porch_deck", "PaintableCost": 5},
  {"$type": "VLBrushvale.PaintableData", "$id": "p.swing", "PaintableID": "porch_swing", "PaintableCost": 5},
  {"$type": "VLBrushvale.PaintableData", "$id": "p.rail", "PaintableID": "porch_railing", "PaintableCost": 0},
  {"$type": "VLBrushvale.PaintableData", "$id": "p.floor", "PaintableID": "cabin_floor", "PaintableCost": 4},
  {"$type": "VLBrushvale.BrushvaleData", "$id": "r.porch", "BrushvaleID": "room_porch",
   "PaintableConfiguration": ["p.rail", "p.deck", "p.swing"]},
  {"$type": "VLBrushvale.BrushvaleData", "$id": "r.cabin", "BrushvaleID": "room_cabin", "PaintableConfiguration": ["p.floor"]},
  {"$type": "VLBrushvale.BrushvaleSettings", "$id": "s", "IsBrushvaleEnabled": true, "BrushvaleUnlockLevel": 1,
   "BrushvaleOrder": ["r.porch", "r.cabin"]}]})";

class BrushvaleControllerTest : public BrushvaleTest {
protected:
    // Ownership goes to the caller. The fixture keeps a plain pointer so that tests can set
    // balances and refusals directly.
    std::unique_ptr<BaseBank> MakeBank() override {
        auto made = std::make_unique<TestBank>();
        testBank = made.get();
        return made;
    }
    void TearDown() override {
        // The borrowed pointer is cleared before the base class takes the rest down, so it cannot
        // be left pointing at a destroyed bank.
        testBank = nullptr;
        BrushvaleTest::TearDown();
    }
    int64_t Points() const { return testBank->balances["paint_point"]; }
    void SetPoints(int64_t points) { testBank->balances["paint_point"] = points; }

    TestBank* testBank = nullptr;
};

TEST_F(BrushvaleControllerTest, PointsFillTheObjectsInOrderAndCarryOverIntoTheNextRoom) {
    // The shipped cabin: floor 10, walls 15, table 10, fireplace 20.
    SetPoints(30);
    // 30 points pay the floor (10) and the walls (15), and the last 5 go halfway into the table
    // (10).
    BrushvaleController& controller = Load(BrushvaleState::BUILD);
    EXPECT_EQ(controller.RemainingPaintPoints(), 30) << "the replay shows what was committed";
    // The bank is already empty while the controller still holds 30: that figure is what remains
    // to be shown, not what can still be spent.
    EXPECT_EQ(Points(), 0);
    EXPECT_TRUE(Rec("room_cabin", "cabin_floor")->IsComplete());
    EXPECT_TRUE(Rec("room_cabin", "cabin_walls")->IsComplete());
    EXPECT_EQ(Rec("room_cabin", "cabin_table")->AmountPainted(), 5);
    EXPECT_FALSE(Rec("room_cabin", "cabin_table")->IsComplete());
    EXPECT_EQ(Manager().ActiveBrushvaleIndex(), 0);
    // The rooms were made from the records before the spending: the replay paints the floor first.
    ASSERT_TRUE(controller.VisibleBrushvale());
    EXPECT_EQ(controller.VisibleBrushvale()->BrushvaleID(), "room_cabin");
    EXPECT_EQ(controller.ActivePaintable()->PaintableID(), "cabin_floor");

    // The next visit resumes the table and finishes the room; the rest goes to the workshop.
    SetPoints(30);
    // The table takes its missing 5 and the fireplace 20, which completes the cabin. The last 5 of
    // the 30 land on the workshop floor and the active room moves to index 1.
    controller.PopulateProfileData();
    EXPECT_TRUE(BrushvaleBalancyHelper::IsBrushvaleProfileComplete("room_cabin"));
    EXPECT_EQ(Rec("room_workshop", "workshop_floor")->AmountPainted(), 5);
    EXPECT_EQ(Manager().ActiveBrushvaleIndex(), 1);
    EXPECT_EQ(Points(), 0);
}

TEST_F(BrushvaleControllerTest, ARefusedPaymentCommitsNothing) {
    SetPoints(12);
    // 12 points would cover the floor and 2 of the walls. With the payment refused no record may
    // change, or the player would get paint without paying for it.
    testBank->refuse = true;
    Load(BrushvaleState::PREVIEW);
    EXPECT_EQ(Points(), 12);
    EXPECT_EQ(Rec("room_cabin", "cabin_floor")->AmountPainted(), 0);
    EXPECT_FALSE(Rec("room_cabin", "cabin_floor")->IsComplete());
}

TEST_F(BrushvaleControllerTest, ARoomIsJudgedOverTheObjectsItHasAndFreeObjectsAreComplete) {
    ShipOrder(kTwoRooms);
    // No points: only the free railing is marked.
    BrushvaleController& controller = Load(BrushvaleState::PREVIEW);
    EXPECT_TRUE(Rec("room_porch", "porch_railing")->IsComplete());
    // The free railing alone does not complete the room, because the deck still needs its 5
    // points.
    EXPECT_FALSE(BrushvaleBalancyHelper::IsBrushvaleProfileComplete("room_porch"));

    // The swing is configured but not in the porch template: the deck finishes the room.
    SetPoints(7);
    controller.PopulateProfileData();
    EXPECT_TRUE(Rec("room_porch", "porch_deck")->IsComplete());
    EXPECT_EQ(Rec("room_porch", "porch_swing")->AmountPainted(), 0);
    EXPECT_TRUE(BrushvaleBalancyHelper::IsBrushvaleProfileComplete("room_porch"));
    // 7 points less 5 for the deck leaves 2 of the 4 that the cabin floor costs.
    EXPECT_EQ(Rec("room_cabin", "cabin_floor")->AmountPainted(), 2);
    EXPECT_EQ(Manager().ActiveBrushvaleIndex(), 1);
}

TEST_F(BrushvaleControllerTest, BalancesBeyondThirtyTwoBitsAreKeptWhole) {
    // Larger than 2^32, so a cut to 32 bits would show up: it would leave 705,032,711.
    const int64_t huge = 5'000'000'007;
    SetPoints(huge);
    BrushvaleController& controller = Load(BrushvaleState::BUILD);
    // The controller reports the whole balance from before the spending, although the rooms could
    // take only 215 of it.
    EXPECT_EQ(controller.RemainingPaintPoints(), huge);
    // Every shipped room costs 55 + 70 + 90 = 215.
    EXPECT_EQ(Points(), huge - 215);
    EXPECT_TRUE(Manager().AllBrushvalesComplete());
    // The three paid rooms have indices 0 to 2, so 3 is the position after the last of them.
    EXPECT_EQ(Manager().ActiveBrushvaleIndex(), 3);
}

TEST_F(BrushvaleControllerTest, ThePointsSayHowFarTheRoomsArePrepared) {
    BrushvaleController& controller = Load(BrushvaleState::PREVIEW);
    EXPECT_EQ(controller.PreSpawnNextAmount(), 0) << "no points: the active room";
    SetPoints(20);
    // The result counts the rooms that the points reach, finished or not. 20 points stay inside
    // the cabin (55), giving 1; 60 pass it and reach the workshop, giving 2; 1000 exceed the 215
    // for all three, giving 3.
    EXPECT_EQ(controller.PreSpawnNextAmount(), 1);
    SetPoints(60);
    EXPECT_EQ(controller.PreSpawnNextAmount(), 2);
    SetPoints(1000);
    EXPECT_EQ(controller.PreSpawnNextAmount(), 3);
    EXPECT_EQ(Points(), 1000) << "a dry run";
}

TEST_F(BrushvaleControllerTest, ASlideRunsItsCallbackOnceAndThePreviewsStopAtTheEnds) {
    BrushvaleController& controller = Load(BrushvaleState::PREVIEW);
    BrushvaleQueue& queue = *controller.Queue();
    EXPECT_EQ(queue.VisibleIndex(), 0);
    size_t created = 0;
    // Entries can be empty handles for rooms not made yet, so only those that hold a room are
    // counted.
    for (const auto& room : queue.SpawnedBrushvales()) created += static_cast<bool>(room);
    EXPECT_EQ(created, 3u) << "the visible room and two beyond it";
    EXPECT_FALSE(queue.PreviewPrevious());

    int calls = 0;
    // The animated move needs frames before its callback runs; 40 frames are about 1.3 seconds.
    // The move below is immediate and calls back before it returns, so no frames follow it.
    queue.Move(1, true, [&] { ++calls; });
    Frames(40, 1.0 / 30.0);
    EXPECT_EQ(calls, 1);
    queue.Move(-1, false, [&] { ++calls; });
    EXPECT_EQ(calls, 2);

    std::vector<std::string> seen;
    // Subscribed once the view is back on the first room, so the list holds just the three
    // previews that follow.
    BrushvaleEvents::OnBrushvaleUpdated.Subscribe([&](engine::Handle<Brushvale> room) { seen.push_back(room->BrushvaleID()); });
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(queue.PreviewNext());
        // Each slide is given time to end before the next preview is asked for.
        Frames(40, 1.0 / 30.0);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"room_workshop", "room_porch", "room_placeholder"}));
    EXPECT_FALSE(queue.PreviewNext()) << "the placeholder is the last room";
    // The visible room stands on the focus point.
    EXPECT_NEAR(queue.VisibleBrushvale()->transform()->position().x, 0.0f, 1e-3f);
}

TEST_F(BrushvaleControllerTest, AnObjectThatCostsNothingIsFullyPainted) {
    ShipOrder(kTwoRooms);
    BrushvaleController& controller = Load(BrushvaleState::PREVIEW);
    ASSERT_TRUE(controller.VisibleBrushvale());
    for (const auto& paintable : controller.VisibleBrushvale()->OrderedPaintables()) {
        if (paintable->PaintableID() == "porch_railing") {
            // Amount over cost would be 0 / 0 for the railing, so an object with cost 0 has to
            // report exactly 1.
            EXPECT_EQ(paintable->PaintPercentage(), 1.0f);
        }
        if (paintable->PaintableID() == "porch_deck") {
            EXPECT_EQ(paintable->PaintPercentage(), 0.0f);
        }
    }
}

TEST_F(BrushvaleControllerTest, AnotherAnnouncementOrALoadDuringTheLoadMakesNoSecondRoom) {
    // The second request arrives before any frame has run and asks for a different state; a third
    // follows in Load once the scene has had 4 frames. None of them may build the rooms again.
    Manager().LoadBrushvaleScene(BrushvaleState::PREVIEW);
    Manager().LoadBrushvaleScene(BrushvaleState::BUILD);
    Frames(4);
    Load(BrushvaleState::PREVIEW);
    // The first room and two beyond it, once, under one controller.
    EXPECT_EQ(engine::Object::FindObjectsOfType<Brushvale>(true).size(), 3u);
    EXPECT_EQ(engine::Object::FindObjectsOfType<BrushvaleController>(true).size(), 1u);
}

TEST_F(BrushvaleControllerTest, APressWithoutPointsEndsAtOnceAndAsksForTheNextStep) {
    BrushvaleController& controller = Load(BrushvaleState::BUILD);
    std::vector<BrushvaleState> states;
    BrushvaleEvents::OnBrushvaleViewState.Subscribe([&](BrushvaleState s) { states.push_back(s); });
    // No frame runs after the press, so the NEXT state has to be announced inside the call itself.
    controller.OnBuildButton(true);
    EXPECT_FALSE(controller.IsPainting());
    EXPECT_EQ(states, (std::vector<BrushvaleState>{BrushvaleState::NEXT}));
    EXPECT_EQ(controller.PaintObjectsInFlight(), 0u);
}

TEST_F(BrushvaleControllerTest, HoldingTheButtonPaintsObjectAfterObjectUntilThePointsAreGone) {
    SetPoints(30);
    BrushvaleController& controller = Load(BrushvaleState::BUILD);
    std::vector<BrushvaleState> states;
    BrushvaleEvents::OnBrushvaleViewState.Subscribe([&](BrushvaleState s) { states.push_back(s); });
    // 30 points cannot finish the 55-point cabin, so it stays the visible room and this list stays
    // the one being painted.
    const auto& order = controller.VisibleBrushvale()->OrderedPaintables();
    controller.OnBuildButton(true);
    Frames(9, 1.0 / 30.0);  // 0.3 s: 1 + 2 + 3 + 4 objects launched
    // Painted counts what has been launched and Received what has landed. The floor costs 10, so
    // launching stops there while some of the paint is still on its way.
    EXPECT_EQ(order[0]->Painted(), 10);
    EXPECT_LT(order[0]->Received(), 10) << "still in flight";
    // Points are taken at launch, not on arrival: 30 - 10 = 20 although the floor is not finished
    // yet.
    EXPECT_EQ(controller.RemainingPaintPoints(), 20);
    Frames(15, 1.0 / 30.0);
    // Completion waits for the last piece to land. The flow that follows pauses the painting even
    // though the button is still held.
    EXPECT_TRUE(order[0]->IsComplete());
    EXPECT_TRUE(controller.NonPaintingFlowActive());
    EXPECT_FALSE(controller.IsPainting());
    // Still held: painting goes on 2 seconds later with the walls.
    Frames(70, 1.0 / 30.0);
    // 70 frames are about 2.3 seconds, just past the pause, so the walls have begun.
    EXPECT_GT(order[1]->Painted(), 0);
    Frames(300, 1.0 / 30.0);
    EXPECT_TRUE(order[1]->IsComplete());
    // After the floor (10) and the walls (15), 5 points are left for the table, half of what it
    // needs.
    EXPECT_EQ(order[2]->Received(), 5);
    EXPECT_FALSE(order[2]->IsComplete());
    EXPECT_EQ(controller.RemainingPaintPoints(), 0);
    EXPECT_FALSE(controller.IsPainting());
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), BrushvaleState::NEXT);
}

TEST_F(BrushvaleControllerTest, LettingGoStopsTheLaunchingButWhatFliesStillArrives) {
    SetPoints(30);
    BrushvaleController& controller = Load(BrushvaleState::BUILD);
    const auto& order = controller.VisibleBrushvale()->OrderedPaintables();
    controller.OnBuildButton(true);
    Frames(4, 1.0 / 30.0);
    controller.OnBuildButton(false);
    // Read after the release, so any later growth would mean that launching had gone on. The tests
    // below compare with this value instead of a fixed number.
    const int32_t launched = order[0]->Painted();
    EXPECT_GT(launched, 0);
    EXPECT_GT(controller.PaintObjectsInFlight(), 0u);
    Frames(30, 1.0 / 30.0);
    EXPECT_EQ(order[0]->Painted(), launched);
    EXPECT_EQ(order[0]->Received(), launched);
    // What was never launched is still there for the next press.
    EXPECT_EQ(controller.RemainingPaintPoints(), 30 - launched);
}

TEST_F(BrushvaleControllerTest, AFinishedRoomIsCelebratedAndTheViewMovesToTheNextRoom) {
    ShipOrder(kTwoRooms);
    // Exactly the deck's price. With the railing free and the swing absent from the template, this
    // completes the porch and leaves nothing for the cabin.
    SetPoints(5);
    BrushvaleController& controller = Load(BrushvaleState::BUILD);
    std::vector<BrushvaleState> states;
    BrushvaleEvents::OnBrushvaleViewState.Subscribe([&](BrushvaleState s) { states.push_back(s); });
    ASSERT_EQ(controller.VisibleBrushvale()->BrushvaleID(), "room_porch");
    controller.OnBuildButton(true);
    Frames(30, 1.0 / 30.0);
    // One second is enough for the 5 pieces to launch and land, but the celebration is still
    // running.
    EXPECT_TRUE(controller.VisibleBrushvale()->IsComplete());
    EXPECT_TRUE(controller.NonPaintingFlowActive());
    Frames(120, 1.0 / 30.0);
    // Four more seconds cover the rest of the celebration and the slide to the cabin.
    EXPECT_FALSE(controller.NonPaintingFlowActive());
    EXPECT_EQ(controller.Queue()->VisibleIndex(), 1);
    EXPECT_EQ(controller.VisibleBrushvale()->BrushvaleID(), "room_cabin");
    // The exact list fixes the order too: BLANK stands between the two NEXT states, and nothing
    // else is announced in the whole 5 seconds.
    EXPECT_EQ(states, (std::vector<BrushvaleState>{BrushvaleState::NEXT, BrushvaleState::BLANK, BrushvaleState::NEXT}));
}

}  // namespace
