#include "engine/ui/RawImage.h"

namespace engine::UI {

void RawImage::PopulateDrawCommands(const GraphicDrawContext& context, std::vector<render::DrawCommand>& out) const {
    const Rect& box = context.screenRect;
    Color fill = context.Fade(drawColor());
    if (box.width <= 0.0f || box.height <= 0.0f || fill.a <= 0.0f) return;
    render::DrawCommand cmd = context.MakeCommand(render::DrawKind::Rect, box);
    cmd.color = fill;
    cmd.bottomColor = fill;
    out.push_back(std::move(cmd));
}

}  // namespace engine::UI
