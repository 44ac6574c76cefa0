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

// Shows a texture as it is. Until the window draws textures, the drawing is
// the rectangle in the image's colour.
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
