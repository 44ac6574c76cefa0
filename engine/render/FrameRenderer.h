#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/Color.h"
#include "engine/render/DisplayList.h"

namespace engine::render {

using RenderCallback = std::function<void(DisplayList&)>;
using RenderCallbackToken = uint64_t;

// Depth of drawing that belongs behind the whole UI (the board, the world).
inline constexpr int32_t kWorldDepth = -1000000;

// Builds the frame's display list in the engine's render phase: the world
// pass (WorldRenderer, at kWorldDepth before that depth's callbacks), the
// render callbacks and the canvases, ordered by depth. A main camera with the
// clear flags SolidColor gives the list its clear colour. A canvas draws at the depth of
// its sorting order; a callback draws before the canvases of its own depth;
// equal depths keep the order they were added in. The list of the last frame
// stays readable until the next one is built (headless runs too). Building
// it never changes game state; a callback must only append commands.
// Engine::Reset drops the callbacks, the last list and the clear colour.
class FrameRenderer {
public:
    // Token 0 for an empty callback.
    static RenderCallbackToken AddRenderCallback(int32_t depth, RenderCallback callback);
    static bool RemoveRenderCallback(RenderCallbackToken token);

    static const DisplayList& LastDisplayList();
    // Frames built since the last reset.
    static int64_t builtFrames();

    static Color clearColor();
    static void SetClearColor(Color color);
};

// The display list of the last frame.
const DisplayList& LastDisplayList();

}  // namespace engine::render
