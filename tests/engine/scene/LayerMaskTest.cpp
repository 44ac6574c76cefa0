/*
 * Checks the table that maps layer names to numbers, and the 32-bit masks built from them. The
 * table is shared by static calls, so a name set by a game stays until Engine::Reset puts the
 * built-in names back.
 */
#include "engine/scene/LayerMask.h"
#include "tests/engine/runtime/EngineFixture.h"

using namespace engine;
using namespace enginetest;

namespace {

class LayerMaskTest : public EngineTest {};

TEST_F(LayerMaskTest, BuiltInNamesAndMasks) {
    struct Case {
        const char* name;
        int32_t layer;
    } cases[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5},
                 {"", -1},       {"Nope", -1},         {"default", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
        if (c.layer >= 0) {
            EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
        }
    }
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    // Layer n owns bit n, so layers 0 and 5 give 1 + 32 = 33. On the next line the unknown name
    // adds no bit.
    EXPECT_EQ(LayerMask::GetMask("Default", "UI"), 0b100001);
    EXPECT_EQ(LayerMask::GetMask("UI", "Nope"), 0b100000);
    EXPECT_EQ(LayerMask::GetMask({}), 0);
    EXPECT_TRUE(LayerMask(LayerMask::kEverything).Contains(31));
    EXPECT_FALSE(LayerMask(0b10).Contains(0));
    EXPECT_FALSE(LayerMask(-1).Contains(32));
}

TEST_F(LayerMaskTest, GameLayersCanBeNamedAndResetRestoresTheTable) {
    EXPECT_TRUE(LayerMask::SetLayerName(31, "Board"));
    EXPECT_EQ(LayerMask::NameToLayer("Board"), 31);
    // Bit 31 is the sign bit of int32_t, so the shift is done unsigned and the mask is a negative
    // number.
    EXPECT_EQ(LayerMask::GetMask("Board"), static_cast<int32_t>(1u << 31));
    EXPECT_FALSE(LayerMask::SetLayerName(8, "Board"));  // taken
    EXPECT_FALSE(LayerMask::SetLayerName(5, "Menus"));  // built in
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Far"));
    // One warning for each of the three refused calls above.
    EXPECT_EQ(Count(LogLevel::Warning), 3);
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    Engine::Reset();
    EXPECT_EQ(LayerMask::NameToLayer("Board"), -1);
}

}  // namespace
