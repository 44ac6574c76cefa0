/*
 * Owns the two frame events, each built on first use, and the reset that returns the pipeline's
 * shared state to empty.
 */
#include "engine/render/pipeline/RenderPipelineManager.h"

#include "engine/render/pipeline/PipelineInternal.h"

namespace engine::render {

Event<const RenderPipelineManager::CameraList&>& RenderPipelineManager::beginFrameRendering() {
    static Event<const CameraList&> event;
    return event;
}

Event<const RenderPipelineManager::CameraList&>& RenderPipelineManager::endFrameRendering() {
    static Event<const CameraList&> event;
    return event;
}

namespace detail {

// Each of these is defined beside the state it clears; a changed name or parameter list here shows
// up only when linking.
void GraphicsReset();
void CommandBufferPoolReset();
void RenderGlobalsReset();
void RendererFeaturesReset();

void PipelineReset() {
    RenderPipelineManager::beginFrameRendering().Clear();
    RenderPipelineManager::endFrameRendering().Clear();
    GraphicsReset();
    CommandBufferPoolReset();
    RenderGlobalsReset();
    RendererFeaturesReset();
}

}  // namespace detail

}  // namespace engine::render
