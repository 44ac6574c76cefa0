/*
 * Pins down the grid layout arithmetic and its mapping onto the three axis planes, along with
 * reading a layout from JSON. GridData first works out a slot position in flat two-dimensional
 * coordinates; GridAxisSwitcher then places such a pair in space or turns a pointer position back
 * into one. The tables list expected coordinates by hand, so they don't repeat the formula under
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/grid/GridAxisSwitcher.h"
#include "core/grid/GridData.h"
#include "core/json/JsonSerializer.h"

using engine::Vector2;
using engine::Vector3;
using VLGrid::AxisCombination;
using VLGrid::GridAxisSwitcher;
using VLGrid::GridData;

namespace {

TEST(GridDataTest, FreshLayoutDefaults) {
    GridData data;
    EXPECT_EQ(data.axisCombination, AxisCombination::XY);
    EXPECT_EQ(data.row, 0);
    EXPECT_EQ(data.column, 0);
    EXPECT_EQ(data.slotSpacing, 0.0f);
    EXPECT_EQ(data.slotSize.x, 1);
    EXPECT_EQ(data.slotSize.y, 1);
}

// The expected centres follow (i - (n - 1) / 2) * (size + spacing) - spacing / 2. For 3 columns of
// size 1 with spacing 0.5, slot 0 gives -1 * 1.5 - 0.25 = -1.75. With spacing the row is therefore
// not symmetric around 0.
TEST(GridDataTest, SlotCentresFollowTheLayoutRule) {
    struct Case {
        int32_t columns;
        int32_t sizeX;
        float spacing;
        std::vector<float> centres;
    };
    const std::vector<Case> cases = {
        {3, 1, 0.0f, {-1.0f, 0.0f, 1.0f}},
        {4, 1, 0.0f, {-1.5f, -0.5f, 0.5f, 1.5f}},
        {3, 1, 0.5f, {-1.75f, -0.25f, 1.25f}},
        {2, 2, 1.0f, {-2.0f, 1.0f}},
        {1, 3, 0.0f, {0.0f}},
    };
    for (const Case& c : cases) {
        GridData data;
        data.column = c.columns;
        // Rows and columns get the same count and size, so one list of centres serves both x and
        // y.
        data.row = c.columns;
        data.slotSize = {c.sizeX, c.sizeX};
        data.slotSpacing = c.spacing;
        for (int32_t i = 0; i < c.columns; ++i) {
            SCOPED_TRACE(::testing::Message() << c.columns << " columns, size " << c.sizeX << ", spacing "
                                              << c.spacing << ", slot " << i);
            EXPECT_FLOAT_EQ(data.GetSlotPlanePosition(i, 0).x, c.centres[static_cast<size_t>(i)]);
            EXPECT_FLOAT_EQ(data.GetSlotPlanePosition(0, i).y, c.centres[static_cast<size_t>(i)]);
        }
    }

    GridData board;
    board.axisCombination = AxisCombination::XZ;
    board.column = 3;
    board.row = 2;
    // Column 2 of 3 lies at 1.0 and row 1 of 2 at 0.5. On the XZ plane the second value goes to z,
    // leaving y at 0.
    EXPECT_EQ(board.GetSlotLocalPosition(2, 1), Vector3(1.0f, 0.0f, 0.5f));
}

TEST(GridDataTest, AxisSwitcherMapsEachPlaneAndReadsBack) {
    struct Case {
        AxisCombination plane;
        Vector3 placed;      // (2, 3) on the plane
        Vector3 offPlane;    // a pointer 5 units off the plane
        Vector3 normalAxis;  // where the XY collider's normal (forward) ends up, up to sign
    };
    const std::vector<Case> cases = {
        {AxisCombination::XY, {2, 3, 0}, {2, 3, 5}, {0, 0, 1}},
        {AxisCombination::XZ, {2, 0, 3}, {2, 5, 3}, {0, 1, 0}},
        {AxisCombination::YZ, {0, 2, 3}, {5, 2, 3}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.plane));
        EXPECT_EQ(GridAxisSwitcher::GetSwitchedAxisPos(c.plane, Vector2(2, 3)), c.placed);
        EXPECT_EQ(GridAxisSwitcher::GetSwitchedInputPos(c.plane, c.placed), Vector3(2, 3, 0));
        // The distance from the plane is dropped, so a pointer 5 units away hits the same slot as
        // one on it.
        EXPECT_EQ(GridAxisSwitcher::GetSwitchedInputPos(c.plane, c.offPlane), Vector3(2, 3, 0));
        Vector3 normal = GridAxisSwitcher::GetColliderRotation(c.plane) * Vector3::forward();
        // Either rotation direction is acceptable for a collider, so signs are removed before
        // comparing.
        EXPECT_EQ(Vector3(std::fabs(normal.x), std::fabs(normal.y), std::fabs(normal.z)), c.normalAxis);
    }
    // 7 matches none of the three planes. Such a value must give zero vectors and no rotation
    // instead of failing.
    const auto unknown = static_cast<AxisCombination>(7);
    EXPECT_EQ(GridAxisSwitcher::GetSwitchedAxisPos(unknown, Vector2(2, 3)), Vector3::zero());
    EXPECT_EQ(GridAxisSwitcher::GetSwitchedInputPos(unknown, Vector3(2, 3, 4)), Vector3::zero());
    EXPECT_TRUE(GridAxisSwitcher::GetColliderRotation(unknown) == engine::Quaternion::identity());
}

TEST(GridDataTest, ReadsTheAuthoredAsset) {
    GridData data;
    // The plane is given by name in the asset, and the "slot" entry ends up in slotTemplate.
    ASSERT_TRUE(data.FromJson(ZUDiru::Utils::JsonSerializer::JsonDecode(
        R"({"axisCombination": "YZ", "row": 4, "column": 5, "slotSpacing": 0.25,
            "slotSize": {"x": 2, "y": 3}, "startPosition": {"x": 1.5, "y": -2}, "slot": "Prefabs/Slot"})")));
    EXPECT_EQ(data.axisCombination, AxisCombination::YZ);
    EXPECT_EQ(data.row, 4);
    EXPECT_EQ(data.column, 5);
    EXPECT_FLOAT_EQ(data.slotSpacing, 0.25f);
    EXPECT_EQ(data.slotSize.x, 2);
    EXPECT_EQ(data.slotSize.y, 3);
    EXPECT_EQ(data.startPosition, Vector2(1.5f, -2.0f));
    EXPECT_EQ(data.slotTemplate, "Prefabs/Slot");
    // A bare number is valid JSON but not a layout, and is refused through the return value.
    EXPECT_FALSE(data.FromJson(ZUDiru::Utils::JsonValue(3)));
}

}  // namespace
