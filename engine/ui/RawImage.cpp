/*
 * Draws its texture as a plain coloured rectangle or, when a camera renders into it, as that
 * camera's own draw commands replayed inside the box. PopulateDrawCommands finds the camera,
 * paints its background, has WorldRenderer::DrawTarget collect the commands in a temporary list,
 * then maps, tints and clips each one before appending it.
 */
#include "engine/ui/RawImage.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/WorldRenderer.h"

namespace engine::UI {

namespace {

// The enabled camera drawing into the texture; null when none does.
const Camera* CameraInto(const Texture* texture) {
    for (const Handle<Camera>& camera : Camera::allCameras()) {
        if (camera && camera->targetTexture().get() == texture) return camera.get();
    }
    return nullptr;
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not overlap give a width or height of 0, never a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

void RawImage::PopulateDrawCommands(const GraphicDrawContext& context, std::vector<render::DrawCommand>& out) const {
    const Rect& box = context.screenRect;
    Color fill = context.Fade(drawColor());
    if (box.width <= 0.0f || box.height <= 0.0f || fill.a <= 0.0f) return;

    // The cast gives null both for no texture and for one of another kind, so either ends up as
    // the plain rectangle.
    const auto* target = dynamic_cast<const RenderTexture*>(m_texture.get());
    const Camera* camera = target ? CameraInto(target) : nullptr;
    if (!camera || target->width() <= 0 || target->height() <= 0) {
        render::DrawCommand cmd = context.MakeCommand(render::DrawKind::Rect, box);
        cmd.color = fill;
        cmd.bottomColor = fill;
        out.push_back(std::move(cmd));
        return;
    }

    // A render texture a camera draws into: what the camera sees, scaled from
    // the texture's pixels (the uv rectangle's part of them) into the box, and
    // clipped to it.
    const Rect clip = context.clipped ? Intersect(box, context.clip) : box;
    if (clip.width <= 0.0f || clip.height <= 0.0f) return;
    const Color background = camera->backgroundColor();
    const bool clears = camera->clearFlags() == CameraClearFlags::SolidColor ||
                        camera->clearFlags() == CameraClearFlags::Skybox;
    if (clears && background.a > 0.0f) {
        render::DrawCommand cmd = context.MakeCommand(render::DrawKind::Rect, box);
        cmd.color = {background.r * fill.r, background.g * fill.g, background.b * fill.b, background.a * fill.a};
        cmd.bottomColor = cmd.color;
        out.push_back(std::move(cmd));
    }

    render::DisplayList seen;
    render::WorldRenderer::DrawTarget(seen, *camera);
    const float texW = static_cast<float>(target->width()), texH = static_cast<float>(target->height());
    // A width of 0 would divide by zero below, so it counts as the full texture.
    const float uvW = m_uvRect.width != 0.0f ? m_uvRect.width : 1.0f;
    const float uvH = m_uvRect.height != 0.0f ? m_uvRect.height : 1.0f;
    const float sx = box.width / (texW * uvW), sy = box.height / (texH * uvH);
    // The offset puts the uv rectangle's corner on the box's corner. For a texture 100 wide, uv x
    // 0.5 and width 0.5, and a box 200 wide at x 10, sx is 4 and ox is -190, so texture pixel 50
    // lands at 10 and pixel 100 at 210.
    const float ox = box.x - m_uvRect.x * texW * sx, oy = box.y - m_uvRect.y * texH * sy;
    for (render::DrawCommand& cmd : seen.commands) {
        for (render::DrawVertex& v : cmd.vertices) {
            v.x = ox + v.x * sx;
            v.y = oy + v.y * sy;
            v.color = {v.color.r * fill.r, v.color.g * fill.g, v.color.b * fill.b, v.color.a * fill.a};
        }
        cmd.x = ox + cmd.x * sx;
        cmd.y = oy + cmd.y * sy;
        cmd.viewX = ox + cmd.viewX * sx;
        cmd.viewY = oy + cmd.viewY * sy;
        cmd.viewWidth *= sx;
        cmd.viewHeight *= sy;
        // One width serves both axes, so under uneven scaling it follows the smaller scale.
        cmd.outlineWidth *= std::min(sx, sy);
        cmd.width *= sx;
        cmd.height *= sy;
        cmd.thickness *= std::min(sx, sy);
        cmd.color = {cmd.color.r * fill.r, cmd.color.g * fill.g, cmd.color.b * fill.b, cmd.color.a * fill.a};
        for (render::MeshSlot& slot : cmd.slots)
            slot.color = {slot.color.r * fill.r, slot.color.g * fill.g, slot.color.b * fill.b, slot.color.a * fill.a};
        // What the camera sees outside the uv part maps outside the box, and this clip cuts it
        // off.
        cmd.clipX = clip.x;
        cmd.clipY = clip.y;
        cmd.clipWidth = clip.width;
        cmd.clipHeight = clip.height;
        if (cmd.source.empty()) cmd.source = context.source;
        out.push_back(std::move(cmd));
    }
}

}  // namespace engine::UI
