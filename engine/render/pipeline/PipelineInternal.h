#pragma once

// Engine-private glue of the render pipeline. Not for use outside engine/.

#include <vector>

#include "engine/render/pipeline/Graphics.h"

namespace engine::render::detail {

// The draws queued for this frame (the queue starts empty again).
std::vector<MeshDraw> TakeDraws();
// Keeps the frame's draws as the last frame's.
void FinishDraws(std::vector<MeshDraw> draws);
// Engine::Reset: draws, features, pooled buffers, globals and hooks.
void PipelineReset();

}  // namespace engine::render::detail
