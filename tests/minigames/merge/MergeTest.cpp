/*
 * Checks merging at two depths: first the plain rule functions on their own, then a whole
 * controller over a grid whose slots hold their data through states. The fixture wires up the
 * grid, the factory and a separate fake element for the controller. Tests fill slots with level
 * data, let a frame pass, and play press and release at slot positions. The outcome is read from
 * the slots' state data and from a count of merge events.
 */
#include "../MiniGameTestKit.h"
#include "minigames/merge/Merge.h"

using engine::Handle;
using engine::Vector3;
using VLGridSystem::Merge::MergeSlotWithStates;
using VLGridSystem::Merge::SlotWithStatesElementData;

// DropOnto takes the piece in the target slot, then the dragged one, then whether the kind must
// match too. An empty target gives Move, an equal piece gives Merge, and anything else gives Back.
TEST(MergeRulesTest, DropsMergeOnlyEqualPieces) {
    using MergeRules::Drop;
    const MergeRules::Piece oak2{"oak", 2}, oak3{"oak", 3}, elm2{"elm", 2};
    EXPECT_EQ(MergeRules::DropOnto(std::nullopt, oak2, true), Drop::Move);
    EXPECT_EQ(MergeRules::DropOnto(oak2, oak2, true), Drop::Merge);
    EXPECT_EQ(MergeRules::DropOnto(oak3, oak2, true), Drop::Back) << "same kind, another level";
    EXPECT_EQ(MergeRules::DropOnto(elm2, oak2, true), Drop::Back);
    EXPECT_EQ(MergeRules::DropOnto(elm2, oak2, false), Drop::Merge) << "the state grid compares levels only";
    EXPECT_TRUE(MergeRules::Highlights(oak3, oak2)) << "the same client id lights up at any level";
    EXPECT_FALSE(MergeRules::Highlights(elm2, oak2));
    // Above level 2 the list has a 3 at index 1 and another at index 3, and the earlier one wins.
    // Above level 3 there is nothing, hence nullopt.
    EXPECT_EQ(MergeRules::NextIndex({1, 3, 2, 3}, 2), std::optional<size_t>(1)) << "the first of the lowest level above";
    EXPECT_EQ(MergeRules::NextIndex({1, 2, 3}, 3), std::nullopt);
    // The two equal pieces have an empty slot between them and still count, so a merge does not
    // need neighbours.
    EXPECT_TRUE(MergeRules::AnyMergeLeft({oak2, std::nullopt, oak2}, true));
    EXPECT_FALSE(MergeRules::AnyMergeLeft({oak2, oak3, elm2}, true));
}

namespace {

// Sets up three slots in one row, each able to be empty or occupied, and a catalogue of levels 1
// to 3 stored at indices 0 to 2 of levels.
class StateMergeTest : public MiniGameTest {
protected:
    void SetUp() override {
        MiniGameTest::SetUp();
        MergeEvents::ResetForTests();
        engine::Templates::Register("Test/MergeSlot", [] {
            Handle<engine::GameObject> o = engine::GameObject::Create("Slot");
            auto slot = o->AddComponent<MergeSlotWithStates>();
            auto empty = o->AddComponent<VLGridSystem::Merge::EmptyState>();
            auto occupied = o->AddComponent<VLGridSystem::Merge::OccupiedState>();
            // Both states are components on the slot's own object and are handed over as base
            // handles, the empty one first.
            slot->SetStates({Handle<VLGrid::SlotState>(empty.get()), Handle<VLGrid::SlotState>(occupied.get())});
            return o;
        });
        Handle<engine::GameObject> object = engine::GameObject::Create("Merge");
        grid = object->AddComponent<VLGrid::Grid>();
        VLGrid::GridData data;
        data.column = 3;
        data.row = 1;
        data.slotSize = {1, 1};
        data.slotTemplate = "Test/MergeSlot";
        grid->SetGridData(data);
        auto catalogue = std::make_shared<VLGrid::ElementFactoryData>();
        for (int32_t level = 1; level <= 3; ++level) {
            // Only the level is set. That is enough here, since this grid compares levels and not
            // kinds.
            auto d = std::make_shared<SlotWithStatesElementData>();
            d->level = level;
            levels.push_back(d);
            catalogue->dataList.push_back(d);
        }
        auto factory = object->AddComponent<SlotWithStatesElementFactory>();
        factory->SetFactoryData({catalogue});
        Handle<engine::GameObject> fakeObject = engine::GameObject::Create("Fake");
        auto fake = fakeObject->AddComponent<VLGridSystem::Merge::FakeMergeElement>();
        controller = object->AddComponent<SlotWithStatesGridController>();
        controller->SetGrid(grid);
        controller->SetElementFactory(Handle<VLGrid::ElementFactory>(factory.get()));
        controller->SetFakeElement(fake);
        controller->SetUp();
        MergeEvents::MergeCompleted.Subscribe([this] { ++merges; });
        Frames(1);
    }
    void TearDown() override {
        MergeEvents::ResetForTests();
        MiniGameTest::TearDown();
    }
    Vector3 At(int32_t x) { return grid->GetSlot(x, 0)->transform()->localPosition(); }
    MergeSlotWithStates* Slot(int32_t x) { return dynamic_cast<MergeSlotWithStates*>(grid->GetSlot(x, 0).get()); }
    // Gives 0 for a slot without state data. Real levels start at 1, so 0 can only mean that no
    // piece is there.
    int32_t Level(int32_t x) { return Slot(x)->StateData() ? Slot(x)->StateData()->level : 0; }

