#include <gtest/gtest.h>

#include "core/json/JsonSerializer.h"
#include "engine/render/Mesh.h"
#include "gameplay/board/BoardConfig.h"
#include "gameplay/board/BoardLook.h"
#include "../../engine/runtime/EngineFixture.h"

namespace {

class BoardConfigTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        BoardConfig::ResetForTests();
    }
    void TearDown() override {
        BoardConfig::ResetForTests();
        EngineTest::TearDown();
    }
};

}  // namespace

// The shipped asset reads, lays the board on the XZ plane and names a plank
// template for every length 1 to 3.
TEST_F(BoardConfigTest, ShippedAssetReadsWithATemplateForEveryLength) {
    BoardConfig* config = BoardConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GridSettings().axisCombination, VLGrid::AxisCombination::XZ);
    EXPECT_FLOAT_EQ(config->MoveDurPerTile(), 0.06f);
    EXPECT_EQ(config->GoldReward(), 10.0f);
    for (int size = 1; size <= 3; ++size) {
        EXPECT_EQ(config->GetBrickPrefabWithSize(size), BoardLook::PlankTemplatePath(size));
        ASSERT_TRUE(config->GetBrickMeshWithSize(size));
    }
    // The longer side picks the template; unknown lengths have none.
    EXPECT_EQ(config->GetBrickPrefabWithSize(1, 3), BoardLook::PlankTemplatePath(3));
    EXPECT_EQ(config->GetBrickPrefabWithSize(4), "");
    EXPECT_EQ(config->GetBrickMeshWithSize(0), nullptr);
    EXPECT_TRUE(config->GoldenMat());
    // A longer plank has a longer mesh.
    auto span = [](const engine::Mesh& mesh) {
        float lo = 1e9f, hi = -1e9f;
        for (const auto& v : mesh.vertices()) lo = std::min(lo, v.x), hi = std::max(hi, v.x);
        return hi - lo;
    };
    EXPECT_LT(span(*config->GetBrickMeshWithSize(1)), span(*config->GetBrickMeshWithSize(2)));
    EXPECT_LT(span(*config->GetBrickMeshWithSize(2)), span(*config->GetBrickMeshWithSize(3)));
}

// Fields left out keep their defaults; a value given replaces one.
TEST_F(BoardConfigTest, MissingFieldsKeepTheDefaults) {
    bool ok = false;
    const auto json = ZUDiru::Utils::JsonSerializer::JsonDecode(R"({"m_moveDurPerTile": 0.1, "m_shredVibrato": 12})", ok);
    ASSERT_TRUE(ok);
    BoardConfig config;
    ASSERT_TRUE(config.FromJson(json));
    EXPECT_FLOAT_EQ(config.MoveDurPerTile(), 0.1f);
    EXPECT_EQ(config.ShredVibrato(), 12);
    EXPECT_FLOAT_EQ(config.BrickStopMoveDistanceModifier(), 1.5f);
    EXPECT_FLOAT_EQ(config.ShredderBlockerMoveDelay(), 1.0f);
    EXPECT_EQ(config.BrickReferences().size(), 3u);
    EXPECT_FALSE(config.FromJson(ZUDiru::Utils::JsonValue(3)));
}
