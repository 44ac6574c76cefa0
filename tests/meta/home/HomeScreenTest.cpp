/*
 * Checks the home screen from plain arithmetic up to the running engine. The first tests call the
 * row layout, map node states, map focus and gift progress directly, with no scene. The first
 * fixture then builds the whole screen under a canvas and drives its toolbar, swipe detector and
 * badges by method calls and static events, while the second feeds raw pointer events through the
 * real input controller. Frames have to run between an action and its check wherever layout,
 * animation or input is picked up per frame. Events, sources and services are static and shared by
 * the tests, so each fixture resets them on the way out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/facade/Umbrella.h"
#include "core/input/VLInputController.h"
#include "engine/input/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "gameplay/analytics/HomeScreenAnalytics.h"
#include "gameplay/hud/StartScreen.h"
#include "meta/home/GiftProgress.h"
#include "meta/home/HomeScreenWiring.h"
#include "meta/home/HomeTemplates.h"
#include "meta/home/SagaMap.h"
#include "meta/home/SubScreenManager.h"
#include "meta/home/TabSwipeDetector.h"
#include "meta/home/TabToolbar.h"
#include "meta/home/TabToolbarEvents.h"
#include "meta/home/TabToolbarWidgets.h"
#include "meta/home/TapTracker.h"
#include "meta/levelcomplete/PrizeProgressWidget.h"
#include "presentation/screens/ScreenManager.h"
#include "tests/presentation/widgets/WidgetServices.h"

using engine::Handle;
using engine::UI::RectTransform;

namespace {

// --- The row of sub-screens ---

TEST(SubScreenRowTest, EveryShownPageComesToTheMiddleOfTheView) {
    // One row of pages: hidden[i] takes page i out, and x[i] is the offset that page should still
    // be given inside the row. Hidden pages need a finite offset too, as ContainerX is asked about
    // them as well.
    struct Case {
        std::vector<bool> hidden;
        std::vector<float> x;
    };
    const float w = 1000.0f;
    const std::vector<Case> cases = {
        {{false, false, false}, {-w, 0.0f, w}},
        // One page: nothing to divide by, the page stands in the middle.
        {{false}, {0.0f}},
        // A locked page out of the row: the others close up around the middle.
        {{true, false, false}, {-w * 0.5f, -w * 0.5f, w * 0.5f}},
        {{true, false, true}, {0.0f, 0.0f, 0.0f}},
        {{false, true, false}, {-w * 0.5f, -w * 0.5f, w * 0.5f}},
    };
    for (const Case& c : cases) {
        // Visible pages stand one width apart around 0, so two of them land at -500 and 500. A
        // hidden page shares a visible neighbour's place: with page 1 hidden, pages 0 and 1 both
        // get -500.
        const SubScreenRow row = SubScreenRow::LayOut(c.hidden, w);
        ASSERT_EQ(row.x.size(), c.x.size());
        for (size_t i = 0; i < c.x.size(); ++i) {
            EXPECT_FLOAT_EQ(row.x[i], c.x[i]) << "page " << i << " of " << c.x.size();
            // The container's offset puts the page exactly over the view.
            EXPECT_FLOAT_EQ(row.ContainerX(static_cast<int>(i)) + row.x[i], 0.0f);
            EXPECT_TRUE(std::isfinite(row.ContainerX(static_cast<int>(i))));
        }
    }
    const SubScreenRow three = SubScreenRow::LayOut({false, false, false}, w);
    // The extra offsets lie one page width outside the end pages: those stand at -1000 and 1000,
    // so the extras are -2000 and 2000.
    EXPECT_FLOAT_EQ(three.extraLeft, -2.0f * w);
    EXPECT_FLOAT_EQ(three.extraRight, 2.0f * w);
    EXPECT_FLOAT_EQ(three.ContainerX(7), -w);  // clamped to the last page
    // A default row has no pages, so there is no last page to clamp to and the answer has to be
    // plain 0.
    EXPECT_FLOAT_EQ(SubScreenRow{}.ContainerX(0), 0.0f);
}

// --- The level map ---

TEST(SagaMapTest, NodeStatesFollowTheLevelAndHardWins) {
    using S = SagaMapNode::NodeState;
    // The level compared with the current one picks passed, active or disabled. The two flags then
    // pick the variant, except for a passed level, which stays Passed with both flags set.
    struct Case {
        int level, current;
        bool hard, extra;
        S state;
    };
    const Case cases[] = {
        {3, 3, false, false, S::Active},       {3, 3, false, true, S::ActiveExtraHard},
        {3, 3, true, false, S::ActiveHard},    {3, 3, true, true, S::ActiveHard},
        {5, 3, false, false, S::Disabled},     {5, 3, false, true, S::DisabledExtraHard},
        {5, 3, true, true, S::DisableHard},    {2, 3, true, true, S::Passed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SagaMapNode::StateFor(c.level, c.current, c.hard, c.extra), c.state)
            << c.level << " at " << c.current;
}

TEST(SagaMapTest, FocusPositionNeverDividesByZero) {
    // One pip, with and without the look-ahead offset, and an offset that eats the map.
    for (int offset : {0, -2, -5}) {
        // With one pip and no offset the divisor, pips plus offset minus one, would be 0, and with
        // the other offsets it turns negative. All three must fall back to 1.
        const float y = SagaMapFocusPosition(1, offset, 0);
        EXPECT_TRUE(std::isfinite(y)) << offset;
        EXPECT_FLOAT_EQ(y, 1.0f);
    }
    // Ten pips looking two ahead: the formula of the map, kept within 0 and 1.
    EXPECT_FLOAT_EQ(SagaMapFocusPosition(10, -2, 8), 1.0f);
    // The divisor is 10 - 2 - 1 = 7 and the numerator is 8 minus the last argument, so 1 gives 1 -
    // 7/7 = 0 and 4 gives 3/7.
    EXPECT_FLOAT_EQ(SagaMapFocusPosition(10, -2, 1), 1.0f - 7.0f / 7.0f);
    EXPECT_FLOAT_EQ(SagaMapFocusPosition(10, -2, 4), 1.0f - 4.0f / 7.0f);
    // Unclamped, this would be 1 - 8/7, a little below zero.
    EXPECT_FLOAT_EQ(SagaMapFocusPosition(10, -2, 0), 0.0f);
}

// --- The gift box's door ---

TEST(GiftProgressTest, TheSourceIsReadSafely) {
    // The source is static, so one left by another test would make the empty check below fail.
    HomeGiftProgress::ResetForTests();
    EXPECT_FALSE(HomeGiftProgress::Current().has_value());
    HomeGiftProgress::SetSource([] { return std::optional<GiftBoxProgress>(GiftBoxProgress{7, 0}); });
    ASSERT_TRUE(HomeGiftProgress::Current().has_value());
    // The pair is filled, then needed. {7, 0} has its needed count raised to 1, which keeps a
    // later division valid, and then its filled count cut from 7 to that 1.
    EXPECT_EQ(HomeGiftProgress::Current()->needed, 1);
    EXPECT_EQ(HomeGiftProgress::Current()->filled, 1);
    HomeGiftProgress::SetSource([] { return std::optional<GiftBoxProgress>(GiftBoxProgress{-2, 5}); });
    // A negative filled count is raised to 0, so the range is held at both ends.
    EXPECT_EQ(HomeGiftProgress::Current()->filled, 0);
    HomeGiftProgress::ResetForTests();
}

// --- The home screen in the engine ---

class HomeScreenTest : public widgettest::WidgetTest {
protected:
    // Services and templates have to be in place before OpenHome loads the prefab. The
    // subscriptions come before any screen exists, so events raised while one opens are recorded
    // too.
    void SetUp() override {
        WidgetTest::SetUp();
        PublishServices();
        HomeTemplates::RegisterAll();
        TabToolbarEvents::LockedTabClicked.Subscribe([this](int tab) { lockedClicks.push_back(tab); });
        TabToolbarEvents::SwipeCancelled.Subscribe([this] { ++cancels; });
        TabToolbarEvents::Swiped.Subscribe([this](int dir) { swipes.push_back(dir); });
    }
    // The subscribers capture this fixture, so the static events are reset before it goes away.
    // The base class is torn down last, after everything built on it.
    void TearDown() override {
        TabToolbarEvents::ResetForTests();
        HomeGiftProgress::ResetForTests();
        HomeScreenWiring::ResetForTests();
        VLUserInterface::ScreenManager::ResetForTests();
        WidgetTest::TearDown();
    }
    // Puts the prefab under the test canvas and runs three frames, so that tests start from a
    // screen that has already been updated and laid out.
    Handle<engine::GameObject> OpenHome() {
        Handle<engine::GameObject> screen =
            engine::Object::Instantiate(engine::Templates::Load(StartScreen::PREFAB_PATH), canvas->transform());
        Frames(3);
        return screen;
    }
    // Needs a screen with a child named Toolbar, as the result of Find is used directly.
    static Handle<TabToolbar> ToolbarOf(const Handle<engine::GameObject>& screen) {
        return screen->transform()->Find("Toolbar")->gameObject()->GetComponent<TabToolbar>();
    }
    // Gives nullptr for a path that does not exist, which lets a test check that an object is
    // absent as well as present.
    static engine::GameObject* Child(const Handle<engine::GameObject>& screen, const std::string& path) {
        engine::Transform* found = screen->transform()->Find(path);
        return found ? found->gameObject() : nullptr;
    }
    // The result is 0 when the page is exactly in view: a page at 500 in a row moved to -500 gives
    // 0.
    static float ViewX(const Handle<engine::GameObject>& screen, const std::string& page) {
        // Where the page stands in the view: its own offset plus the row's.
        const RectTransform* row = Child(screen, "Pages")->GetComponent<RectTransform>().get();
        const RectTransform* own = Child(screen, "Pages/" + page)->GetComponent<RectTransform>().get();
        return row->anchoredPosition().x + own->anchoredPosition().x;
    }

    // These fill up over a whole test through the subscriptions made in SetUp, so later checks see
    // running totals unless the test clears them.
    std::vector<int> lockedClicks;
    std::vector<int> swipes;
    int cancels = 0;
};

TEST_F(HomeScreenTest, TheHomeTabIsCentredWithTheLockedTabsOutOfTheRow) {
    Handle<engine::GameObject> screen = OpenHome();
    Handle<TabToolbar> toolbar = ToolbarOf(screen);
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(toolbar->SelectedTabIndex(), HomeTemplates::kHomeTab);
    // A new player: the shop is open, the rooms from their level on.
    EXPECT_FALSE(toolbar->GetTab(HomeTemplates::kShopTab)->IsLocked());
    EXPECT_TRUE(toolbar->GetTab(HomeTemplates::kRoomsTab)->IsLocked());
    EXPECT_FALSE(toolbar->GetTab(HomeTemplates::kHomeTab)->IsLocked());
    EXPECT_TRUE(Child(screen, "Pages/Content")->activeSelf());
    // The shop is unlocked but not selected: an open tab keeps its place in the row while its page
    // stays inactive.
    EXPECT_FALSE(Child(screen, "Pages/ShopPage")->activeSelf());
    EXPECT_NEAR(ViewX(screen, "Content"), 0.0f, 0.01f);

    // The rooms open: the row is laid out again and the home view stays in the middle.
    toolbar->SetTabLocked(HomeTemplates::kRoomsTab, false);
    // The new layout is looked at after a frame has run. The row now has three pages instead of
    // two, so the home page's own offset changes and the row's must change with it for the sum to
    // stay 0.
    Frames(1);
    EXPECT_NEAR(ViewX(screen, "Content"), 0.0f, 0.01f);
    toolbar->ChangeTab(HomeTemplates::kRoomsTab);
    Frames(1);
    EXPECT_NEAR(ViewX(screen, "RoomsPage"), 0.0f, 0.01f);
    EXPECT_TRUE(Child(screen, "Pages/RoomsPage")->activeSelf());
    EXPECT_FALSE(Child(screen, "Pages/Content")->activeSelf());
}

TEST_F(HomeScreenTest, ALockedTabShowsItsLockInsteadOfChangingTab) {
    Handle<engine::GameObject> screen = OpenHome();
    Handle<TabToolbar> toolbar = ToolbarOf(screen);
    // Tab2 is the rooms tab, still locked here; the path leads to the message object that is
    // switched on and off.
    engine::GameObject* message = Child(screen, "Toolbar/Tab2/LockedMessage/Message");
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->activeSelf());
    // Invoking the button's event runs its click handlers without any pointer input or hit test.
    Child(screen, "Toolbar/Tab2")->GetComponent<engine::UI::Button>()->onClick().Invoke();
    EXPECT_EQ(toolbar->SelectedTabIndex(), HomeTemplates::kHomeTab);
    EXPECT_EQ(lockedClicks, std::vector<int>{HomeTemplates::kRoomsTab});
    EXPECT_TRUE(message->activeSelf());
    // The message rises, waits and fades away.
    Frames(60);
    // The message has to switch itself off within 60 frames, with no further click or event.
    EXPECT_FALSE(message->activeSelf());
    // The open shop tab has no locked message.
    EXPECT_EQ(Child(screen, "Toolbar/Tab0/LockedMessage"), nullptr);
}

TEST_F(HomeScreenTest, SwipesChangeTabOnlyWhenFastOrLongAndNeverPastTheLastOpenTab) {
    Handle<engine::GameObject> screen = OpenHome();
    Handle<TabToolbar> toolbar = ToolbarOf(screen);
    Handle<TabSwipeDetector> swipe = screen->GetComponent<TabSwipeDetector>();
    ASSERT_TRUE(swipe);
    const float width = 1000.0f;
    // Plays one whole gesture: a press at (500, 500), evenly spaced moves and a release at the
    // target. The three flags of Step are pressed, held and released. The gesture lasts frames
    // times dt, which sets its speed.
    auto drag = [&](engine::Vector2 to, int frames, float dt) {
        swipe->Step(true, true, false, {500.0f, 500.0f}, dt, width);
        for (int i = 1; i <= frames; ++i) {
            // Runs from 1/frames up to exactly 1, so the last move already stands on the target
            // and the release adds no jump.
            const float t = static_cast<float>(i) / frames;
            swipe->Step(false, true, false, {500.0f + (to.x - 500.0f) * t, 500.0f + (to.y - 500.0f) * t}, dt, width);
        }
        swipe->Step(false, false, true, to, dt, width);
    };
    // Slow and short: cancelled.
    drag({300.0f, 500.0f}, 20, 0.05f);
    // The drag covered 200 of 1000 units in 20 * 0.05 = 1 second. That is neither far nor fast
    // enough, so it raises a cancel and no swipe.
    EXPECT_TRUE(swipes.empty());
    EXPECT_EQ(cancels, 1);
    // Vertical first: stays vertical, whatever it does after.
    swipe->Step(true, true, false, {500.0f, 500.0f}, 0.02f, width);
    swipe->Step(false, true, false, {500.0f, 600.0f}, 0.02f, width);
    swipe->Step(false, true, false, {100.0f, 600.0f}, 0.02f, width);
    // The first move went 100 up or down and 0 sideways, which settles the direction. The 400
    // sideways that follow do not reopen the choice.
    EXPECT_EQ(swipe->State(), TabSwipeDetector::SwipeState::Vertical);
    swipe->Step(false, false, true, {100.0f, 600.0f}, 0.02f, width);
    EXPECT_TRUE(swipes.empty());
    // Fast to the left: the next tab, but the rooms are locked, so it is cancelled.
    drag({440.0f, 500.0f}, 4, 0.02f);
    // This drag is shorter, 60 units, but takes 0.08 seconds, so 750 units a second. The detector
    // reports direction 1 even though the tab it leads to is locked.
    EXPECT_EQ(swipes, std::vector<int>{1});
    EXPECT_EQ(toolbar->SelectedTabIndex(), HomeTemplates::kHomeTab);
    // One from the slow drag and one from the locked tab; the vertical gesture in between added
    // none.
    EXPECT_EQ(cancels, 2);
    // With the rooms open a fast swipe to the left reaches them; past them it is cancelled.
    toolbar->SetTabLocked(HomeTemplates::kRoomsTab, false);
    // The same gesture as before now changes the tab, so the lock alone made the difference.
    drag({440.0f, 500.0f}, 4, 0.02f);
    EXPECT_EQ(toolbar->SelectedTabIndex(), HomeTemplates::kRoomsTab);
    drag({440.0f, 500.0f}, 4, 0.02f);
    EXPECT_EQ(toolbar->SelectedTabIndex(), HomeTemplates::kRoomsTab);
    EXPECT_EQ(cancels, 3);
    // Drops the leftward swipes recorded so far, so the next check sees just the last drag.
    swipes.clear();
    // A long slow drag to the right: back home.
    drag({1100.0f, 500.0f}, 40, 0.05f);
    // 600 units in 40 * 0.05 = 2 seconds is slow, but more than half the width, so distance alone
    // carries it. Moving right gives -1.
    EXPECT_EQ(swipes, std::vector<int>{-1});
    EXPECT_EQ(toolbar->SelectedTabIndex(), HomeTemplates::kHomeTab);
}

TEST_F(HomeScreenTest, TheMapShowsTheComingLevelsAndTheAnalyticsHearTheTabs) {
    Handle<engine::GameObject> screen = OpenHome();
    // Level index 0: the last node is the current level, none passed.
    engine::Transform* nodes = screen->transform()->Find("Pages/Content/MapBoard/LevelMap/Nodes");
    ASSERT_TRUE(nodes);
    // Stops the test on a wrong count, because the code below reaches for the last node by index.
    ASSERT_EQ(nodes->childCount(), HomeTemplates::kMapNodes);
    for (int i = 0; i < nodes->childCount(); ++i) {
        SagaMapNode* node = nodes->GetChild(i)->gameObject()->GetComponent<SagaMapNode>().get();
        ASSERT_TRUE(node);
        // Nodes run from the highest level down: child 0 holds level kMapNodes - 1 and the last
        // child holds level 0.
        EXPECT_EQ(node->Level(), HomeTemplates::kMapNodes - 1 - i);
        EXPECT_EQ(node->State(), i == nodes->childCount() - 1 ? SagaMapNode::NodeState::Active
                                                               : SagaMapNode::NodeState::Disabled);
    }
    engine::Transform* current = nodes->GetChild(HomeTemplates::kMapNodes - 1);
    // Levels count from 0 inside the code and from 1 on screen, so level 0 reads "1".
    EXPECT_EQ(current->Find("State0/Number")->gameObject()->GetComponent<engine::UI::Text>()->text(), "1");
    EXPECT_FALSE(current->Find("State1")->gameObject()->activeSelf());

    // No gift box yet: no bar.
    EXPECT_FALSE(Child(screen, "Pages/Content/MapBoard/GiftProgress")->activeSelf());

    Handle<HomeScreenAnalytics> analytics = screen->GetComponent<HomeScreenAnalytics>();
    ASSERT_TRUE(analytics);
    EXPECT_EQ(analytics->StartTab(), HomeTemplates::kHomeTab);
    // Opening the screen must not count as closing it; the event waits until the player leaves the
    // start tab.
    EXPECT_FALSE(analytics->HasSentCloseEvent());
    Handle<TabToolbar> toolbar = ToolbarOf(screen);
    // The rooms start out locked, so they are opened first to make the tab change a real one.
    toolbar->SetTabLocked(HomeTemplates::kRoomsTab, false);
    toolbar->ChangeTab(HomeTemplates::kRoomsTab);
    EXPECT_TRUE(analytics->HasSentCloseEvent());
}

TEST_F(HomeScreenTest, TheGiftBarShowsTheProgressItIsGiven) {
    // Set before the screen opens, so the bar already finds a source when it first asks.
    HomeGiftProgress::SetSource([] { return std::optional<GiftBoxProgress>(GiftBoxProgress{3, 5}); });
    Handle<engine::GameObject> screen = OpenHome();
    engine::GameObject* gift = Child(screen, "Pages/Content/MapBoard/GiftProgress");
    ASSERT_TRUE(gift);
    EXPECT_TRUE(gift->activeSelf());
    // 3 of 5 filled is 0.6.
    EXPECT_FLOAT_EQ(gift->GetComponent<PrizeProgressWidget>()->Fill(), 0.6f);
    EXPECT_EQ(gift->transform()->Find("Track/Count")->gameObject()->GetComponent<engine::UI::Text>()->text(), "3/5");
}

TEST_F(HomeScreenTest, BadgesCountAndDropWhatIsNotSticky) {
    // The badge is put together by hand and driven by static events, so this test needs no home
    // screen.
    Handle<engine::GameObject> host = engine::GameObject::Create("Badge");
    Handle<engine::GameObject> badge = engine::GameObject::Create("Dot");
    Handle<engine::UI::Text> text = badge->AddComponent<engine::UI::Text>();
    Handle<TabNotification> notification = host->AddComponent<TabNotification>();
    notification->SetTab(0);
    notification->SetParts(badge, text);
    TabToolbarEvents::SendAddNotification(0, false);
    // This one is for another tab and sticky. Were it counted here, the badge would stay lit after
    // the tab change below.
    TabToolbarEvents::SendAddNotification(1, true);
    EXPECT_TRUE(badge->activeSelf());
    TabToolbarEvents::SendTabChange(0, true);
    EXPECT_FALSE(badge->activeSelf());
    // Ten notifications, of which just the first is sticky. The shown number stops at 9.
    for (int i = 0; i < 10; ++i) TabToolbarEvents::SendAddNotification(0, i == 0);
    EXPECT_EQ(text->text(), "9");
    TabToolbarEvents::SendTabChange(0, true);
    EXPECT_TRUE(badge->activeSelf());
    // Opening the tab drops the nine that are not sticky and leaves the one that is.
    EXPECT_EQ(text->text(), "1");
    // Clearing, unlike opening the tab, removes the sticky notification too.
    TabToolbarEvents::SendClearNotification(0);
    EXPECT_FALSE(badge->activeSelf());
}

}  // namespace

namespace {

// Taps and swipes read through the real input gate, whichever of them runs
// its frame first.
class HomeInputTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The pointer positions in the test are chosen against this width of 1000.
        engine::Screen::SetSize(1000, 1600);
        // Made before the gate, so their frames would come first.
        tracker = engine::GameObject::Create("Taps")->AddComponent<TapTracker>();
        swipe = engine::GameObject::Create("Swipe")->AddComponent<TabSwipeDetector>();
        gate = engine::GameObject::Create("Input")->AddComponent<ZUDiru::Input::VLInputController>();
        gate->Initialise({});
        // The gate is the one real service handed over; the other arguments are null or empty. It
        // is initialised first, so nobody can find it half ready.
        ZUDiru::Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, {}, nullptr, nullptr, nullptr,
                                                 gate, nullptr, {});
        TabToolbarEvents::Swiped.Subscribe([this](int dir) { swipes.push_back(dir); });
    }
    // The subscriber that captures this fixture goes first, then the umbrella that refers to the
    // gate, and the base class last.
    void TearDown() override {
        TabToolbarEvents::ResetForTests();
        ZUDiru::Umbrella::ResetForTests();
        WidgetTest::TearDown();
    }
    engine::Handle<TapTracker> tracker;
    engine::Handle<TabSwipeDetector> swipe;
    engine::Handle<ZUDiru::Input::VLInputController> gate;
    std::vector<int> swipes;
};

TEST_F(HomeInputTest, TapsAndSwipesAreSeenThroughTheGate) {
    int taps = 0;
    // The callback holds a reference to the local counter, so it is valid just for the length of
    // this test.
    tracker->StartTracking([&] { ++taps; });
    Frames(1);
    engine::Input::FeedPointer(0, engine::PointerAction::Down, 800.0f, 800.0f);
    Frames(1);
    // The tap is counted in the frame of the press, without waiting for a release.
    EXPECT_EQ(taps, 1);
    // Each position gets its own frame of 0.02 seconds, so the detector sees a drag of 300 to the
    // left in 0.06 seconds rather than a single jump.
    for (float x : {700.0f, 600.0f, 500.0f}) {
        engine::Input::FeedPointer(0, engine::PointerAction::Move, x, 800.0f);
        Frames(1, 0.02);
    }
    engine::Input::FeedPointer(0, engine::PointerAction::Up, 500.0f, 800.0f);
    Frames(1, 0.02);
    // Neither the drag nor the release counts as another tap, while the same gesture is still
    // reported once as a swipe to the next tab.
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(swipes, std::vector<int>{1});
}

}  // namespace
