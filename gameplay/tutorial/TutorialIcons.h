#pragma once

#include <string>

namespace Look {
class ShapeGraphic;
}

// The pictures of the tutorial pop-ups and the booster strip, drawn in code,
// centred on the graphic and about size across: "swipe", "moves", "robot",
// "lock", "ice", "axe", "chainsaw". An unknown name draws a plank.
class TutorialIcons {
public:
    TutorialIcons() = delete;
    static void Draw(Look::ShapeGraphic& shapes, const std::string& icon, float size);
};
