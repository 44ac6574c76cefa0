/*
 * Exercises the grid layer from slot layout to input and slot states. MakeGrid builds an
 * initialised grid from a slot template, and the tests look slots and elements up by coordinate
 * and by position. For input, pointer events are fed in one per frame and RecordingController
 * writes down the calls that arrive, so a whole gesture can be compared as a list of words. The
 * last tests drive the state machine, first by hand with Tick and then through a slot that follows
 * it from frame to frame.
 */
#include <cmath>

#include "../MiniGameTestKit.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Screen.h"
#include "minigames/grid/Grid.h"
#include "minigames/grid/GridInput.h"
#include "minigames/grid/SlotStates.h"

using engine::Handle;
using engine::Vector3;

namespace {

class PlainSlot : public VLGrid::SlotWithItem {};
class PlainElement : public VLGrid::SlotElement {
public:
    void OnDragged() override {}
};

// Records what reaches it.
class RecordingController : public VLGrid::BaseGridController {
public:
    // Calls are kept in order of arrival, so a comparison with the full list also catches an extra
    // or a misplaced call.
    std::vector<std::string> calls;
    void OnPressed(VLGrid::Slot* slot, Vector3) override { calls.push_back("press " + Name(slot)); }
    void OnDragged(VLGrid::Slot* slot, Vector3) override { calls.push_back("drag " + Name(slot)); }
    void OnReleased(VLGrid::Slot* slot, Vector3) override { calls.push_back("release " + Name(slot)); }
    void CancelInput() override { calls.push_back("cancel"); }
    void Reset() override {}

private:
    static std::string Name(VLGrid::Slot* slot) {
        // A null slot is written as "none", so a call that arrives without a slot shows up in the
        // list instead of crashing the test.
        return slot ? std::to_string(slot->Coords().x) + "," + std::to_string(slot->Coords().y) : "none";
    }
};

class GridTest : public MiniGameTest {
protected:
    // Registers the plain slot template on each call; a test that passes another name must
    // register that one beforehand. The grid data has to be set before Initialize, which lays the
    // slots out from it.
    Handle<VLGrid::Grid> MakeGrid(int32_t columns, int32_t rows, float spacing, int32_t size = 1,
                                  const char* slotTemplate = "Test/Slot") {
        engine::Templates::Register("Test/Slot", [] {
            Handle<engine::GameObject> o = engine::GameObject::Create("Slot");
            o->AddComponent<PlainSlot>();
            return o;
        });
        Handle<engine::GameObject> object = engine::GameObject::Create("Grid");
        Handle<VLGrid::Grid> grid = object->AddComponent<VLGrid::Grid>();
        VLGrid::GridData data;
        data.column = columns;
        data.row = rows;
        data.slotSpacing = spacing;
        data.slotSize = {size, size};
        data.slotTemplate = slotTemplate;
        grid->SetGridData(data);
        grid->Initialize();
        return grid;
    }
};

}  // namespace