    Handle<VLGrid::Grid> grid;
    Handle<SlotWithStatesGridController> controller;
    std::vector<std::shared_ptr<SlotWithStatesElementData>> levels;
    int merges = 0;
};

}  // namespace

TEST_F(StateMergeTest, TwoEqualLevelsMergeIntoTheNext) {
    // levels[1] is level 2, so both outer slots start with 2 and the merge must leave 3 in the
    // target and nothing in the source.
    grid->OccupySlot({0, 0}, levels[1]);
    grid->OccupySlot({2, 0}, levels[1]);
    Frames(1);
    controller->OnInputStart(At(0));
    // A frame runs between press and release here and in the tests below, so the drag spans more
    // than one frame, as a player's would.
    Frames(1);
    controller->OnInputDrag(At(2));
    controller->OnInputReleased(At(2));
    Frames(2);
    EXPECT_EQ(merges, 1);
    EXPECT_EQ(Level(2), 3);
    EXPECT_EQ(Level(0), 0);
    EXPECT_TRUE(Logged("M dragged element data level = 2 | next data = 3"));
    EXPECT_TRUE(Logged("M slot Slot 0,0 is pressed"));
}

// One level 1 piece goes through three drops that must return it and one that moves it. Each step
// starts from what the last one left, so a piece lost early would fail the later checks too.
TEST_F(StateMergeTest, ACancelledDragPutsThePieceBack) {
    grid->OccupySlot({0, 0}, levels[0]);
    grid->OccupySlot({1, 0}, levels[1]);
    Frames(1);
    // Released off the grid.
    controller->OnInputStart(At(0));
    Frames(1);
    controller->OnInputReleased({40.0f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_EQ(Level(0), 1) << "the dragged data is not lost";
    EXPECT_FALSE(controller->Holding());
    // Dropped onto another level.
    controller->OnInputStart(At(0));
    Frames(1);
    controller->OnInputReleased(At(1));
    Frames(2);
    EXPECT_EQ(Level(0), 1);
    EXPECT_EQ(Level(1), 2);
    // Dropped back where it came from.
    controller->OnInputStart(At(0));
    Frames(1);
    controller->OnInputReleased(At(0));
    Frames(2);
    EXPECT_EQ(Level(0), 1);
    // Checked after all three returns, so neither the other level nor the piece's own slot may
    // count as a merge partner.
    EXPECT_EQ(merges, 0);
    // Into an empty slot it moves.
    controller->OnInputStart(At(0));
    Frames(1);
    controller->OnInputReleased(At(2));
    Frames(2);
    EXPECT_EQ(Level(0), 0);
    EXPECT_EQ(Level(2), 1);
}

// Level 3 is the top of this catalogue, so there is no next level to turn into. The drop still
// counts as one merge and the target stays at 3.
TEST_F(StateMergeTest, TheHighestLevelMergesIntoItself) {
    grid->OccupySlot({0, 0}, levels[2]);
    grid->OccupySlot({1, 0}, levels[2]);
    Frames(1);
    controller->OnInputStart(At(0));
    Frames(1);
    controller->OnInputReleased(At(1));
    Frames(2);
    EXPECT_EQ(Level(1), 3);
    EXPECT_EQ(merges, 1);
}
