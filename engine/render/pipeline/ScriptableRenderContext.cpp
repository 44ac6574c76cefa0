/*
 * Turns recorded command buffers into display list commands. Global textures go into a
 * process-wide table shared by all contexts, which lasts across frames until reset; a blit that
 * qualifies becomes an overlay command at the end of the list.
 */
#include "engine/render/pipeline/ScriptableRenderContext.h"

#include <map>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/render/DisplayList.h"
#include "engine/render/Material.h"
#include "engine/render/pipeline/CommandBuffer.h"
#include "engine/runtime/Log.h"
#include "engine/time/Time.h"

namespace engine::render {

namespace {

std::map<std::string, RenderTargetIdentifier>& Globals() {
    static std::map<std::string, RenderTargetIdentifier> globals;
    return globals;
}

}  // namespace

void ScriptableRenderContext::ExecuteCommandBuffer(const CommandBuffer& buffer) {
    for (const CommandBuffer::Command& c : buffer.commands()) {
        if (c.kind == CommandBuffer::Command::Kind::SetGlobalTexture) {
            // A later setting under the same name replaces the earlier one.
            Globals()[c.name] = c.destination;
            continue;
        }
        // The kind alone is not enough: the handle must still yield a camera, since its pixel
        // rectangle is read below.
        bool onCamera = c.destination.kind == RenderTargetIdentifier::Kind::CameraTarget && c.destination.camera;
        bool fromSame = c.source == c.destination;
        if (!onCamera || !fromSame) {
            Log::Warning("Command buffer " + buffer.name() + ": only blits of a camera's image onto itself are drawn");
            continue;
        }
        // Copying an image onto itself changes nothing. Tested after the target check, so a blit
        // between other targets warns even without a material.
        if (!c.material) continue;
        Camera* camera = c.destination.camera.get();
        Rect area = camera->pixelRect();
        DrawCommand& cmd = m_list.commands.emplace_back();
        cmd.kind = DrawKind::Overlay;
        cmd.x = area.x;
        cmd.y = area.y;
        cmd.width = area.width;
        cmd.height = area.height;
        // The command gets its own copy of the material, so changes made after this call don't
        // reach a command already in the list.
        cmd.material = std::make_shared<const Material>(*c.material);
        cmd.time = Time::time();
        cmd.source = buffer.name();
    }
}

std::optional<RenderTargetIdentifier> ScriptableRenderContext::GlobalTexture(const std::string& name) {
    auto it = Globals().find(name);
    if (it == Globals().end()) return std::nullopt;
    return it->second;
}

namespace detail {
void RenderGlobalsReset() { Globals().clear(); }
}  // namespace detail

}  // namespace engine::render
