/*
 * Checks the arithmetic that turns anchors, pivot, position and size delta into a local rectangle
 * and a screen rectangle, and back again when something else moves the object. Most expectations
 * are worked out from one parent of 400 x 200 pixels centred at (360, 640). Rectangles are read
 * straight after a setter, while a Transform that must follow a resized parent or screen is read
 * after a frame has run the layout pass.
 */
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;
using namespace engine::UI;
using namespace uitest;

namespace {

class RectTransformTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas("Canvas");
        // 400 x 200 in the middle of the screen: pixels 160..560 x 540..740.
        parent = MakeRect("Parent", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    }
    Handle<Canvas> canvas;
    Handle<RectTransform> parent;
};

TEST_F(RectTransformTest, AnchorsPivotAndStretchPlaceTheRectangle) {
    // The local rectangle is measured from its own pivot, the screen one in pixels from the
    // screen's lower-left corner.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect local, screen;
    };
    // In the upper-left case the parent's corner is (160, 740); position (5, -5) puts the pivot at
    // (165, 735), and 30 units of height below it give y 705. In the bottom strip the anchors span
    // 400, so a size delta of -20 leaves 380, centred on x 360 and starting at 170.
    const Case cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50},
         {320, 635, 100, 50}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {160, 540, 400, 200}},
        {"upper-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 30}, {0, -30, 50, 30}, {165, 705, 50, 30}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-20, 40}, {-190, 0, 380, 40}, {170, 550, 380, 40}},
        {"lower-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {60, 60}, {-60, 0, 60, 60}, {490, 550, 60, 60}},
        {"stretched column, off-centre pivot", {0.25f, 0}, {0.75f, 1}, {0, 0}, {0, 0}, {0, -20}, {0, 0, 200, 180},
         {260, 540, 200, 180}},
    };
    for (const Case& c : cases) {
        auto rt = MakeRect(c.name, parent->transform(), c.anchorMin, c.anchorMax, c.position, c.sizeDelta, c.pivot);
        ExpectRect(rt->rect(), c.local, c.name);
        ExpectRect(rt->screenRect(), c.screen, c.name);
        auto corners = rt->GetWorldCorners();
        // Corner 0 has to lie on the left edge and corner 2 on the top edge.
        EXPECT_NEAR(corners[0].x, c.screen.xMin(), 1e-3f) << c.name;
        EXPECT_NEAR(corners[2].y, c.screen.yMax(), 1e-3f) << c.name;
        Vector2 local;
        // A failed conversion ends the test here, since the point compared next would mean
        // nothing.
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, c.screen.center(), local));
        EXPECT_NEAR(local.x, c.local.center().x, 1e-3f) << c.name;
        EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, c.screen.center())) << c.name;
    }
}

TEST_F(RectTransformTest, OffsetsAndEdgeInsetsEditTheSameFields) {
    auto rt = MakeRect("Child", parent->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Offsets run from the anchored corners: the left edge is 160 + 10 = 170, the bottom 540 + 20
    // = 560, and the size 400 - 10 - 30 = 360 by 200 - 20 - 40 = 140.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectRect(rt->screenRect(), {170, 560, 360, 140}, "offsets");
    EXPECT_TRUE(rt->offsetMin() == Vector2(10, 20));
    EXPECT_TRUE(rt->offsetMax() == Vector2(-30, -40));

    // The anchors still span the parent's 400, so a width of 100 is stored as a size delta of 100
    // - 400 = -300.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(rt->rect().width, 100, 1e-3f);
    EXPECT_NEAR(rt->sizeDelta().x, -300, 1e-3f);

    // Insets count inwards from the parent's edge: 740 - 10 = 730 here, and 560 - 20 = 540 for the
    // right edge below.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 50);
    EXPECT_NEAR(rt->screenRect().yMax(), 730, 1e-3f);
    EXPECT_NEAR(rt->screenRect().height, 50, 1e-3f);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 20, 80);
    EXPECT_NEAR(rt->screenRect().xMax(), 540, 1e-3f);
    EXPECT_NEAR(rt->screenRect().width, 80, 1e-3f);

    // Values that are not numbers change nothing.
    Rect before = rt->rect();
    // The valid 3 has to be dropped along with the NaN, or the height would no longer be 50.
    rt->SetSizeDelta({NAN, 3});
    rt->SetAnchoredPosition({INFINITY, 0});
    ExpectRect(rt->rect(), before, "not a number");
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheRectangleAndFollowsParentResizes) {
    auto rt = MakeRect("Badge", parent->transform(), {1, 1}, {1, 1}, {0, 0}, {20, 20});
    // Anchored at the parent's upper-right corner, relative to the parent's centre pivot.
    EXPECT_TRUE(rt->transform()->localPosition() == Vector3(200, 100, 0));
    // A tween moves the Transform: the anchored position takes it over.
    rt->transform()->SetLocalPosition({205, 100, 3});
    EXPECT_TRUE(rt->anchoredPosition() == Vector2(5, 0));
    EXPECT_NEAR(rt->screenRect().center().x, 565, 1e-3f);
    // The parent widens: the badge stays 5 right of the moved corner; z is kept.
    parent->SetSizeDelta({600, 200});
    // The Transform gets its new position in the layout pass, so a frame must run first. Half the
    // new width plus the offset gives 300 + 5 = 305.
    Frames(1);
    EXPECT_TRUE(rt->transform()->localPosition() == Vector3(305, 100, 3));
    EXPECT_NEAR(rt->screenRect().center().x, 665, 1e-3f);
}