TEST_F(GridTest, SlotsAreLaidOutOnThePlaneAndFoundByPosition) {
    Handle<VLGrid::Grid> grid = MakeGrid(5, 4, 0.1f);
    Vector3 first = grid->GetSlot(0, 0)->transform()->localPosition();
    Vector3 last = grid->GetSlot(4, 3)->transform()->localPosition();
    // The pitch is 1 + 0.1 = 1.1. Five pitches span 5.5, so the left edge is at -2.75 and the
    // first centre half a slot further, at -2.25; the last is 4 * 1.1 = 4.4 to the right, at 2.15.
    // The spacing after the last slot is counted too, so the centres are not symmetric about 0.
    EXPECT_NEAR(first.x, -2.25f, 1e-5f);
    EXPECT_NEAR(first.y, -1.7f, 1e-5f);
    EXPECT_NEAR(last.x, 2.15f, 1e-5f);
    EXPECT_NEAR(last.y, 1.6f, 1e-5f);
    EXPECT_EQ(grid->GetSlot(0, 0)->gameObject()->name(), "Slot 0,0");
    EXPECT_EQ(grid->GetCoord({2.15f, 1.6f, 0.0f}), (engine::Vector2Int{4, 3}));
    // Between two slots, farther than half a pitch from both centres: none.
    EXPECT_FALSE(grid->GetSlot(Vector3{-2.25f + 0.55f, -1.7f + 0.56f, 0.0f}));
    // Far outside: clamped to the border slot, then refused by the distance.
    EXPECT_FALSE(grid->GetSlot(Vector3{40.0f, 0.0f, 0.0f}));
    // {-1, -1} is the answer for no slot; the checks after it step one past the left, right and
    // top borders.
    EXPECT_EQ(grid->GetCoord({40.0f, 0.0f, 0.0f}), (engine::Vector2Int{-1, -1}));
    EXPECT_FALSE(grid->GetSlot(-1, 0));
    EXPECT_FALSE(grid->GetSlot(5, 0));
    EXPECT_FALSE(grid->GetSlot(0, 4));
}

