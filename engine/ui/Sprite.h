#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine::UI {

// How a shape is drawn without an image file. Lengths are in canvas units.
struct ProceduralLook {
    float cornerRadius = 0.0f;  // half the shorter side gives a pill or a circle
    bool gradient = false;      // top: the fill colour; bottom: gradientBottom
    Color gradientBottom = Color::white();
    float outlineWidth = 0.0f;  // 0: none
    Color outlineColor = Color::black();
    float shadowSize = 0.0f;    // soft shadow below the shape; 0: none
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
};

// A named piece of art. Here it is a description of a procedural look: a base
// colour the image colour tints, the look, and the size it was made at.
class Sprite {
public:
    explicit Sprite(std::string name = "Sprite", Color color = Color::white(), ProceduralLook look = {},
                    Vector2 size = {})
        : m_name(std::move(name)), m_color(color), m_look(look), m_size(size) {}

    static std::shared_ptr<Sprite> Create(std::string name, Color color = Color::white(), ProceduralLook look = {},
                                          Vector2 size = {}) {
        return std::make_shared<Sprite>(std::move(name), color, look, size);
    }

    const std::string& name() const { return m_name; }
    Color color() const { return m_color; }
    const ProceduralLook& look() const { return m_look; }
    // The native size in canvas units; 0 when it has none.
    Vector2 size() const { return m_size; }

private:
    std::string m_name;
    Color m_color;
    ProceduralLook m_look;
    Vector2 m_size;
};

}  // namespace engine::UI
