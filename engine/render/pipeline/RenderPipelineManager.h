#pragma once

#include <vector>

#include "engine/runtime/Event.h"

namespace engine {
class Camera;
}

namespace engine::render {

// The render phase's hooks. beginFrameRendering runs before anything of the
// frame is drawn, with the cameras the frame draws (by depth): the place to
// queue Graphics draws for them. endFrameRendering runs when the frame's list
// is complete: the place to release per-frame scratch data. The cameras are
// valid only during the call. Engine::Reset drops the handlers.
class RenderPipelineManager {
public:
    using CameraList = std::vector<Camera*>;
    static Event<const CameraList&>& beginFrameRendering();
    static Event<const CameraList&>& endFrameRendering();
};

}  // namespace engine::render
