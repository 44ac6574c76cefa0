/*
 * Collects one camera's passes and holds the process-wide list of renderer features. Features are
 * kept in the order added, and passes are put in running order only when asked for. The active
 * flag of a feature is not looked at here; whoever walks the list has to check it.
 */
#include "engine/render/pipeline/ScriptableRenderer.h"

#include <algorithm>

#include "engine/camera/Camera.h"

namespace engine::render {

namespace {

std::vector<std::shared_ptr<ScriptableRendererFeature>>& Features() {
    static std::vector<std::shared_ptr<ScriptableRendererFeature>> features;
    return features;
}

}  // namespace

ScriptableRenderer::ScriptableRenderer(Camera* camera) : m_camera(camera) {}

RenderTargetIdentifier ScriptableRenderer::cameraColorTarget() const {
    return RenderTargetIdentifier::CameraTarget(m_camera.get());
}

void ScriptableRenderer::EnqueuePass(std::shared_ptr<ScriptableRenderPass> pass) {
    if (pass) m_passes.push_back(std::move(pass));
}

std::vector<std::shared_ptr<ScriptableRenderPass>> ScriptableRenderer::activePasses() const {
    std::vector<std::shared_ptr<ScriptableRenderPass>> out = m_passes;
    // Sorts a copy by each pass's event at the time of the call. Stability keeps equal events in
    // enqueue order: events 500, 300 (A), 300 (B) come out as A, B, 500.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return static_cast<int32_t>(a->renderPassEvent) < static_cast<int32_t>(b->renderPassEvent);
    });
    return out;
}

void ScriptableRendererData::AddRendererFeature(std::shared_ptr<ScriptableRendererFeature> feature) {
    if (!feature) return;
    auto& features = Features();
    if (std::find(features.begin(), features.end(), feature) != features.end()) return;
    // Listed before Create runs, so a Create that adds the same feature again is ignored instead
    // of recursing.
    features.push_back(feature);
    feature->Create();
}

bool ScriptableRendererData::RemoveRendererFeature(const std::shared_ptr<ScriptableRendererFeature>& feature) {
    return std::erase(Features(), feature) > 0;
}

// The live list: adding or removing a feature while looping over it invalidates the iterators.
const std::vector<std::shared_ptr<ScriptableRendererFeature>>& ScriptableRendererData::rendererFeatures() {
    return Features();
}

namespace detail {
void RendererFeaturesReset() { Features().clear(); }
}  // namespace detail

}  // namespace engine::render