TEST_F(GridTest, AnEmptyLayoutAnswersNoneEverywhere) {
    // With no slots there is no border slot to clamp a position to, so the lookup has to give up
    // before it picks one.
    Handle<VLGrid::Grid> grid = MakeGrid(0, 0, 0.1f);
    EXPECT_FALSE(grid->GetSlot(Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(grid->GetCoord({0.3f, -0.2f, 0.0f}), (engine::Vector2Int{-1, -1}));
    EXPECT_FALSE(grid->GetElement(Vector3{0.0f, 0.0f, 0.0f}));
    // Full means that no slot is empty, which holds for a grid without slots.
    EXPECT_TRUE(grid->IsGridFull());
    // One side of zero is enough to leave the grid without slots, even with three columns.
    Handle<VLGrid::Grid> flat = MakeGrid(3, 0, 0.0f);
    EXPECT_FALSE(flat->GetSlot(Vector3{0.0f, 0.0f, 0.0f}));
}

TEST_F(GridTest, ElementsAreFoundUnderTheirSlotWithSpacing) {
    Handle<VLGrid::Grid> grid = MakeGrid(5, 4, 0.1f);
    Handle<engine::GameObject> object = engine::GameObject::Create("Element");
    Handle<PlainElement> element = object->AddComponent<PlainElement>();
    auto data = std::make_shared<VLGrid::SlotElementData>();
    grid->OccupySlot({3, 2}, Handle<VLGrid::SlotElement>(element.get()), data);
    const Vector3 centre = grid->GetSlot(3, 2)->transform()->localPosition();
    EXPECT_EQ(grid->GetElement(centre).get(), element.get());
    EXPECT_EQ(grid->GetElement(3, 2).get(), element.get());
    EXPECT_FALSE(grid->GetElement(grid->GetSlot(0, 0)->transform()->localPosition()));
    // The link runs both ways: the grid finds the element through its slot, and the element knows
    // the slot that holds it.
    EXPECT_EQ(element->BaseSlot().get(), grid->GetSlot(3, 2).get());
    EXPECT_FALSE(grid->IsGridFull());
    EXPECT_EQ(grid->GetAllOccupiedSlots().size(), 1u);
    // 5 * 4 = 20 slots, one of them occupied.
    EXPECT_EQ(grid->GetEmptySlots().size(), 19u);
    // Data without an element object counts as empty.
    grid->GetSlot(0, 0)->OccupySlot(data);
    EXPECT_TRUE(grid->GetSlot(0, 0)->IsEmpty());
    // Outside coordinates do nothing.
    grid->OccupySlot({9, 9}, Handle<VLGrid::SlotElement>(element.get()), data);
    // Passing means that neither call crashes: (9,9) is past both far borders and (-1,0) is before
    // the first column.
    grid->EmptySlot({-1, 0});
}

TEST_F(GridTest, TheFactoryFindsDataByClientId) {
    Handle<engine::GameObject> object = engine::GameObject::Create("Factory");
    Handle<VLGrid::ElementFactory> factory = object->AddComponent<VLGrid::ElementFactory>();
    auto catalogue = std::make_shared<VLGrid::ElementFactoryData>();
    for (const char* id : {"a", "b", "a"}) {
        auto d = std::make_shared<VLGrid::SlotElementData>();
        d->clientId = id;
        catalogue->dataList.push_back(d);
    }
    factory->SetFactoryData({catalogue});
    // Two entries share the id "a"; the first one wins, and the list of ids names it once.
    EXPECT_EQ(factory->GetSlotElementData("a"), catalogue->dataList[0]);
    EXPECT_EQ(catalogue->GetClientID(), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(factory->GetSlotElementData("c"));
    EXPECT_TRUE(Logged("M SlotElementData is null"));
}

TEST_F(GridTest, ThePointerReachesTheControllerOneGestureAtATime) {
    Handle<VLGrid::Grid> grid = MakeGrid(3, 3, 0.0f, 100);
    Handle<engine::GameObject> host = engine::GameObject::Create("Input");
    Handle<RecordingController> controller = host->AddComponent<RecordingController>();
    controller->SetGrid(grid);
    Handle<VLGrid::InputHandlerUI> input = host->AddComponent<VLGrid::InputHandlerUI>();
    input->SetGrid(grid);
    input->SetController(Handle<VLGrid::BaseGridController>(controller.get()));
    // Gives the new components a frame before the first event. The frames after each event below
    // keep press, drag and release apart, so none is overtaken by the next.
    Frames(1);
    // No canvas: one pixel is one unit, the screen's centre the grid's origin.
    const float cx = static_cast<float>(engine::Screen::width()) / 2.0f, cy = static_cast<float>(engine::Screen::height()) / 2.0f;
    // Slots are 100 wide without spacing, so the three columns have their centres at -100, 0 and
    // 100. The centre of the screen is therefore slot 1,1, and 100 pixels to the right is slot
    // 2,1.
    engine::Input::FeedPointer(0, engine::PointerAction::Down, cx, cy);
    Frames(1);
    engine::Input::FeedPointer(0, engine::PointerAction::Move, cx + 100.0f, cy);
    Frames(1);
    engine::Input::FeedPointer(0, engine::PointerAction::Up, cx + 100.0f, cy);
    Frames(1);
    // A press between slots, then a release off the grid.
    engine::Input::FeedPointer(0, engine::PointerAction::Down, cx + 50.0f, cy + 50.0f);
    Frames(1);
    engine::Input::FeedPointer(0, engine::PointerAction::Up, cx + 900.0f, cy);
    Frames(1);
    // The second press, at (50, 50), is about 70.7 from the nearest centres, more than half a
    // pitch of 50, so it hits no slot: it leaves an error line and no press call. Its release far
    // off the grid arrives as a cancel, which lets the controller drop what it holds.
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"press 1,1", "drag 2,1", "release 2,1", "cancel"}));
    EXPECT_TRUE(Logged("E No slot selected"));
    EXPECT_FALSE(input->IsDragging());
}

TEST_F(GridTest, AWorldSpaceReleaseThatMissesTheGridCancels) {
    Handle<VLGrid::Grid> grid = MakeGrid(3, 3, 0.0f);
    Handle<engine::GameObject> host = engine::GameObject::Create("Input");
    Handle<RecordingController> controller = host->AddComponent<RecordingController>();
    controller->SetGrid(grid);
    Handle<VLGrid::InputHandlerWS> input = host->AddComponent<VLGrid::InputHandlerWS>();
    input->SetGrid(grid);
    input->SetController(Handle<VLGrid::BaseGridController>(controller.get()));
    Frames(1);
    // No camera and no collider: nothing is hit, so the press sends nothing and the release cancels.
    engine::Input::FeedPointer(0, engine::PointerAction::Down, 10.0f, 10.0f);
    Frames(1);
    engine::Input::FeedPointer(0, engine::PointerAction::Up, 10.0f, 10.0f);
    Frames(1);
    // The list holds the cancel alone, so a press that hits nothing is not passed on, yet the
    // gesture is still closed.
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"cancel"}));
}

