#pragma once

#include <cstdint>

namespace engine {
class Camera;
}

namespace engine::render {

class ScriptableRenderContext;

// When a pass runs in a camera's drawing. The world (opaque and transparent
// objects together) is drawn between BeforeRenderingOpaques and
// AfterRenderingOpaques; passes of one event run in the order enqueued.
enum class RenderPassEvent : int32_t {
    BeforeRendering = 0,
    BeforeRenderingOpaques = 250,
    AfterRenderingOpaques = 300,
    BeforeRenderingTransparents = 450,
    AfterRenderingTransparents = 500,
    AfterRendering = 1000,
};

// The camera being drawn.
struct RenderingData {
    Camera* camera = nullptr;
};

// One step of a camera's drawing, enqueued by a renderer feature.
class ScriptableRenderPass {
public:
    virtual ~ScriptableRenderPass() = default;

    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;

    virtual void Execute(ScriptableRenderContext& context, const RenderingData& renderingData) = 0;
};

}  // namespace engine::render
