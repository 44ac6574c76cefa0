/*
 * Queues a full-screen blit for the main camera and runs it with the current ripple settings.
 * Create builds the material and the pass, and must run before AddRenderPasses can queue anything.
 * AddRenderPasses then hands the pass the color target and a copy of the settings, which Execute
 * writes into the material just before blitting.
 */
#include "gameplay/effects/RippleBlitRendererFeature.h"

#include "engine/camera/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/pipeline/CommandBuffer.h"
#include "engine/render/pipeline/ScriptableRenderContext.h"

using namespace engine::render;

RippleBlitRendererFeature::ColorOverlayRenderPass::ColorOverlayRenderPass(std::shared_ptr<engine::Material> material)
    : overlayMaterial(std::move(material)) {
    renderPassEvent = RenderPassEvent::AfterRenderingTransparents;
}

void RippleBlitRendererFeature::ColorOverlayRenderPass::Setup(const RenderTargetIdentifier& destination,
                                                              const RippleOverlaySettings& settings) {
    // Both values are copied, so Execute works from the settings as they stood when the pass was
    // queued.
    m_Destination = destination;
    m_settings = settings;
}

void RippleBlitRendererFeature::ColorOverlayRenderPass::ApplySettings(engine::Material& material,
                                                                      const RippleOverlaySettings& settings) {
    material.SetFloat("_Size", settings.size);
    material.SetFloat("_Magnification", settings.magnificaton);
    material.SetFloat("_Speed", settings.speed);
    material.SetFloat("_Progress", settings.progress);
    // The angles go in as fractions of a full turn: the default width of 30 degrees becomes 30 /
    // 360, about 0.083.
    material.SetFloat("_ArcStart", settings.arcStart / 360.0f);
    material.SetFloat("_ArcWidth", settings.arcWidth / 360.0f);
    material.SetVector("_AspectRatio", engine::Vector4{settings.aspectRatio.x, settings.aspectRatio.y, 0.0f, 0.0f});
}

void RippleBlitRendererFeature::ColorOverlayRenderPass::Execute(ScriptableRenderContext& context,
                                                                const RenderingData&) {
    if (!overlayMaterial) return;
    std::shared_ptr<CommandBuffer> cmd = CommandBufferPool::Get(COMMAND_BUFFER_NAME);
    cmd->SetGlobalTexture("_MainTex", m_Destination);
    // The material is filled before the blit that draws with it is recorded and executed.
    ApplySettings(*overlayMaterial, m_settings);
    cmd->Blit(m_Destination, m_Destination, overlayMaterial, 0);
    context.ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(cmd);
}

void RippleBlitRendererFeature::Create() {
    m_material = std::make_shared<engine::Material>("RippleOverlay");
    // The shader name is read only here, so a later change to it needs another Create.
    m_material->SetShader(settings.overlayShader);
    m_pass = std::make_shared<ColorOverlayRenderPass>(m_material);
}

void RippleBlitRendererFeature::AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) {
    // The main camera is looked up again only while the handle is empty.
    if (!m_mainCamera) m_mainCamera = engine::Camera::main();
    // Views of other cameras get no ripple, and neither does a feature whose Create has not run.
    if (!m_pass || !m_mainCamera || renderingData.camera != m_mainCamera.get()) return;
    m_pass->Setup(renderer.cameraColorTarget(), settings);
    renderer.EnqueuePass(m_pass);
}
