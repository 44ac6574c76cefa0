#pragma once

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

// A 2D sprite's renderer; the colour tints the sprite.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;

    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

private:
    Color m_color = Color::white();
};

}  // namespace engine
