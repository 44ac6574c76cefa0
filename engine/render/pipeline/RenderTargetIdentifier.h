#pragma once

#include <memory>

#include "engine/scene/Handle.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace engine::render {

// Names an image a command buffer reads or writes: a camera's colour target
// (what it draws on screen) or a render texture.
struct RenderTargetIdentifier {
    enum class Kind { None, CameraTarget, Texture };

    Kind kind = Kind::None;
    Handle<Camera> camera;
    std::shared_ptr<RenderTexture> texture;

    static RenderTargetIdentifier CameraTarget(Camera* camera);
    static RenderTargetIdentifier Texture(std::shared_ptr<RenderTexture> texture);

    bool operator==(const RenderTargetIdentifier& other) const;
};

}  // namespace engine::render
