/*
 * Checks how the level order turns a level and stage number into a list of scene names, and how
 * TouchArea reports presses. LevelDataLocal holds a simple and a chunked scene list, and its order
 * type selects the list and the way it is read; LevelOrderManager answers from that data. Level
 * numbers beyond the list loop back into it. Manager and touch area keep static state, which the
 * fixture resets before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "gameplay/level/sdk/LevelDataLocal.h"
#include "gameplay/level/sdk/LevelOrderManager.h"
#include "gameplay/level/sdk/TouchArea.h"
#include "../../../engine/runtime/EngineFixture.h"

using namespace VLGameplay;
using ZUDiru::Debugging::Debugger;

namespace {

// An empty type of its own, enough to ask for a level's custom data by type.
struct Custom : SerializableScriptableObject {};

// The two levels differ on purpose: the first has three scenes and custom data, the second one
// scene and none.
std::shared_ptr<MultiSceneListData> Chunks() {
    auto list = std::make_shared<MultiSceneListData>();
    list->startScene = SceneReference("Start");
    list->inbetweenScene = SceneReference("X");
    list->finalScene = SceneReference("Final");
    list->levels.push_back({"one", {SceneReference("A"), SceneReference("B"), SceneReference("C")}, std::make_shared<Custom>()});
    list->levels.push_back({"two", {SceneReference("D")}, nullptr});
    return list;
}

}  // namespace

class LevelOrderSdkTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Debugger::ResetForTests();
        // The callback holds this fixture by pointer, so TearDown resets the logger before the
        // fixture is gone.
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        LevelOrderManager::ResetForTests();
        TouchArea::ResetForTests();
    }
    void TearDown() override {
        LevelOrderManager::ResetForTests();
        TouchArea::ResetForTests();
        Debugger::ResetForTests();
        EngineTest::TearDown();
    }
    std::vector<std::string> lines;
};

TEST_F(LevelOrderSdkTest, LoopedLevelsStayInsideTheList) {
    struct Case {
        int index, buffer, length, expected;
    };
    // Past the end, the last buffer levels repeat: with length 5 and buffer 3 they are 2, 3 and 4,
    // so index 7 gives 2 + (7 - 5) % 3 = 4 and index 8 wraps to 2. A buffer of 0, or one longer
    // than the list, repeats the whole list, so 7 of 5 gives 2. Negative indices give 0, and an
    // empty list gives -1.
    for (const Case& c : std::vector<Case>{{2, 3, 5, 2}, {5, 3, 5, 2}, {7, 3, 5, 4}, {8, 3, 5, 2}, {7, 0, 5, 2},
                                           {12, 50, 10, 2}, {-4, 3, 5, 0}, {3, 2, 0, -1}}) {
        EXPECT_EQ(LoopedLevelIndex(c.index, c.buffer, c.length), c.expected) << c.index << "/" << c.buffer;
    }
}

TEST_F(LevelOrderSdkTest, ChunkedLevelsPutTheInBetweenSceneBetweenChunks) {
    auto object = engine::GameObject::Create("Levels");
    auto data = object->AddComponent<LevelDataLocal>();
    data->SetMultiList(Chunks());
    data->SetLoopedLevelBuffer(5);
    // Sits on the same object as the data component, and its answers change with that component's
    // order.
    auto manager = object->AddComponent<LevelOrderManager>();
    EXPECT_EQ(manager->GetlevelCount(), 0);  // the simple list is in use and empty
    data->SetOrder(OrderType::LEVELS_WITH_CHUNKS);
    EXPECT_EQ(data->LoopedLevelBuffer(), 0);  // capped by the first order's empty list
    // The in-between scene stands between chunks only, never next to the start or final scene.
    EXPECT_EQ(manager->GetScenes(0, 0), (std::vector<std::string>{"Start", "A", "X", "B", "X", "C", "Final"}));
    // Counts the level's own scenes A, B and C, not the seven entries of the full list.
    EXPECT_EQ(manager->GetStageCount(0), 3);
    EXPECT_EQ(manager->GetUniqueId(0, 1), std::optional<std::string>("B"));
    // A stage outside the level gives an empty optional instead of being looped like a level
    // number.
    EXPECT_EQ(manager->GetUniqueId(0, 7), std::nullopt);
    EXPECT_TRUE(manager->GetLevelCustomData<Custom>(0));
    EXPECT_FALSE(manager->GetLevelCustomData<Custom>(1));
    // With two levels and a buffer of 0, level 3 becomes 3 % 2 = 1, the second one. It has a
    // single chunk and so no in-between scene.
    EXPECT_EQ(manager->GetScenes(3, 0), (std::vector<std::string>{"Start", "D", "Final"}));  // loops past the end
    EXPECT_EQ(LevelOrderManager::GetSenarioKey(0, 2), "l0s2");
    // The key keeps the level number as given: 3 is not looped back to 1.
    EXPECT_EQ(LevelOrderManager::GetSenarioKey(3, 1), "l3s1");

    lines.clear();
    data->SetOrder(OrderType::OVERRIDE);
    EXPECT_TRUE(manager->GetScenes(0, 0).empty());
    EXPECT_FALSE(manager->GetServerLevelData(0, 0));
    manager->SetLevelDataFilter([](const std::string&) { return true; });
    // Three calls leave exactly two lines. The assertion also guards the two accesses below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("unsupported order type"), std::string::npos);
    EXPECT_NE(lines[1].find("Can only use function with Orrin"), std::string::npos);
}

TEST_F(LevelOrderSdkTest, StagesAndSimpleLists) {
    auto object = engine::GameObject::Create("Levels");
    auto data = object->AddComponent<LevelDataLocal>();
    auto simple = std::make_shared<SimpleSceneListData>();
    simple->startScene = SceneReference("Boot");
    simple->levels = {{SceneReference("L0"), nullptr}, {SceneReference("L1"), nullptr}};
    data->SetSimpleList(simple);
    data->SetMultiList(Chunks());
    data->SetOrder(OrderType::LEVELS);
    // Comes from the simple list although the chunked one is set too, because the order type alone
    // picks the list.
    EXPECT_EQ(data->GetScenesInternal(1, 0), (std::vector<std::string>{"Boot", "L1"}));  // no final scene named
    EXPECT_EQ(data->GetLevelSizeInternal(1), 1);
    data->SetOrder(OrderType::LEVELS_WITH_STAGES);
    // In this order a stage is a single chunk, so stage 2 loads just C between the start and final
    // scene.
    EXPECT_EQ(data->GetScenesInternal(0, 2), (std::vector<std::string>{"Start", "C", "Final"}));
    // A stage out of range is not fatal: the frame of start and final scene is still returned, and
    // a message is logged.
    EXPECT_EQ(data->GetScenesInternal(0, 9), (std::vector<std::string>{"Start", "Final"}));
    EXPECT_TRUE(Logged(engine::LogLevel::Message, "<LOADING BUG> GetScenesInternal"));
}

TEST_F(LevelOrderSdkTest, TouchAreaReportsPressesOncePerFingerWithoutMultiTouch) {
    engine::Screen::SetSize(1000, 2000);
    auto object = engine::GameObject::Create("Touch");
    auto area = object->AddComponent<TouchArea>();
    area->m_supportMultiTouch = false;
    std::vector<TouchArea::PressType> seen;
    // Input is static and the callback refers to a local, so nothing may raise an event after the
    // test body has ended.
    TouchArea::Input.Subscribe([&](TouchArea::PressType t) { seen.push_back(t); });
    engine::UI::PointerEventData first, second;
    first.pointerId = 0;
    second.pointerId = 1;
    area->OnPointerDown(first);
    // Without multi-touch the first finger owns the area until it is lifted. Neither the press nor
    // the release of the second one may change the state.
    area->OnPointerDown(second);  // ignored while pressed
    area->OnPointerUp(second);    // not the remembered finger
    EXPECT_TRUE(TouchArea::IsInputDown());
    // Set by hand, since no event system fills in the event data here.
    first.eligibleForClick = true;
    first.pressPosition = {0, 0};
    // On this 1000 x 2000 screen a drag of 99 still counts as a click, while 100 no longer does.
    first.position = {99, 0};
    area->OnDrag(first);
    EXPECT_TRUE(first.eligibleForClick);
    first.position = {100, 0};
    area->OnDrag(first);
    EXPECT_FALSE(first.eligibleForClick);
    object->SetActive(false);  // disabled while pressed: an up
    EXPECT_FALSE(TouchArea::IsInputDown());
    // Two events in all: the second finger added none, and disabling the area supplied the release
    // that the first finger never sent.
    EXPECT_EQ(seen, (std::vector<TouchArea::PressType>{TouchArea::PressType::DOWN, TouchArea::PressType::UP}));
}