TEST_F(GridTest, AWorldSpaceGridTakesPressesOnItsColliderAndCancelsAReleaseBesideIt) {
    Handle<VLGrid::Grid> grid = MakeGrid(3, 3, 0.0f);
    Handle<engine::GameObject> cameraObject = engine::GameObject::Create("Camera");
    Handle<engine::Camera> camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    cameraObject->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    Handle<engine::BoxCollider> collider = grid->gameObject()->AddComponent<engine::BoxCollider>();
    Handle<RecordingController> controller = grid->gameObject()->AddComponent<RecordingController>();
    controller->SetGrid(grid);
    Handle<VLGrid::InputHandlerWS> input = grid->gameObject()->AddComponent<VLGrid::InputHandlerWS>();
    input->SetGrid(grid);
    input->SetController(Handle<VLGrid::BaseGridController>(controller.get()));
    input->SetCollider(collider);
    input->SetCamera(camera);
    Frames(1);
    // The test sets no size on the collider; after one frame it must have been fitted to three
    // columns by three rows of unit slots.
    EXPECT_EQ(collider->size(), (Vector3{3.0f, 3.0f, 0.0f}));
    const float cx = static_cast<float>(engine::Screen::width()) / 2.0f, cy = static_cast<float>(engine::Screen::height()) / 2.0f;
    engine::Input::FeedPointer(0, engine::PointerAction::Down, cx, cy);
    Frames(1);
    // Far beside the grid: the ray misses the collider, and the gesture ends with nothing in hand.
    engine::Input::FeedPointer(0, engine::PointerAction::Up, cx + static_cast<float>(engine::Screen::width()) * 0.45f, cy);
    Frames(1);
    // The press through the centre of the screen reaches the middle slot; the release gives a
    // cancel and not a release without a slot.
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"press 1,1", "cancel"}));
    EXPECT_FALSE(input->IsDragging());
}

// --- State machines ------------------------------------------------------------------------

TEST_F(GridTest, TheStateMachineChangesStateOnTheNextTick) {
    // Three states, numbered 0 to 2. Each callback writes its own name and number, so the list
    // shows the order in which the machine runs them.
    VLGrid::StateMachine machine(3);
    std::vector<std::string> calls;
    for (int32_t s = 0; s < 3; ++s)
        machine.RegisterState(
            s, [&calls, s] { calls.push_back("enter " + std::to_string(s)); },
            [&calls, s] { calls.push_back("update " + std::to_string(s)); },
            [&calls, s] { calls.push_back("exit " + std::to_string(s)); });
    EXPECT_EQ(machine.GetState(), -1);
    EXPECT_EQ(machine.GetLastState(), -1);
    machine.Tick();
    EXPECT_TRUE(calls.empty()) << "no state asked for yet";
    // SetState only asks for the change: IsState(2) is still false until the next Tick carries it
    // out.
    machine.SetState(2);
    EXPECT_FALSE(machine.IsState(2));
    machine.Tick();
    machine.SetState(1);
    machine.Tick();
    // A tick that changes state runs exit of the old state, enter of the new one and then its
    // update at once. The first change has no exit, since the machine started at -1, outside the
    // states.
    EXPECT_EQ(calls, (std::vector<std::string>{"enter 2", "update 2", "exit 2", "enter 1", "update 1"}));
    EXPECT_EQ(machine.GetStateTime(), 0.0f);
    EXPECT_EQ(machine.GetLastState(), 2);
    calls.clear();
    machine.SetState(1);
    machine.Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"update 1"})) << "asking for the current state changes nothing";
    // A number outside the machine is refused; the state stays.
    machine.SetState(7);
    machine.SetState(-3);
    machine.Tick();
    // Neither 7 nor -3 is kept as a request, so the tick finds nothing to change and state 1 goes
    // on.
    EXPECT_EQ(machine.GetState(), 1);
}

