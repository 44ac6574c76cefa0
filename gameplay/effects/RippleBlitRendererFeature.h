/*
 * Declares the feature, its settings and the pass it queues. The feature and the pass share one
 * material through shared pointers, while each has its own copy of the settings: the public one
 * here can be edited at any time, and the pass's copy is refreshed by Setup whenever the pass is
 * queued.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/pipeline/RenderTargetIdentifier.h"
#include "engine/render/pipeline/ScriptableRenderPass.h"
#include "engine/render/pipeline/ScriptableRenderer.h"
#include "engine/scene/Handle.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine

// A render-pipeline feature that draws the main camera's image through the
// ripple overlay material once the transparent objects are drawn.
class RippleBlitRendererFeature : public engine::render::ScriptableRendererFeature {
public:
    static constexpr const char* COMMAND_BUFFER_NAME = "ColorOverlay";

    struct RippleOverlaySettings {
        // Used when Create sets up the material; ApplySettings does not write it.
        std::string overlayShader = "Overlay/Ripple";
        float size = 0.1f;
        float magnificaton = 0.02f;
        float speed = 1.0f;
        float progress = 0.5f;
        // Converted to a fraction of a turn on its way to the shader, so 90 is sent as 0.25.
        float arcStart = 0.0f;  // degrees
        float arcWidth = 30.0f;  // degrees
        // Sent as the first two components of a four-part vector, with the other two at zero.
        engine::Vector2 aspectRatio{1.0f, 1.777f};
    };

    class ColorOverlayRenderPass : public engine::render::ScriptableRenderPass {
    public:
        // Sets the pass to run after the transparent objects.
        explicit ColorOverlayRenderPass(std::shared_ptr<engine::Material> material);

        // Call before the pass is enqueued; Execute takes its target and settings from here.
        void Setup(const engine::render::RenderTargetIdentifier& destination, const RippleOverlaySettings& settings);
        void Execute(engine::render::ScriptableRenderContext& context,
                     const engine::render::RenderingData& renderingData) override;
        // Writes the settings into the material as the shader reads them.
        static void ApplySettings(engine::Material& material, const RippleOverlaySettings& settings);

        // The same object as the feature's material; while null, Execute records nothing.
        std::shared_ptr<engine::Material> overlayMaterial;

    private:
        // Serves as both the source and the target of the blit.
        engine::render::RenderTargetIdentifier m_Destination;
        RippleOverlaySettings m_settings;
    };

    RippleBlitRendererFeature() { SetName("RippleBlitRendererFeature"); }
    explicit RippleBlitRendererFeature(RippleOverlaySettings s) : settings(std::move(s)) {
        SetName("RippleBlitRendererFeature");
    }

    void Create() override;
    void AddRenderPasses(engine::render::ScriptableRenderer& renderer,
                         engine::render::RenderingData& renderingData) override;

    const std::shared_ptr<ColorOverlayRenderPass>& pass() const { return m_pass; }
    const std::shared_ptr<engine::Material>& overlayMaterial() const { return m_material; }

    RippleOverlaySettings settings;

private:
    // Null until Create runs, and AddRenderPasses queues nothing until then.
    std::shared_ptr<ColorOverlayRenderPass> m_pass;
    std::shared_ptr<engine::Material> m_material;
    engine::Handle<engine::Camera> m_mainCamera;
};
