#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/math/Color.h"

namespace engine::UI {

// Base of the drawable UI elements (images, texts): the tint they are drawn with.
class Graphic : public Behaviour {
public:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

private:
    Color m_color = Color::white();
};

}  // namespace engine::UI
