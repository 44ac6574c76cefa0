/*
 * Drives MergeController by hand over a grid of three slots in one row, and checks what each drop
 * does to the pieces. The fixture builds the grid, a catalogue of levels 1 to 3 and the spawner. A
 * test then places pieces and plays press, drag and release at slot positions. Results are read
 * back from the grid as levels, with 0 for an empty slot, and from a counter fed by the merge
 * event. The steps of the test build on one another, so their order matters.
 */
#include "../MiniGameTestKit.h"
#include "engine/scene/Object.h"
#include "minigames/merge/Merge.h"

using engine::Handle;
using engine::Vector3;

namespace {

class ItemMergeTest : public MiniGameTest {
protected:
    void SetUp() override {
        MiniGameTest::SetUp();
        MergeEvents::ResetForTests();
        // The grid and the catalogue refer to these templates by name, so both are registered
        // before anything asks for a slot or an element.
        engine::Templates::Register("Test/ItemSlot", [] {
            Handle<engine::GameObject> o = engine::GameObject::Create("Slot");
            o->AddComponent<MergeSlot>();
            return o;
        });
        engine::Templates::Register("Test/Element", [] {
            Handle<engine::GameObject> o = engine::GameObject::Create("Element");
            o->AddComponent<MergeElement>();
            return o;
        });
        Handle<engine::GameObject> object = engine::GameObject::Create("Merge");
        grid = object->AddComponent<VLGrid::Grid>();
        VLGrid::GridData data;
        data.column = 3;
        data.row = 1;
        data.slotSize = {1, 1};
        data.slotTemplate = "Test/ItemSlot";
        grid->SetGridData(data);
        auto catalogue = std::make_shared<VLGrid::ElementFactoryData>();
        for (int32_t level = 1; level <= 3; ++level) {
            auto d = std::make_shared<MergeElementData>();
            d->clientId = "oak";
            d->level = level;
            d->elementTemplate = "Test/Element";
            // The same object goes into both lists, so a piece placed from levels carries the very
            // data the spawner's catalogue holds.
            levels.push_back(d);
            catalogue->dataList.push_back(d);
        }
        auto spawner = object->AddComponent<MergeElementSpawner>();
        spawner->SetFactoryData({catalogue});
        controller = object->AddComponent<MergeController>();
        controller->SetGrid(grid);
        controller->SetElementFactory(Handle<VLGrid::ElementFactory>(spawner.get()));
        controller->SetUp();
        // The handler captures this fixture, and TearDown resets the events before the fixture is
        // destroyed.
        MergeEvents::MergeCompleted.Subscribe([this] { ++merges; });
    }
    void TearDown() override {
        MergeEvents::ResetForTests();
        MiniGameTest::TearDown();
    }
    // Puts a piece straight into a slot, without the controller. The level must be 1 to 3, because
    // level 1 is read from levels[0].
    void Place(int32_t x, int32_t level) {
        Handle<engine::GameObject> copy = engine::Object::Instantiate("Test/Element", controller->transform());
        Handle<MergeElement> element = copy->GetComponent<MergeElement>();
        grid->OccupySlot({x, 0}, Handle<VLGrid::SlotElement>(element.get()), levels[static_cast<size_t>(level - 1)]);
    }
    Vector3 At(int32_t x) { return grid->GetSlot(x, 0)->transform()->localPosition(); }
    int32_t Level(int32_t x) {
        auto element = grid->GetElement(x, 0);
        auto data = element ? std::dynamic_pointer_cast<const MergeElementData>(element->Data()) : nullptr;
        return data ? data->level : 0;
    }

    Handle<VLGrid::Grid> grid;
    Handle<MergeController> controller;
    std::vector<std::shared_ptr<MergeElementData>> levels;
    int merges = 0;
};

}  // namespace

TEST_F(ItemMergeTest, ElementsMoveMergeAndGoBack) {
    Place(0, 1);
    Place(1, 1);
    Place(2, 2);
    // Onto another level of the same kind: lit up, yet sent back.
    controller->OnInputStart(At(0));
    controller->OnInputDrag(At(2));
    // The highlight is checked before the release, while the piece is still held over the slot.
    EXPECT_TRUE(dynamic_cast<MergeSlot*>(grid->GetSlot(2, 0).get())->IsHighlighted());
    controller->OnInputReleased(At(2));
    EXPECT_EQ(Level(0), 1);
    EXPECT_FALSE(controller->DraggedElement());
    // Released off the grid: back where it came from.
    controller->OnInputStart(At(0));
    controller->OnInputReleased({50.0f, 0.0f, 0.0f});
    EXPECT_EQ(Level(0), 1);
    // Two equal ones merge into the next level.
    controller->OnInputStart(At(0));
    controller->OnInputReleased(At(1));
    Frames(1);
    EXPECT_EQ(merges, 1);
    EXPECT_EQ(Level(0), 0);
    // The level 1 piece from slot 0 landed on the one in slot 1, so slot 1 now holds level 2 and
    // slot 0 is empty.
    EXPECT_EQ(Level(1), 2);
    // Into an empty slot it moves; after that a press on an empty slot moves nothing.
    controller->OnInputStart(At(1));
    controller->OnInputReleased(At(0));
    EXPECT_EQ(Level(0), 2);
    EXPECT_EQ(Level(1), 0);
    controller->OnInputStart(At(1));
    controller->OnInputDrag(At(2));
    controller->OnInputReleased(At(2));
    EXPECT_EQ(Level(2), 2);
    // Slot 1 was empty when pressed. The press is still logged, but the drag carries nothing, so
    // slot 2 keeps its level 2.
    EXPECT_TRUE(Logged("M slot Slot 1,0 is pressed"));
}
