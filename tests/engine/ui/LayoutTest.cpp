/*
 * Checks where the layout groups, the grid and the size fitter put rectangles, using numbers that
 * can be worked out by hand. Each test builds a small tree, runs a frame so that the layout is
 * applied, and compares screen rectangles whose y counts up from the bottom. Groups stack from the
 * top, so expected y values fall from one child to the next. Preferred and minimum sizes are read
 * back as well, since parents and fitters rely on them.
 */
#include <string>
#include <vector>

#include "engine/ui/UIText.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;
using namespace engine::UI;
using namespace uitest;

namespace {

class LayoutTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas("Canvas");
        // Pixels 0..400 x 0..300.
        box = MakeRect("Box", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {400, 300}, {0, 0});
    }
    // Children start at the centre of the box, so one that no layout touches is easy to tell: at
    // 10 x 10 it stays at 195, 145.
    Handle<RectTransform> Child(const std::string& name, Vector2 size) {
        return MakeRect(name, box->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    }
    Handle<Canvas> canvas;
    Handle<RectTransform> box;
};

TEST_F(LayoutTest, VerticalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
    auto group = box->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom. A's top is therefore at 300 - 30 = 270 and its lower
    // edge at 220; B follows 5 lower, from 215 down to 175.
    group->SetPadding({10, 20, 30, 40});
    group->SetSpacing(5);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    auto a = Child("A", {100, 50});
    auto hidden = Child("Hidden", {100, 500});
    hidden->gameObject()->SetActive(false);
    auto ignored = Child("Ignored", {10, 10});
    ignored->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    auto b = Child("B", {80, 40});
    Frames(1);
    ExpectRect(a->screenRect(), {10, 220, 100, 50}, "A, upper left");
    ExpectRect(b->screenRect(), {10, 175, 80, 40}, "B below A");
    ExpectRect(ignored->screenRect(), {195, 145, 10, 10}, "left where it was");
    // Padding, A, one gap and B make 165. The hidden and the ignored child add neither a size nor
    // a gap.
    EXPECT_NEAR(group->GetPreferredSize(1), 30 + 40 + 50 + 5 + 40, 1e-3f);

    group->SetChildAlignment(TextAnchor::MiddleCenter);
    Frames(1);
    // The padding leaves 230 units for 95 units of content. Half of the spare 135 is 67.5, which
    // moves A from 220 down to 152.5.
    ExpectRect(a->screenRect(), {145, 152.5f, 100, 50}, "A, centred");
    ExpectRect(b->screenRect(), {155, 107.5f, 80, 40}, "B, centred");
}

TEST_F(LayoutTest, ControlledSizesShareTheRoomByPreferredAndFlexibleSizes) {
    auto group = box->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 20, 30, 40});
    group->SetSpacing(5);
    // Forced expansion is left at its default here, and it gives A a flexible share although A
    // sets none.
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    auto a = Child("A", {1, 1});
    a->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(50);
    auto b = Child("B", {1, 1});
    auto be = b->gameObject()->AddComponent<LayoutElement>();
    be->SetPreferredHeight(40);
    be->SetFlexibleHeight(2);
    Frames(1);
    // 135 spare units: one share to A (forced expansion), two to B.
    ExpectRect(a->screenRect(), {10, 175, 370, 95}, "A");
    // A gets 50 + 45 = 95 and B 40 + 90 = 130; with the gap of 5 they fill the 230 units exactly.
    ExpectRect(b->screenRect(), {10, 40, 370, 130}, "B");

    // Too little room: sizes go from preferred towards minimum.
    auto row = MakeRect("Row", canvas->transform(), {0, 0}, {0, 0}, {0, 400}, {200, 50}, {0, 0});
    auto h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->SetChildControlWidth(true);
    h->SetChildForceExpandWidth(false);
    std::vector<Handle<RectTransform>> cells;
    for (int i = 0; i < 2; ++i) {
        auto cell = MakeRect("Cell" + std::to_string(i), row->transform(), {0, 0}, {0, 0}, {0, 0}, {10, 50});
        auto e = cell->gameObject()->AddComponent<LayoutElement>();
        e->SetMinWidth(50);
        e->SetPreferredWidth(150);
        cells.push_back(cell);
    }
    // The minimums add up to 100 and the preferred widths to 300, so a row 200 wide lies halfway:
    // 50 + 0.5 * 100 = 100 for each cell.
    Frames(1);
    ExpectRect(cells[0]->screenRect(), {0, 400, 100, 50}, "cell 0 halfway between min and preferred");
    ExpectRect(cells[1]->screenRect(), {100, 400, 100, 50}, "cell 1");
    // What the group reports is the sum over its cells, independent of the 200 it was given.
    EXPECT_NEAR(LayoutUtility::GetMinWidth(row), 100, 1e-3f);
    EXPECT_NEAR(LayoutUtility::GetPreferredWidth(row), 300, 1e-3f);
}

