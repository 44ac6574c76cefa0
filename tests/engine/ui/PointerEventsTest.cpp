#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;
using namespace engine::UI;
using namespace enginetest;
using namespace uitest;

namespace {

class PointerEventsTest : public UITest {
protected:
    static std::string HitName(float x, float y) {
        Handle<GameObject> hit = EventSystem::RaycastTopmost({x, y});
        return hit ? hit->name() : "";
    }
};

TEST_F(PointerEventsTest, HitTestTakesTheTopmostTarget) {
    auto back = MakeCanvas("Back", 0);
    auto front = MakeCanvas("Front", 5);
    auto a = MakeBox("A", back->transform(), 0, 0, 200, 200);
    auto b = MakeBox("B", back->transform(), 100, 0, 200, 200);          // later sibling: over A
    auto bChild = MakeBox("BChild", b->transform(), 150, 150, 40, 40);   // child: over B (b-local, lower-left based)
    auto over = MakeBox("Over", front->transform(), 250, 0, 100, 100);   // higher sorting order: over everything
    // A later canvas with a lower order is still below.
    auto low = MakeCanvas("Low", -1);
    MakeBox("LowBox", low->transform(), 0, 0, 720, 1280);

    struct Case {
        float x, y;
        const char* hit;
    };
    const Case cases[] = {
        {50, 50, "A"}, {150, 50, "B"}, {260, 160, "BChild"}, {260, 50, "Over"}, {600, 600, "LowBox"},
        // Edges: the minimum side is inside, the maximum side is not.
        {0, 0, "A"}, {300, 150, "LowBox"},
    };
    for (const Case& c : cases) EXPECT_EQ(HitName(c.x, c.y), c.hit) << c.x << "," << c.y;

    // Not a target, group not blocking, inactive, disabled: presses go through to what is below.
    bChild->SetRaycastTarget(false);
    EXPECT_EQ(HitName(260, 160), "B");
    b->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_EQ(HitName(150, 50), "A");
    over->gameObject()->SetActive(false);
    EXPECT_EQ(HitName(260, 50), "LowBox");
    a->SetEnabled(false);
    EXPECT_EQ(HitName(50, 50), "LowBox");
    // A group that ignores its parents blocks again under a non-blocking one.
    auto inner = MakeBox("Inner", b->transform(), 0, 0, 50, 50);
    inner->gameObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
    EXPECT_EQ(HitName(110, 10), "Inner");
    // Texts are not targets unless asked.
    auto label = MakeRect("Label", front->transform(), {0, 0}, {0, 0}, {400, 400}, {100, 100}, {0, 0});
    auto text = label->gameObject()->AddComponent<Text>("Hello");
    EXPECT_EQ(HitName(450, 450), "LowBox");
    text->SetRaycastTarget(true);
    EXPECT_EQ(HitName(450, 450), "Label");
    // A disabled canvas hides its targets.
    front->SetEnabled(false);
    EXPECT_EQ(HitName(450, 450), "LowBox");
}

TEST_F(PointerEventsTest, MaskClipsHitsToItsRectangle) {
    auto canvas = MakeCanvas("Canvas");
    auto window = MakeBox("Window", canvas->transform(), 100, 100, 100, 100);
    window->SetRaycastTarget(false);
    window->gameObject()->AddComponent<RectMask2D>();
    MakeBox("Item", window->transform(), 0, 0, 300, 50);  // runs out of the window on the right
    EXPECT_EQ(HitName(150, 120), "Item");
    EXPECT_EQ(HitName(250, 120), "");
}

TEST_F(PointerEventsTest, ClickOnlyWhenReleasedOnTheObjectThatTookThePress) {
    auto canvas = MakeCanvas("Canvas");
    auto one = MakeBox("One", canvas->transform(), 0, 0, 100, 100);
    auto two = MakeBox("Two", canvas->transform(), 200, 0, 100, 100);
    one->gameObject()->AddComponent<PointerProbe>("One");
    two->gameObject()->AddComponent<PointerProbe>("Two");

    Tap(50, 50);
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"One.Enter", "One.Down", "One.Up", "One.Click", "One.Exit"}));

    // Down on One, slide onto Two, up there: no click anywhere; up goes to One.
    Down(50, 50);
    MoveTo(250, 50);
    Up(250, 50);
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"One.Enter", "One.Down", "One.Exit", "Two.Enter", "One.Up",
                                                     "Two.Exit"}));

    // Down and up within one frame still clicks.
    Input::FeedPointer(0, PointerAction::Down, 250, 50);
    Input::FeedPointer(0, PointerAction::Up, 250, 50);
    Frames(1);
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"Two.Enter", "Two.Down", "Two.Up", "Two.Click", "Two.Exit"}));

    // Two fingers at once are two presses.
    Down(50, 50, 0);
    Down(250, 50, 1);
    Up(250, 50, 1);
    Up(50, 50, 0);
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"One.Enter", "One.Down", "Two.Enter", "Two.Down", "Two.Up",
                                                     "Two.Click", "Two.Exit", "One.Up", "One.Click", "One.Exit"}));
    // Presses on nothing reach nobody.
    Tap(500, 500);
    EXPECT_TRUE(TakeTrace().empty());
}

