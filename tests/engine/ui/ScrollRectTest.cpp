#include <string>
#include <vector>

#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/factory/UIFactory.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;
using namespace engine::UI;
using namespace uitest;

namespace {

class ScrollRectTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas("Canvas");
        // A 200 x 200 window at pixels 100..300, showing a 600 units tall list.
        auto viewport = MakeBox("Viewport", canvas->transform(), 100, 100, 200, 200, Color::clear());
        viewport->gameObject()->AddComponent<RectMask2D>();
        content = MakeRect("Content", viewport->transform(), {0, 1}, {1, 1}, {0, 0}, {0, 600}, {0.5f, 1});
        scroll = viewport->gameObject()->AddComponent<ScrollRect>();
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        scroll->SetInertia(false);
        scroll->onValueChanged().AddListener([this](Vector2 p) { positions.push_back(p.y); });
        Frames(1);
    }
    void Drag(float fromY, float toY) {
        Down(200, fromY);
        MoveTo(200, fromY + (toY > fromY ? 20.0f : -20.0f));  // past the threshold: the drag starts here
        MoveTo(200, toY + (toY > fromY ? 20.0f : -20.0f));
        Up(200, toY + (toY > fromY ? 20.0f : -20.0f));
    }
    Handle<Canvas> canvas;
    Handle<RectTransform> content;
    Handle<ScrollRect> scroll;
    std::vector<float> positions;
};

TEST_F(ScrollRectTest, DraggingScrollsWithinTheContentBounds) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    Drag(150, 300);  // up by 150: further down the list
    EXPECT_NEAR(content->anchoredPosition().y, 150, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.625f, 1e-4f);
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back(), 0.625f, 1e-4f);

    Drag(120, 1000);  // far past the end: stops with the list's bottom at the window's bottom
    EXPECT_NEAR(content->anchoredPosition().y, 400, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    Drag(280, -2000);  // far past the top
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);

    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 200, 1e-3f);
    // Content shorter than the window rests at the top and does not move.
    content->SetSizeDelta({0, 100});
    Frames(1);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
    Drag(150, 250);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(ScrollRectTest, ContentOutsideTheWindowIsClippedAndButtonsStillClick) {
    auto buttonRect = MakeRect("Row", content->transform(), {0, 1}, {1, 1}, {0, -25}, {0, 50});
    buttonRect->gameObject()->AddComponent<Image>();
    auto button = buttonRect->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick().AddListener([&clicks] { ++clicks; });
    auto below = MakeRect("Far", content->transform(), {0, 1}, {1, 1}, {0, -500}, {0, 50});
    below->gameObject()->AddComponent<Image>();
    Frames(1);

    Tap(200, 275);
    EXPECT_EQ(clicks, 1);
    // A drag that starts on the button scrolls and does not click.
    Drag(275, 290);
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(content->anchoredPosition().y, 0.0f);
    // The far row lies below the window: presses there go past it.
    EXPECT_EQ(EventSystem::RaycastTopmost({200, 50}), nullptr);
}

TEST_F(ScrollRectTest, InertiaAndElasticityMoveTheContentAfterRelease) {
    scroll->SetInertia(true);
    Down(200, 120);
    MoveTo(200, 140);
    MoveTo(200, 180);
    MoveTo(200, 220);
    Up(200, 220);
    float released = content->anchoredPosition().y;
    Frames(5);
    float later = content->anchoredPosition().y;
    EXPECT_GT(later, released);
    Frames(600);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    EXPECT_LE(content->anchoredPosition().y, 400.0f + 1e-3f);

    scroll->SetInertia(false);
    scroll->SetMovementType(ScrollRect::MovementType::Elastic);
    scroll->SetVerticalNormalizedPosition(1.0f);
    Down(200, 250);
    MoveTo(200, 230);
    MoveTo(200, 130);  // pulls the top of the list down into the window
    float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -100.0f);  // the pull is damped
    Up(200, 130);
    Frames(60);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, SliderFollowsThePointer) {
    auto slider = UIFactory::CreateSlider("Volume", canvas->transform(), {200, 40});
    slider->rectTransform()->SetAnchors({0, 0}, {0, 0});
    slider->rectTransform()->SetPivot({0, 0});
    slider->rectTransform()->SetAnchoredPosition({400, 600});
    std::vector<float> values;
    slider->onValueChanged().AddListener([&values](float v) { values.push_back(v); });
    Frames(1);
    Down(450, 620);
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    MoveTo(700, 620);  // no threshold for a slider; past the end clamps
    Up(700, 620);
    EXPECT_NEAR(slider->value(), 1.0f, 1e-4f);
    EXPECT_NEAR(slider->fillRect()->anchorMax().x, 1.0f, 1e-4f);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    slider->SetNormalizedValue(0.43f);
    EXPECT_EQ(slider->value(), 4.0f);
    EXPECT_NEAR(slider->handleRect()->anchorMin().x, 0.4f, 1e-4f);
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1.0f, 4.0f}));
}

}  // namespace
