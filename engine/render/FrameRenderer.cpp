/*
 * Builds each frame's display list from three sources: the cameras' world views, the registered
 * callbacks and the UI canvases. RenderFrame gathers them as passes, sorts them by depth, rank and
 * order, and runs each behind a guard that logs exceptions. Within the camera pass, DrawCamera
 * places the world among the render passes that features add. The finished list is swapped into
 * shared state, where it stays readable while the next one is built in the spare. Pipeline hooks
 * run before the passes are gathered and after the swap.
 */
#include "engine/render/FrameRenderer.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/render/WorldRenderer.h"
#include "engine/render/pipeline/PipelineInternal.h"
#include "engine/render/pipeline/RenderPipelineManager.h"
#include "engine/render/pipeline/ScriptableRenderContext.h"
#include "engine/render/pipeline/ScriptableRenderer.h"
#include "engine/runtime/EngineInternal.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"

namespace engine::render {

namespace {

struct Callback {
    RenderCallbackToken token = 0;
    int32_t depth = 0;
    RenderCallback draw;
};

struct RendererState {
    std::vector<Callback> callbacks;
    DisplayList last;
    // The list before last, emptied but kept for its room: the next frame is
    // built in it.
    DisplayList spare;
    Color clear{0.0f, 0.0f, 0.0f, 1.0f};
    int64_t frames = 0;
};

RendererState& S() {
    static RendererState s;
    return s;
}

// Logs a failure and lets the frame go on. Commands appended before the exception stay in the
// list.
void RunGuarded(const std::function<void(DisplayList&)>& draw, DisplayList& list, const char* what) {
    try {
        draw(list);
    } catch (...) {
        Log::Error(std::string(what) + " failed: " + engine::detail::DescribeException(std::current_exception()));
    }
}

}  // namespace

RenderCallbackToken FrameRenderer::AddRenderCallback(int32_t depth, RenderCallback callback) {
    if (!callback) return 0;
    RenderCallbackToken token = engine::detail::NextEventToken();
    S().callbacks.push_back({token, depth, std::move(callback)});
    return token;
}

// False for token 0 and for a token that is not, or no longer, registered.
bool FrameRenderer::RemoveRenderCallback(RenderCallbackToken token) {
    if (token == 0) return false;
    return std::erase_if(S().callbacks, [token](const Callback& c) { return c.token == token; }) > 0;
}

// Refers to shared state, so the contents change when the next frame is swapped in; copy the list
// to keep it longer.
const DisplayList& FrameRenderer::LastDisplayList() { return S().last; }
int64_t FrameRenderer::builtFrames() { return S().frames; }
Color FrameRenderer::clearColor() { return S().clear; }
void FrameRenderer::SetClearColor(Color color) { S().clear = color; }

const DisplayList& LastDisplayList() { return FrameRenderer::LastDisplayList(); }

}  // namespace engine::render