TEST_F(LayoutTest, GridFillsRowsOfCells) {
    auto grid = box->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 10});
    std::vector<Handle<RectTransform>> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Child("C" + std::to_string(i), {1, 1}));
    Frames(1);
    // As many columns as fit: three.
    ExpectRect(cells[0]->screenRect(), {0, 250, 100, 50}, "first");
    ExpectRect(cells[2]->screenRect(), {220, 250, 100, 50}, "end of row");
    ExpectRect(cells[4]->screenRect(), {110, 190, 100, 50}, "second row");
    // Five cells in three columns need two rows: 2 * 50 + 10 = 110.
    EXPECT_NEAR(grid->GetPreferredSize(1), 110, 1e-3f);

    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    // Cells are mirrored within the block of two columns, 210 wide, and the block itself stays at
    // the left of the box. The first cell therefore lands at x 110, not at the right edge.
    grid->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    Frames(1);
    ExpectRect(cells[0]->screenRect(), {110, 250, 100, 50}, "mirrored first");
    ExpectRect(cells[1]->screenRect(), {0, 250, 100, 50}, "mirrored second");
    ExpectRect(cells[4]->screenRect(), {110, 130, 100, 50}, "third row");
    EXPECT_NEAR(grid->GetPreferredSize(0), 210, 1e-3f);
}

TEST_F(LayoutTest, ContentSizeFitterGrowsWithItsGroupAndText) {
    // Anchored to the canvas's top edge with the pivot at its own top, so it grows downwards.
    // Three rows, two gaps and the padding make 150 + 20 + 10 = 180, from 1280 down to 1100.
    auto content = MakeRect("Content", canvas->transform(), {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    auto group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({0, 0, 5, 5});
    group->SetSpacing(10);
    group->SetChildControlWidth(true);
    group->SetChildForceExpandHeight(false);
    auto fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    std::vector<Handle<RectTransform>> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(MakeRect("Row" + std::to_string(i), content->transform(), {0, 0}, {0, 0}, {0, 0}, {10, 50}));
    Frames(1);
    ExpectRect(content->screenRect(), {0, 1100, 720, 180}, "fitted to three rows");
    ExpectRect(rows[2]->screenRect(), {0, 1105, 720, 50}, "last row, full width");
    // An inactive row takes its gap with it: 100 + 10 + 10 = 120.
    rows[1]->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_NEAR(content->rect().height, 120, 1e-3f);

    auto label = MakeRect("Label", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto text = label->gameObject()->AddComponent<Text>("Hello");
    text->SetFontSize(20);
    auto labelFit = label->gameObject()->AddComponent<ContentSizeFitter>();
    labelFit->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    labelFit->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Frames(1);
    // The width depends on the measured characters, so it is only bounded, while the height is
    // exact: 25 for a line at font size 20, and 50 for two lines.
    EXPECT_GT(label->rect().width, 40.0f);
    EXPECT_LT(label->rect().width, 70.0f);
    EXPECT_NEAR(label->rect().height, 25.0f, 1e-3f);
    text->SetText("Hello\nthere");
    Frames(1);
    EXPECT_NEAR(label->rect().height, 50.0f, 1e-3f);
}

}  // namespace
