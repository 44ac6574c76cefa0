/*
 * Holds what drawable elements share: a command prefilled with box, clip and source, and the
 * conversion of lengths to pixels. Subclasses add their shapes in PopulateDrawCommands, whose base
 * version appends nothing.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::UI {

float GraphicDrawContext::UnitsToPixels(float units) const {
    // A mirrored axis has a negative scale, hence fabs: a scale of (-2, 3) turns 4 units into 8
    // pixels.
    return units * std::min(std::fabs(pixelScale.x), std::fabs(pixelScale.y));
}

render::DrawCommand GraphicDrawContext::MakeCommand(render::DrawKind kind, const Rect& box) const {
    render::DrawCommand cmd;
    cmd.kind = kind;
    cmd.x = box.x;
    cmd.y = box.y;
    cmd.width = box.width;
    cmd.height = box.height;
    if (clipped) {
        cmd.clipX = clip.x;
        cmd.clipY = clip.y;
        cmd.clipWidth = clip.width;
        cmd.clipHeight = clip.height;
    }
    cmd.source = source;
    return cmd;
}

Handle<RectTransform> Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Handle<Canvas> Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

void Graphic::PopulateDrawCommands(const GraphicDrawContext&, std::vector<render::DrawCommand>&) const {}

}  // namespace engine::UI