TEST_F(PointerEventsTest, ButtonClicksOnlyWhileInteractable) {
    auto canvas = MakeCanvas("Canvas");
    auto image = MakeBox("Play", canvas->transform(), 0, 0, 100, 100);
    auto button = image->gameObject()->AddComponent<Button>();
    std::vector<std::string> clicks;
    auto first = button->onClick().AddListener([&] { clicks.push_back("first"); });
    button->onClick().AddListener([&] { clicks.push_back("second"); });
    button->onClick().AddListener([&] { throw std::runtime_error("boom"); });
    button->onClick().AddListener([&] { clicks.push_back("after the failure"); });

    Tap(50, 50);
    EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second", "after the failure"}));
    EXPECT_TRUE(Logged(LogLevel::Error, "boom"));

    clicks.clear();
    button->onClick().RemoveListener(first);
    button->SetInteractable(false);
    Tap(50, 50);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(image->tint() == button->colors().disabledColor);

    // A canvas group above that is not interactable: the button still takes the press (nothing below gets it) but does not click.
    button->SetInteractable(true);
    auto group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Frames(1);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_TRUE(image->tint() == button->colors().disabledColor);
    Tap(50, 50);
    EXPECT_TRUE(clicks.empty());
    group->SetInteractable(true);
    Tap(50, 50);
    EXPECT_EQ(clicks, (std::vector<std::string>{"second", "after the failure"}));

    // Pressed tint while the finger is down on it, normal again after.
    Down(50, 50);
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(image->tint() == button->colors().pressedColor);
    MoveTo(300, 300);
    EXPECT_TRUE(image->tint() == Color::white());
    Up(300, 300);
    EXPECT_FALSE(button->isPointerDown());

    // A click that destroys the button's object ends the press cleanly.
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener([&] { Object::Destroy(image->gameObject()); });
    Tap(50, 50);
    Frames(1);
    EXPECT_FALSE(image);
}

TEST_F(PointerEventsTest, PressSelectsTheControlUnderItBeforeUpdate) {
    auto canvas = MakeCanvas("Canvas");
    auto system = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto buttonImage = MakeBox("Button", canvas->transform(), 0, 0, 100, 100);
    auto button = buttonImage->gameObject()->AddComponent<Button>();
    auto icon = MakeBox("Icon", buttonImage->transform(), 10, 10, 20, 20);  // a child of the button
    MakeBox("Backdrop", canvas->transform(), 300, 0, 100, 100);

    // What Update sees in the frame of the press.
    struct Watcher : Behaviour {
        std::vector<std::string>* seen = nullptr;
        void Update() override {
            if (!Input::GetPointerDown(0)) return;
            auto selected = EventSystem::current()->currentSelectedGameObject();
            seen->push_back(selected ? selected->name() : "none");
        }
    };
    std::vector<std::string> seen;
    GameObject::Create("Watcher")->AddComponent<Watcher>()->seen = &seen;
    Frames(1);

    Tap(50, 50);
    Tap(15, 15);   // the icon: the button above it is selected
    Tap(350, 50);  // not a control: nothing selected
    button->SetInteractable(false);
    Tap(50, 50);   // not interactable: nothing selected
    Tap(600, 600); // empty space
    EXPECT_EQ(seen, (std::vector<std::string>{"Button", "Button", "none", "none", "none"}));
    (void)icon;
    (void)system;
}

TEST_F(PointerEventsTest, PointerOverUiWhileTheFingerIsOnATarget) {
    auto canvas = MakeCanvas("Canvas");
    MakeBox("Panel", canvas->transform(), 0, 0, 100, 100);
    EXPECT_FALSE(EventSystem::IsPointerOverUI(0));
    Down(50, 50);
    EXPECT_TRUE(EventSystem::IsPointerOverUI(0));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(1));
    MoveTo(500, 500);
    EXPECT_FALSE(EventSystem::IsPointerOverUI(0));
    MoveTo(50, 50);
    Input::FeedPointer(0, PointerAction::Up, 50, 50);
    Frames(1);
    // Still true in the frame the finger leaves, so Update can skip a tap on the UI.
    EXPECT_TRUE(EventSystem::IsPointerOverUI(0));
    Frames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverUI(0));
    auto system = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Down(50, 50, 3);
    EXPECT_TRUE(system->IsPointerOverGameObject(3));
    EXPECT_FALSE(system->IsPointerOverGameObject());
}

