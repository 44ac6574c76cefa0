#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/pipeline/RenderTargetIdentifier.h"
#include "engine/render/pipeline/ScriptableRenderPass.h"
#include "engine/scene/Handle.h"

namespace engine::render {

// Draws one camera in a frame; renderer features add their passes to it.
class ScriptableRenderer {
public:
    explicit ScriptableRenderer(Camera* camera);

    Camera* camera() const { return m_camera.get(); }
    // The camera's colour image.
    RenderTargetIdentifier cameraColorTarget() const;
    // Null is ignored.
    void EnqueuePass(std::shared_ptr<ScriptableRenderPass> pass);
    // Enqueued passes, in the order they run (by event, then as enqueued).
    std::vector<std::shared_ptr<ScriptableRenderPass>> activePasses() const;

private:
    Handle<Camera> m_camera;
    std::vector<std::shared_ptr<ScriptableRenderPass>> m_passes;
};

// A piece of the render pipeline that adds passes to the cameras it wants.
class ScriptableRendererFeature {
public:
    virtual ~ScriptableRendererFeature() = default;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // An inactive feature adds no passes.
    bool isActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }

    // Once, when the feature joins the pipeline's configuration.
    virtual void Create() = 0;
    // For every camera drawn in a frame.
    virtual void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) = 0;

private:
    std::string m_name;
    bool m_active = true;
};

// The renderer's configuration shared by every quality level: its features,
// asked in order for every camera. Engine::Reset empties it.
class ScriptableRendererData {
public:
    // Runs the feature's Create; null or a feature already listed is ignored.
    static void AddRendererFeature(std::shared_ptr<ScriptableRendererFeature> feature);
    static bool RemoveRendererFeature(const std::shared_ptr<ScriptableRendererFeature>& feature);
    static const std::vector<std::shared_ptr<ScriptableRendererFeature>>& rendererFeatures();
};

}  // namespace engine::render
