/*
 * Builds and compares image names. Each factory sets the kind and its one matching field, leaving
 * the other at its default, so equality can simply compare all three. Textures match by object,
 * not by content or size.
 */
#include "engine/render/pipeline/RenderTargetIdentifier.h"

#include "engine/camera/Camera.h"
#include "engine/render/RenderTexture.h"

namespace engine::render {

RenderTargetIdentifier RenderTargetIdentifier::CameraTarget(Camera* camera) {
    RenderTargetIdentifier id;
    id.kind = Kind::CameraTarget;
    id.camera = camera;
    return id;
}

RenderTargetIdentifier RenderTargetIdentifier::Texture(std::shared_ptr<RenderTexture> texture) {
    RenderTargetIdentifier id;
    id.kind = Kind::Texture;
    id.texture = std::move(texture);
    return id;
}

bool RenderTargetIdentifier::operator==(const RenderTargetIdentifier& other) const {
    return kind == other.kind && camera.get() == other.camera.get() && texture == other.texture;
}

}  // namespace engine::render
