#pragma once

#include <vector>

#include "engine/ui/Graphic.h"

namespace ZUDiru::UI {

// A touch target that draws nothing (invisible buttons, blockers).
class NonDrawingGraphic : public engine::UI::Graphic {
public:
    NonDrawingGraphic() = default;
    NonDrawingGraphic(const NonDrawingGraphic&) = default;

    void PopulateDrawCommands(const engine::UI::GraphicDrawContext&,
                              std::vector<engine::render::DrawCommand>&) const override {}
};

}  // namespace ZUDiru::UI