TEST_F(GridTest, AMergeSlotFollowsItsStatesFrameByFrame) {
    engine::Templates::Register("Test/StateSlot", [] {
        Handle<engine::GameObject> o = engine::GameObject::Create("Slot");
        Handle<VLGridSystem::Merge::MergeSlotWithStates> slot = o->AddComponent<VLGridSystem::Merge::MergeSlotWithStates>();
        auto empty = o->AddComponent<VLGridSystem::Merge::EmptyState>();
        auto occupied = o->AddComponent<VLGridSystem::Merge::OccupiedState>();
        // The order of the list matters to the machine, whose states are known by number: the
        // empty state first, the occupied one second.
        slot->SetStates({Handle<VLGrid::SlotState>(empty.get()), Handle<VLGrid::SlotState>(occupied.get())});
        return o;
    });
    Handle<VLGrid::Grid> grid = MakeGrid(2, 1, 0.0f, 1, "Test/StateSlot");
    auto* slot = dynamic_cast<VLGridSystem::Merge::MergeSlotWithStates*>(grid->GetSlot(0, 0).get());
    ASSERT_NE(slot, nullptr);
    Frames(1);
    EXPECT_EQ(slot->Machine()->GetState(), VLGridSystem::Merge::MergeSlotWithStates::EMPTY_STATE);
    auto two = std::make_shared<VLGridSystem::Merge::SlotWithStatesElementData>();
    two->level = 2;
    auto three = std::make_shared<VLGridSystem::Merge::SlotWithStatesElementData>();
    three->level = 3;
    grid->OccupySlot({0, 0}, two);
    // The data is there as soon as OccupySlot returns, while the machine reaches the occupied
    // state on the next frame.
    EXPECT_FALSE(slot->IsEmpty());
    Frames(1);
    EXPECT_EQ(slot->Machine()->GetState(), VLGridSystem::Merge::MergeSlotWithStates::OCCUPIED_STATE);
    // Emptied and occupied again within a frame: occupied with the new data, never empty.
    slot->EmptySlot();
    EXPECT_FALSE(slot->IsEmpty()) << "the data goes on the slot's next frame";
    slot->OccupySlot(three);
    Frames(1);
    EXPECT_EQ(slot->StateData(), three);
    // The machine went from empty to occupied earlier and has stayed there, so empty is still its
    // last state. Had this frame taken it to empty, the last state would be occupied.
    EXPECT_EQ(slot->Machine()->GetLastState(), VLGridSystem::Merge::MergeSlotWithStates::EMPTY_STATE);
    slot->EmptySlot();
    Frames(1);
    // With nothing put in after it, the same EmptySlot call does take effect after one frame.
    EXPECT_TRUE(slot->IsEmpty());
    // A slot without state components has no machine.
    Handle<engine::GameObject> bare = engine::GameObject::Create("Bare");
    auto lone = bare->AddComponent<VLGridSystem::Merge::MergeSlotWithStates>();
    // No grid creates this slot, so the test calls Configure itself; it must cope with finding no
    // state components on the object.
    lone->Configure({0, 0});
    EXPECT_EQ(lone->Machine(), nullptr);
    // An item-slot write on a state grid is refused with an error line.
    grid->OccupySlot({1, 0}, Handle<VLGrid::SlotElement>(), two);
    // The slot's template has no item part to hold an element, so the overload that takes one
    // reports an error, while the overload with data alone worked above.
    EXPECT_TRUE(Logged("E Grid: OccupySlot with an element needs a slot with an item"));
}
