// The UI part of the frame's drawing: one pass per drawn canvas, graphics in
// hierarchy order, in screen pixels. Reads the scene only.

#include <exception>
#include <string>

#include "engine/render/DisplayList.h"
#include "engine/runtime/EngineInternal.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIInternal.h"

namespace engine::UI::detail {

namespace {

// Turns each visited graphic into draw commands, appended in walk order so that later graphics lie
// on top.
void DrawCanvas(Canvas* canvas, render::DisplayList& list) {
    WalkCanvas(canvas, [&list](const GraphicVisit& v) {
        if (v.groups.alpha <= 0.0f) return;
        GraphicDrawContext context;
        context.localRect = v.geometry.localRect;
        context.screenRect = v.geometry.screenRect();
        // Intersect returns zero size when nothing overlaps, so testing the width is enough to
        // skip a graphic wholly outside its clip.
        if (v.clipped && Intersect(context.screenRect, v.clip).width <= 0.0f) return;
        context.mapOffset = v.geometry.map.offset;
        context.pixelScale = v.geometry.map.scale;
        context.alpha = v.groups.alpha;
        context.clipped = v.clipped;
        context.clip = v.clip;
        context.source = v.graphic->name();
        // A graphic that throws must not stop the rest of the canvas. Commands it had already
        // appended stay in the list.
        try {
            v.graphic->PopulateDrawCommands(context, list.commands);
        } catch (...) {
            Log::Error("Drawing '" + context.source + "' failed: " +
                       engine::detail::DescribeException(std::current_exception()));
        }
    });
}

}  // namespace

}  // namespace engine::UI::detail

namespace engine::detail {

void UICollectRenderPasses(std::vector<UIRenderPass>& out) {
    for (UI::Canvas* canvas : UI::detail::DrawnCanvases()) {
        Handle<UI::Canvas> handle(canvas);
        // The pass runs after collection, so it holds a handle rather than the raw pointer; a
        // canvas gone by then draws nothing.
        out.push_back({canvas->sortingOrder(), [handle](render::DisplayList& list) {
                           if (UI::Canvas* c = handle.get()) UI::detail::DrawCanvas(c, list);
                       }});
    }
}

// Clears pointer state as well as the canvas registry, so neither carries over past a reset.
void UIReset() {
    UI::detail::ResetPointers();
    UI::detail::ResetRegistry();
}

}  // namespace engine::detail