TEST_F(RectTransformTest, ReparentingKeepsTheFieldsOrTheScreenPlace) {
    // Covers pixels 0..100 both ways with its pivot at the lower left, so a child's centre anchor
    // sits at (50, 50).
    auto other = MakeRect("Other", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0});
    auto a = MakeRect("A", parent->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {20, 20});
    auto b = MakeRect("B", parent->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {20, 20});
    // Local placement kept: the fields hold, the rectangle moves with the new parent.
    a->transform()->SetParent(other->transform(), false);
    EXPECT_TRUE(a->anchoredPosition() == Vector2(10, 0));
    EXPECT_NEAR(a->screenRect().center().x, 60, 1e-3f);
    // World place kept: the rectangle stays where it was on screen.
    b->transform()->SetParent(other->transform(), true);
    Frames(1);
    EXPECT_NEAR(b->screenRect().center().x, 370, 1e-3f);
    EXPECT_NEAR(b->screenRect().center().y, 640, 1e-3f);
    // Staying at (370, 640) under an anchor at (50, 50) takes a new anchored position of (320,
    // 590).
    EXPECT_TRUE(b->anchoredPosition() == Vector2(320, 590));
}

TEST_F(RectTransformTest, ScaleOfAParentScalesTheScreenRectangle) {
    auto rt = MakeRect("Child", parent->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Scaling works about the centre pivot (360, 640): 800 wide starts at 360 - 400 = -40, and 100
    // high at 640 - 50 = 590. The part off the screen is not cut away.
    parent->transform()->SetLocalScale({2, 0.5f, 1});
    ExpectRect(rt->screenRect(), {-40, 590, 800, 100}, "scaled parent");
    ExpectRect(rt->rect(), {-200, -100, 400, 200}, "local rect unchanged");
}

TEST_F(RectTransformTest, RootCanvasRectangleIsTheScreenInCanvasUnits) {
    // At two pixels per unit the 720 x 1280 screen measures 360 x 640 units, laid around a centre
    // pivot.
    auto scaled = MakeCanvas("Scaled", 0, 2.0f);
    auto rt = scaled->rectTransform();
    ExpectRect(rt->rect(), {-180, -320, 360, 640}, "canvas units");
    EXPECT_TRUE(scaled->canvasSize() == Vector2(360, 640));
    ExpectRect(scaled->pixelRect(), {0, 0, 720, 1280}, "pixels");
    // Its own fields do not move it; the layout pass drives the Transform.
    rt->SetSizeDelta({10, 10});
    Frames(1);
    ExpectRect(rt->rect(), {-180, -320, 360, 640}, "driven");
    EXPECT_TRUE(rt->transform()->localPosition() == Vector3(360, 640, 0));
    EXPECT_TRUE(rt->transform()->localScale() == Vector3(2, 2, 1));

    auto child = MakeRect("Full", scaled->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    ExpectRect(child->screenRect(), {0, 0, 720, 1280}, "full screen");
    // The screen turns: the canvas follows.
    Screen::SetSize(1280, 720);
    // No frame runs after the resize, so the rectangle must be worked out from the current screen
    // size when asked for.
    ExpectRect(child->screenRect(), {0, 0, 1280, 720}, "landscape");
}

TEST_F(RectTransformTest, OutsideACanvasTheRectangleIsItsOwnSize) {
    auto go = GameObject::Create("Loose");
    auto rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta({30, 40});
    ExpectRect(rt->rect(), {-15, -20, 30, 40}, "loose");
    ExpectRect(rt->screenRect(), {}, "no screen");
    // The local rectangle does cover (0, 0); without a canvas the point still counts as outside.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {0, 0}));
}

}  // namespace
