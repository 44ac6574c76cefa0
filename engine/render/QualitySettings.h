#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderPipelineAsset.h"

namespace engine {

// The quality levels of the build and the one in use, each with an optional
// render-pipeline configuration of its own. Main thread only.
class QualitySettings {
public:
    // The default table: "Low", "Medium", "High", with "High" in use.
    static const std::vector<std::string>& names();
    // Replaces the table; the level in use is kept when it still exists, else the last one is taken.
    // An empty table is refused.
    static void SetNames(std::vector<std::string> names);
    static int32_t count();

    static int32_t GetQualityLevel();
    // An index outside the table is clamped into it (with a warning).
    static void SetQualityLevel(int32_t index, bool applyExpensiveChanges = true);

    // The configuration of the level in use (none when unset).
    static std::shared_ptr<const RenderPipelineAsset> renderPipeline();
    static void SetRenderPipeline(std::shared_ptr<const RenderPipelineAsset> pipeline);
    // The configuration of a level; none when unset or out of range.
    static std::shared_ptr<const RenderPipelineAsset> GetRenderPipelineAssetAt(int32_t index);

    static void Reset();
};

// The renderer's global configuration, used by levels that have none of their own.
class GraphicsSettings {
public:
    static std::shared_ptr<const RenderPipelineAsset> defaultRenderPipeline();
    static void SetDefaultRenderPipeline(std::shared_ptr<const RenderPipelineAsset> pipeline);
    // The level's configuration, else the default one.
    static std::shared_ptr<const RenderPipelineAsset> currentRenderPipeline();

    static void Reset();
};

}  // namespace engine