TEST_F(PointerEventsTest, DragStartsPastTheThresholdAndTakesThePressOver) {
    auto canvas = MakeCanvas("Canvas");
    auto list = MakeBox("List", canvas->transform(), 0, 0, 400, 400);
    auto drag = list->gameObject()->AddComponent<DragProbe>();
    auto item = MakeBox("Item", list->transform(), 0, 0, 100, 100);
    item->gameObject()->AddComponent<PointerProbe>("Item");

    Down(50, 50);
    MoveTo(55, 52);  // under the 10 pixel threshold: still a press
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"Item.Enter", "Item.Down"}));
    MoveTo(70, 50);
    MoveTo(70, 80);
    Up(70, 80);
    // The drag takes over: the item's press ends without a click.
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"BeginDrag", "Item.Up", "Drag", "Drag", "EndDrag", "Item.Exit"}));
    EXPECT_TRUE(drag->starts[0] == Vector2(70, 50));
    EXPECT_TRUE(drag->deltas[0] == Vector2(15, -2));
    EXPECT_TRUE(drag->deltas[1] == Vector2(0, 30));

    // A finger that is lost (input reset) ends its drag and press without a click.
    Down(50, 50);
    MoveTo(90, 50);
    Input::ResetInputAxes();
    Frames(1);
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"Item.Enter", "Item.Down", "BeginDrag", "Item.Up", "Drag",
                                                     "EndDrag", "Item.Exit"}));
}

TEST_F(PointerEventsTest, TogglesFlipAndGroupsKeepOneOn) {
    auto canvas = MakeCanvas("Canvas");
    auto groupObject = MakeRect("Group", canvas->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto group = groupObject->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Handle<Toggle>> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        auto box = MakeBox("T" + std::to_string(i), groupObject->transform(), 100.0f * i, 0, 90, 90);
        auto mark = MakeBox("Mark", box->transform(), 0, 0, 10, 10);
        auto toggle = box->gameObject()->AddComponent<Toggle>();
        toggle->SetGraphic(mark);
        toggle->SetGroup(group);
        toggle->onValueChanged().AddListener([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(toggle);
    }
    Tap(50, 50);
    Tap(150, 50);
    Tap(150, 50);  // the one on stays on: the group needs one
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "1+"}));
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(toggles[0]->graphic()->tint().a, 0.0f);
    EXPECT_EQ(toggles[1]->graphic()->tint().a, 1.0f);
    group->SetAllowSwitchOff(true);
    Tap(150, 50);
    EXPECT_FALSE(group->AnyTogglesOn());
    // Without a group, a toggle just flips.
    toggles[2]->SetGroup(nullptr);
    toggles[2]->SetIsOn(true);
    toggles[2]->SetIsOnWithoutNotify(false);
    EXPECT_EQ(changes.back(), "2+");
}

}  // namespace

namespace {

TEST_F(PointerEventsTest, PopUpFromATemplateAndCopiesOfLiveControlsWork) {
    auto canvas = MakeCanvas("Canvas");
    int closes = 0;
    Templates::Register("Prefabs/Popups/PopUp-Test", [&closes] {
        auto root = GameObject::Create("PopUp-Test");
        auto rt = root->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({100, 100});
        rt->SetSizeDelta({300, 300});
        root->AddComponent<Image>();
        auto close = MakeBox("Close", root->transform(), 200, 200, 100, 100);
        close->gameObject()->AddComponent<Button>()->onClick().AddListener([&closes] { ++closes; });
        return root;
    });
    auto popup = Object::Instantiate("Prefabs/Popups/PopUp-Test", canvas->transform());
    ASSERT_TRUE(popup);
    Tap(350, 350);
    EXPECT_EQ(closes, 1);
    // The body takes presses that miss the button.
    EXPECT_EQ(HitName(150, 150), "PopUp-Test(Clone)");

    // A copy of the live pop-up keeps its place, look and listeners.
    auto copy = Object::Instantiate(popup.get(), canvas->transform());
    copy->GetComponent<RectTransform>()->SetAnchoredPosition({100, 600});
    Tap(350, 850);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(HitName(350, 350), "Close");
}

}  // namespace