namespace engine::detail {

namespace {

// One camera's drawing: the passes before the world, the world with the
// immediate draws meant for the camera, the passes after it.
void DrawCamera(engine::render::DisplayList& list, Camera* camera, const std::vector<engine::render::MeshDraw>& draws) {
    using namespace engine::render;
    ScriptableRenderer renderer(camera);
    RenderingData data;
    data.camera = camera;
    // Features run anew for each camera and each frame, adding their passes to this local
    // renderer. One that throws loses its remaining work, while passes it had already added stay.
    for (const auto& feature : ScriptableRendererData::rendererFeatures()) {
        if (!feature || !feature->isActive()) continue;
        try {
            feature->AddRenderPasses(renderer, data);
        } catch (...) {
            Log::Error("A renderer feature failed: " + DescribeException(std::current_exception()));
        }
    }
    std::vector<std::shared_ptr<ScriptableRenderPass>> passes = renderer.activePasses();
    ScriptableRenderContext context(list);
    bool worldDrawn = false;
    auto world = [&] {
        // Set before drawing, so a world that fails halfway is not drawn a second time.
        worldDrawn = true;
        RunGuarded([&](DisplayList& l) { WorldRenderer::Draw(l, camera, &draws); }, list, "Drawing the world");
    };
    for (const auto& pass : passes) {
        // The world goes in just before the first pass whose event is later than
        // BeforeRenderingOpaques. Passes run in the order the renderer returned them, so that
        // order decides what lands behind the world.
        if (!worldDrawn && static_cast<int32_t>(pass->renderPassEvent) > static_cast<int32_t>(RenderPassEvent::BeforeRenderingOpaques))
            world();
        try {
            pass->Execute(context, data);
        } catch (...) {
            Log::Error("A render pass failed: " + DescribeException(std::current_exception()));
        }
    }
    // With no passes, or only early ones, the loop never reached the world.
    if (!worldDrawn) world();
}

}  // namespace

void RenderFrame() {
    using namespace engine::render;
    RendererState& s = engine::render::S();
    // The cameras drawn on screen this frame, by depth.
    std::vector<Handle<Camera>> handles;
    RenderPipelineManager::CameraList cameras;
    for (const Handle<Camera>& c : Camera::allCameras())
        if (c && !c->targetTexture()) {
            // Handles are kept beside the raw pointers because the hook below may destroy cameras,
            // and a raw pointer could not show that.
            handles.push_back(c);
            cameras.push_back(c.get());
        }
    RenderPipelineManager::beginFrameRendering().Invoke(cameras);
    // A hook may have switched a camera off or destroyed it.
    cameras.clear();
    for (const Handle<Camera>& c : handles)
        if (c && c->isActiveAndEnabled()) cameras.push_back(c.get());
    // Taken once and shared, so each camera sees the same immediate draws. They are handed back at
    // the end of the frame, after the end hook.
    std::vector<MeshDraw> draws = engine::render::detail::TakeDraws();
    // Sort key and work of one step. Rank is -1 for the cameras, 0 for callbacks and 1 for
    // canvases; order is the index within its group.
    struct Pass {
        int32_t depth;
        int rank;  // callbacks before canvases of the same depth
        size_t order;
        std::function<void(DisplayList&)> draw;
        const char* what;
    };
    std::vector<Pass> passes;
    // The world seen through each camera, behind everything of its depth.
    passes.push_back({kWorldDepth, -1, 0,
                      [&](DisplayList& l) {
                          for (Camera* camera : cameras) DrawCamera(l, camera, draws);
                      },
                      "Drawing the cameras"});
    // The function is copied into its pass, so a callback that adds or removes callbacks while
    // drawing affects the next frame, not this one.
    for (size_t i = 0; i < s.callbacks.size(); ++i)
        passes.push_back({s.callbacks[i].depth, 0, i, s.callbacks[i].draw, "A render callback"});
    std::vector<UIRenderPass> ui;
    try {
        // If collecting throws, the canvases gathered up to then are still drawn.
        UICollectRenderPasses(ui);
    } catch (...) {
        Log::Error("Collecting the canvases failed: " + DescribeException(std::current_exception()));
    }
    for (size_t i = 0; i < ui.size(); ++i) passes.push_back({ui[i].depth, 1, i, std::move(ui[i].draw), "Drawing a canvas"});
    // For example, the cameras (-1000000, -1) precede a callback at the same depth (-1000000, 0),
    // and at depth 5 a callback (5, 0) precedes a canvas (5, 1).
    std::stable_sort(passes.begin(), passes.end(), [](const Pass& a, const Pass& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.order < b.order;
    });

    // Building apart from the last list lets callbacks read the previous frame while this one
    // grows.
    DisplayList list = std::move(s.spare);
    // Guesses the size from the last frame, with some headroom: 200 commands reserve room for 216.
    // Nothing is allocated when the spare already has that room.
    list.commands.reserve(s.last.commands.size() + 16);
    list.screenWidth = Screen::width();
    list.screenHeight = Screen::height();
    list.clearColor = s.clear;
    // A main camera that clears to a solid colour sets the background.
    Handle<Camera> main = Camera::main();
    if (main && main->clearFlags() == CameraClearFlags::SolidColor) {
        Color bg = main->backgroundColor();
        // The camera's background alpha is dropped, so the window clears to an opaque colour.
        list.clearColor = {bg.r, bg.g, bg.b, 1.0f};
    }
    for (const Pass& p : passes) RunGuarded(p.draw, list, p.what);
    // From here the new frame is the readable one and the local list holds the frame before.
    std::swap(s.last, list);
    // The frame before goes now, as it always did; only its room stays.
    list.Clear();
    // Clearing a vector keeps its capacity, so the two lists trade places and a steady scene stops
    // reallocating the command array.
    s.spare = std::move(list);
    ++s.frames;
    // Called after the swap and the count, so hooks that ask for the last list get this frame's.
    RenderPipelineManager::endFrameRendering().Invoke(cameras);
    engine::render::detail::FinishDraws(std::move(draws));
}

// Drops callbacks, both lists, the clear colour and the frame count, then resets the pipeline's
// own state.
void RenderReset() {
    engine::render::S() = {};
    engine::render::detail::PipelineReset();
}

}  // namespace engine::detail
