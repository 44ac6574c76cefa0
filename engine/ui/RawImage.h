#pragma once

#include <memory>
#include <utility>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {
// A picture in memory (made by the texture module).
class Texture;
}  // namespace engine

namespace engine::UI {

// Shows a texture. A render texture that an enabled camera draws into shows
// what that camera sees (its world drawing scaled into the image's box,
// clipped to it, tinted by the image's colour, over the camera's clear colour
// when it clears to one); any other texture draws as the rectangle in the
// image's colour.
class RawImage : public Graphic {
public:
    RawImage() = default;
    RawImage(const RawImage&) = default;

    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { m_texture = std::move(texture); }
    // The part of the texture shown, in fractions of its size.
    Rect uvRect() const { return m_uvRect; }
    void SetUVRect(Rect rect) { m_uvRect = rect; }

    void PopulateDrawCommands(const GraphicDrawContext& context, std::vector<render::DrawCommand>& out) const override;

private:
    std::shared_ptr<Texture> m_texture;
    Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine::UI
