/*
 * Keeps one process-wide table of quality levels, where names and pipelines are parallel lists
 * indexed by level, plus a default pipeline for levels that have none. Both settings classes work
 * on that one state. SetNames and SetQualityLevel keep the table non-empty and the level inside
 * it, which lets SetRenderPipeline index without a check. The current pipeline is looked up by
 * level first, then from the default.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/Log.h"

namespace engine {

namespace {

using PipelineList = std::vector<std::shared_ptr<const RenderPipelineAsset>>;

struct QualityState {
    std::vector<std::string> names{"Low", "Medium", "High"};
    int32_t level = 2;
    PipelineList pipelines = PipelineList(3);
    std::shared_ptr<const RenderPipelineAsset> defaultPipeline;
};

QualityState& Q() {
    static QualityState state;
    return state;
}

}  // namespace

const std::vector<std::string>& QualitySettings::names() { return Q().names; }

void QualitySettings::SetNames(std::vector<std::string> names) {
    if (names.empty()) {
        Log::Warning("QualitySettings.SetNames: a build needs at least one quality level");
        return;
    }
    QualityState& q = Q();
    q.names = std::move(names);
    // Pipelines stay with their position, not their name, and added levels start with null. Going
    // from three names to two with level 2 in use drops the third pipeline, and the level becomes
    // min(2, 1) = 1.
    q.pipelines.resize(q.names.size());
    q.level = std::min<int32_t>(q.level, static_cast<int32_t>(q.names.size()) - 1);
}

int32_t QualitySettings::count() { return static_cast<int32_t>(Q().names.size()); }

int32_t QualitySettings::GetQualityLevel() { return Q().level; }

void QualitySettings::SetQualityLevel(int32_t index, bool /*applyExpensiveChanges*/) {
    QualityState& q = Q();
    // At least 0, since the table is never empty; std::clamp needs a high bound that is not below
    // the low one.
    const int32_t last = static_cast<int32_t>(q.names.size()) - 1;
    const int32_t bounded = std::clamp(index, 0, last);
    if (bounded != index)
        Log::Warning("QualitySettings.SetQualityLevel: level " + std::to_string(index) + " is not in 0.." +
                     std::to_string(last) + "; using " + std::to_string(bounded));
    q.level = bounded;
}

std::shared_ptr<const RenderPipelineAsset> QualitySettings::renderPipeline() {
    return GetRenderPipelineAssetAt(Q().level);
}

void QualitySettings::SetRenderPipeline(std::shared_ptr<const RenderPipelineAsset> pipeline) {
    QualityState& q = Q();
    q.pipelines[static_cast<size_t>(q.level)] = std::move(pipeline);
}

std::shared_ptr<const RenderPipelineAsset> QualitySettings::GetRenderPipelineAssetAt(int32_t index) {
    const QualityState& q = Q();
    if (index < 0 || static_cast<size_t>(index) >= q.pipelines.size()) return nullptr;
    return q.pipelines[static_cast<size_t>(index)];
}

void QualitySettings::Reset() {
    // The default belongs to GraphicsSettings, which has its own Reset, so it is carried across
    // the fresh state assigned below.
    std::shared_ptr<const RenderPipelineAsset> keepDefault = std::move(Q().defaultPipeline);
    Q() = QualityState{};
    Q().defaultPipeline = std::move(keepDefault);
}

std::shared_ptr<const RenderPipelineAsset> GraphicsSettings::defaultRenderPipeline() { return Q().defaultPipeline; }

void GraphicsSettings::SetDefaultRenderPipeline(std::shared_ptr<const RenderPipelineAsset> pipeline) {
    Q().defaultPipeline = std::move(pipeline);
}

std::shared_ptr<const RenderPipelineAsset> GraphicsSettings::currentRenderPipeline() {
    if (auto own = QualitySettings::renderPipeline()) return own;
    return Q().defaultPipeline;
}

void GraphicsSettings::Reset() { Q().defaultPipeline.reset(); }

}  // namespace engine
