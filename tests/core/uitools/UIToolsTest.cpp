/*
 * These tests cover three UI components: a group that clones a template to show a number of items,
 * a recorder that counts presses in a grid over the screen, and a banner background that hides
 * itself. The recorder has two sources: pointer presses with y measured upwards, and page
 * positions with y measured downwards. Both end in the same byte counters, which can be read as
 * Base64 text. The fixture collects log lines and steps frames where a component acts on its start
 * or update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/uitools/MAXBannerBackgroundCtrl.h"
#include "core/uitools/TouchCounterRecorder.h"
#include "core/uitools/UIResizableGroup.h"
#include "engine/input/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "platform/encoding/Base64.h"
#include "tests/engine/runtime/EngineFixture.h"

using engine::GameObject;
using engine::Handle;
using engine::PointerAction;
using ZUDiru::Debugging::Debugger;

namespace {

class UIToolsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Debugger::ResetForTests();
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        EngineTest::TearDown();
        Debugger::ResetForTests();
    }
    bool Said(const std::string& fragment) const {
        for (const auto& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    // A group whose first child is the item template.
    static Handle<UIResizableGroup> Group(int32_t count) {
        auto go = GameObject::Create("Group");
        go->AddComponent<engine::UI::RectTransform>();
        auto item = GameObject::Create("Item");
        item->transform()->SetParent(go->transform(), false);
        item->AddComponent<engine::UI::RectTransform>();
        return go->AddComponent<UIResizableGroup>(count);
    }

    // Reads the children in order, hidden ones included, so the result shows both how many items
    // exist and which are visible.
    static std::vector<bool> Active(engine::Transform* group) {
        std::vector<bool> out;
        for (int32_t i = 0; i < group->childCount(); ++i) out.push_back(group->GetChild(i)->gameObject()->activeSelf());
        return out;
    }

    std::vector<std::string> lines;
};

using Flags = std::vector<bool>;

}  // namespace

TEST_F(UIToolsTest, AGroupShowsItsCountOfItemsAndKeepsTheRest) {
    Handle<UIResizableGroup> group = Group(5);
    engine::Transform* t = group->transform();
    EXPECT_EQ(t->childCount(), 1);  // laid out when it first starts
    Frames(1);
    // The template is itself the first item, so a count of 5 adds four clones.
    EXPECT_EQ(Active(t), Flags(5, true));
    EXPECT_EQ(t->GetChild(1)->name(), "Item(Clone)");
    EXPECT_TRUE(t->GetChild(1)->gameObject()->GetComponent<engine::UI::RectTransform>());

    group->SetCount(2);
    EXPECT_EQ(group->Count(), 2);
    // Surplus items are switched off, not destroyed, which keeps the child count at 5.
    EXPECT_EQ(Active(t), (Flags{true, true, false, false, false}));

    // The five existing items are used again and two clones are added.
    group->SetCount(7);
    EXPECT_EQ(Active(t), Flags(7, true));

    group->SetCount(0);
    EXPECT_EQ(Active(t), Flags(7, false));
    // A negative count acts like 0.
    group->SetCount(-3);
    EXPECT_EQ(Active(t), Flags(7, false));
    group->SetCount(1);
    EXPECT_EQ(Active(t), (Flags{true, false, false, false, false, false, false}));
}

TEST_F(UIToolsTest, AGroupCanFillAnotherTransformFromATemplateElsewhere) {
    auto host = GameObject::Create("Host");
    auto target = GameObject::Create("Target");
    auto model = GameObject::Create("Model");
    // The items made from this inactive template are expected to be active, so the group has to
    // switch its clones on.
    model->SetActive(false);
    Handle<UIResizableGroup> group = host->AddComponent<UIResizableGroup>();
    group->SetGroupTransform(target->transform());
    group->SetItemTemplate(model);
    // No frame runs here: setting the count lays the group out at once.
    group->SetCount(3);
    EXPECT_EQ(Active(target->transform()), Flags(3, true));
    EXPECT_EQ(host->transform()->childCount(), 0);
    EXPECT_FALSE(model->activeSelf());  // the template itself is not an item

    // The authoring defaults take the group's first child instead.
    group->OnValidate();
    // The target's first child is a clone of the model, so the template is now one of the items.
    EXPECT_EQ(group->itemTemplate().get(), target->transform()->GetChild(0)->gameObject());
}

TEST_F(UIToolsTest, AGroupWithoutATemplateGivesUpInsteadOfLooping) {
    auto go = GameObject::Create("Empty");
    Handle<UIResizableGroup> group = go->AddComponent<UIResizableGroup>();
    // With no template and no child, no item can be added, and a loop waiting for four children
    // would never end. The group stops at the first failure, hence item 1 of 4.
    group->SetCount(4);
    EXPECT_EQ(go->transform()->childCount(), 0);
    EXPECT_TRUE(Said("cannot add item 1 of 4"));
    // With no group transform set, the group fills its own.
    EXPECT_EQ(group->groupTransform().get(), go->transform());
}

// The grid has 5 columns and 10 rows, so a cell is 200 x 200 here. The column is x / 200 and the
// row is (2000 - y) / 200, both rounded down. For (500, 1000) that gives column 2 and row 5, which
// is counter 5 * 5 + 2 = 27.
TEST_F(UIToolsTest, PressesCountInTheirCellRowZeroAtTheTop) {
    engine::Screen::SetSize(1000, 2000);
    auto recorder = GameObject::Create("Heat")->AddComponent<TouchCounterRecorder>();
    // False records pointer presses, true records page positions.
    recorder->StartHeatMap(false);
    ASSERT_EQ(recorder->counters().size(), 50u);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, y;
        int column, row;  // -1: not counted
    } cases[] = {
        {999, 1999, 4, 0},
        {0, 2000, 0, 0},      // the top edge is row 0
        {500, 1000, 2, 5},
        {199.9f, 1800.1f, 0, 0},
        {200, 1800, 1, 1},
        {0, 0, -1, -1},       // the bottom edge lies outside the grid
        {-1, 900, -1, -1},    // left of the screen: not the last cell of the row above
        {1000, 900, -1, -1},  // right of the screen: not the first cell of the row below
        {5000, 1500, -1, -1},
        {500, 2001, -1, -1},  // above the screen
        {500, -5, -1, -1},
        {nan, 100, -1, -1},
        {100, nan, -1, -1},
    };
    // The whole counter array is compared each time, so a press landing in a wrong cell is caught
    // as well as one that is lost.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        const std::vector<uint8_t> before = recorder->counters();
        recorder->RecordMousePress(c.x, c.y);
        std::vector<uint8_t> expected = before;
        if (c.column >= 0) ++expected[static_cast<size_t>(5 * c.row + c.column)];
        EXPECT_EQ(recorder->counters(), expected);
    }
    EXPECT_EQ(recorder->CounterAt(4, 0), 1);
    // Two cases fall into this cell: (0, 2000) and (199.9, 1800.1).
    EXPECT_EQ(recorder->CounterAt(0, 0), 2);
}

TEST_F(UIToolsTest, PagePositionsCountFromTheTopAndRefreshTheText) {
    engine::Screen::SetSize(1000, 2000);
    auto recorder = GameObject::Create("Heat")->AddComponent<TouchCounterRecorder>();
    recorder->StartHeatMap(true);
    recorder->UpdateCounter(999, 1);
    EXPECT_EQ(recorder->CounterAt(4, 0), 1);
    // Row 9, since 1999 / 200 is 9.995; the counter is 5 * 9 + 0 = 45.
    recorder->UpdateCounter(0, 1999);
    EXPECT_EQ(recorder->CounterAt(0, 9), 1);
    recorder->UpdateCounter(0, 2000);  // the bottom edge of the page: outside
    // Rounding -0.5 / 200 towards zero would give column 0, so a negative position has to be
    // rejected, not just converted.
    recorder->UpdateCounter(-0.5f, 10);
    std::vector<uint8_t> expected(50, 0);
    expected[4] = 1;
    expected[45] = 1;
    EXPECT_EQ(recorder->counters(), expected);
    // The stored text is current although GetBase64 was not called, so UpdateCounter has refreshed
    // it.
    EXPECT_EQ(recorder->base64(), platform::Base64::Encode(platform::ByteView(expected.data(), expected.size())));
}

TEST_F(UIToolsTest, CountersStopAtTheirLargestValue) {
    engine::Screen::SetSize(1000, 2000);
    auto recorder = GameObject::Create("Heat")->AddComponent<TouchCounterRecorder>();
    recorder->StartHeatMap(false);
    // A counter is one byte. Wrapping would leave 300 - 256 = 44 instead of 255.
    for (int i = 0; i < 300; ++i) recorder->RecordMousePress(10, 1990);
    EXPECT_EQ(recorder->CounterAt(0, 0), 255);  // the 256th press does not wrap to 0
    EXPECT_EQ(recorder->CounterAt(1, 0), 0);
    // The first three bytes are 255, 0 and 0. Their 24 bits split into 63, 48, 0 and 0, which
    // Base64 writes as / w A A.
    EXPECT_EQ(recorder->GetBase64().substr(0, 4), "/wAA");
}

TEST_F(UIToolsTest, TheBase64TextAndTheMapsLifecycle) {
    engine::Screen::SetSize(1000, 2000);
    auto recorder = GameObject::Create("Heat")->AddComponent<TouchCounterRecorder>();
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(recorder->recordGridSize(), engine::Vector2Int(5, 10));
    recorder->StartHeatMap(false);
    // 48 of the bytes fill 16 groups of four characters; the last two give three more and one
    // padding sign, 68 characters in all.
    EXPECT_EQ(recorder->GetBase64(), std::string(67, 'A') + "=");  // 50 zero bytes
    recorder->RecordMousePress(999, 1999);
    EXPECT_NE(recorder->GetBase64(), std::string(67, 'A') + "=");

    recorder->StopHeatMap();
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(recorder->CounterAt(4, 0), 1);  // the counters stay

    // A reset clears the counters and the stored text, and also starts recording again after the
    // stop.
    recorder->ResetHeatMap();
    EXPECT_TRUE(recorder->isRecording());
    EXPECT_EQ(recorder->base64(), "");
    EXPECT_EQ(recorder->CounterAt(4, 0), 0);

    // Each side of the grid is raised to at least 1. The counters are resized with it, and the
    // whole screen becomes a single cell.
    recorder->SetRecordGridSize({0, -4});
    EXPECT_EQ(recorder->recordGridSize(), engine::Vector2Int(1, 1));
    EXPECT_EQ(recorder->counters().size(), 1u);
    recorder->RecordMousePress(999, 1);
    EXPECT_EQ(recorder->CounterAt(0, 0), 1);
}

TEST_F(UIToolsTest, PointerPressesAreRecordedWhileTheMapRunsOnThePointer) {
    engine::Screen::SetSize(1000, 2000);
    auto recorder = GameObject::Create("Heat")->AddComponent<TouchCounterRecorder>();
    // A frame follows both the press and the release, so the recorder's update sees each change
    // separately.
    auto press = [](float x, float y) {
        engine::Input::FeedPointer(0, PointerAction::Down, x, y);
        Frames(1);
        engine::Input::FeedPointer(0, PointerAction::Up, x, y);
        Frames(1);
    };
    press(999, 1999);  // not recording yet
    recorder->StartHeatMap(false);
    press(999, 1999);
    engine::Input::FeedPointer(0, PointerAction::Down, 999, 1999);
    Frames(3);  // a held pointer counts once
    engine::Input::FeedPointer(0, PointerAction::Up, 999, 1999);
    Frames(1);
    // One from the short press and one from the held pointer; the press before the start is not
    // among them.
    EXPECT_EQ(recorder->CounterAt(4, 0), 2);
    EXPECT_EQ(recorder->base64(), recorder->GetBase64());

    recorder->StartHeatMap(true);  // page positions only
    press(999, 1999);
    recorder->StopHeatMap();
    recorder->StartHeatMap(false);
    recorder->StopHeatMap();
    press(999, 1999);
    // Neither press was counted: the first came in page mode, the second after the stop. The
    // earlier count of 2 is gone too, so a new start clears the counters.
    EXPECT_EQ(recorder->CounterAt(4, 0), 0);
}

TEST_F(UIToolsTest, TheBannerBackgroundKeepsItselfHidden) {
    auto background = GameObject::Create("BannerBackground");
    background->AddComponent<MAXBannerBackgroundCtrl>();
    // Adding the component to an active object hides it at once, without a frame.
    EXPECT_FALSE(background->activeSelf());
    background->SetActive(true);
    EXPECT_FALSE(background->activeSelf());
    Frames(2);
    EXPECT_FALSE(background->activeSelf());

    // Under an inactive parent it hides itself when the parent shows.
    auto parent = GameObject::Create("Banner");
    parent->SetActive(false);
    auto child = GameObject::Create("Background");
    child->transform()->SetParent(parent->transform(), false);
    child->AddComponent<MAXBannerBackgroundCtrl>();
    // Nothing has enabled the component under the inactive parent yet, so the object's own flag is
    // still set.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_FALSE(child->activeSelf());
    EXPECT_TRUE(parent->activeSelf());
}
