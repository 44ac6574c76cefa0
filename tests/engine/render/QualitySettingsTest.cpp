/*
 * Covers the table of quality levels: how a chosen level is kept in range, and how the render
 * pipeline in use is picked from the level's own or the default. The settings are static, so a
 * reset of the engine has to restore them.
 */
#include "engine/render/QualitySettings.h"

#include <memory>

#include "tests/engine/runtime/EngineFixture.h"

namespace {

using engine::GraphicsSettings;
using engine::QualitySettings;
using engine::RenderPipelineAsset;

class QualitySettingsTest : public enginetest::EngineTest {};

std::shared_ptr<const RenderPipelineAsset> Pipeline(const char* name) {
    auto pipeline = std::make_shared<RenderPipelineAsset>();
    pipeline->name = name;
    return pipeline;
}

TEST_F(QualitySettingsTest, LevelsOutsideTheTableAreClampedIntoIt) {
    EXPECT_EQ(QualitySettings::count(), 3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    // With three levels the valid range is 0..2, so 7 becomes 2 and -3 becomes 0.
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualitySettings::SetQualityLevel(-3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "level -3 is not in 0..2"));

    // Replacing the table must leave the current level valid. An empty list still yields one
    // level, so there is always one to select.
    QualitySettings::SetNames({"Only"});
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    QualitySettings::SetNames({});
    EXPECT_EQ(QualitySettings::count(), 1);
}

TEST_F(QualitySettingsTest, EachLevelKeepsItsOwnPipelineAndTheDefaultFillsTheGaps) {
    GraphicsSettings::SetDefaultRenderPipeline(Pipeline("Default"));
    QualitySettings::SetQualityLevel(1);
    QualitySettings::SetRenderPipeline(Pipeline("Medium"));
    EXPECT_EQ(GraphicsSettings::currentRenderPipeline()->name, "Medium");
    EXPECT_EQ(QualitySettings::GetRenderPipelineAssetAt(1)->name, "Medium");
    // Unlike setting a level, this lookup does not clamp: an index outside the table gives null.
    EXPECT_EQ(QualitySettings::GetRenderPipelineAssetAt(5), nullptr);

    QualitySettings::SetQualityLevel(0);
    // This reports only the level's own pipeline; the fallback to the default happens in
    // currentRenderPipeline().
    EXPECT_EQ(QualitySettings::renderPipeline(), nullptr);
    EXPECT_EQ(GraphicsSettings::currentRenderPipeline()->name, "Default");

    engine::Engine::Reset();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(QualitySettings::GetRenderPipelineAssetAt(1), nullptr);
    EXPECT_EQ(GraphicsSettings::currentRenderPipeline(), nullptr);
}

}  // namespace
