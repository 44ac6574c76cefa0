#pragma once

#include <string>

#include "presentation/look/ShapeGraphic.h"

// The drawn picture of a booster ("axe", "chainsaw") in a square of the
// given size, centred in the graphic's rectangle.
class BoosterIcon : public Look::ShapeGraphic {
public:
    BoosterIcon() = default;
    BoosterIcon(const BoosterIcon&) = default;

    void SetIcon(const std::string& name, float size = 0.0f);
    const std::string& IconName() const { return m_name; }

    static void DrawAxe(Look::ShapeGraphic& shapes, float size);
    static void DrawChainsaw(Look::ShapeGraphic& shapes, float size);

private:
    std::string m_name;
    float m_size = 160.0f;
};
