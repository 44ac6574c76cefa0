#pragma once

#include <optional>
#include <string>

#include "engine/render/pipeline/RenderTargetIdentifier.h"

namespace engine::render {

class CommandBuffer;
struct DisplayList;

// What render passes draw through: runs command buffers into the frame's
// display list. A blit through a material onto a camera's colour target
// becomes one Overlay command over the camera's pixel rectangle (the
// material as it is now, the frame's time); blits without a material onto
// the same target change nothing, and blits between other targets are not
// drawn by this back end (a warning).
class ScriptableRenderContext {
public:
    explicit ScriptableRenderContext(DisplayList& list) : m_list(list) {}

    void ExecuteCommandBuffer(const CommandBuffer& buffer);

    // The texture a buffer last set under that name; nothing when none.
    static std::optional<RenderTargetIdentifier> GlobalTexture(const std::string& name);

private:
    DisplayList& m_list;
};

}  // namespace engine::render
