#pragma once

#include <cstdint>
#include <string>

namespace engine {

// One render-pipeline configuration: how much the renderer spends per frame.
// Our painter draws every level alike; the figures travel with the chosen
// level so a heavier renderer (and the tests) can read them.
struct RenderPipelineAsset {
    std::string name;
    // Fraction of the screen's resolution the scene is drawn at.
    float renderScale = 1.0f;
    // Anti-aliasing samples per pixel: 1, 2, 4 or 8.
    int32_t msaaSampleCount = 1;
    bool shadows = true;
};

}  // namespace engine
