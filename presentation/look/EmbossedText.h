#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/ui/UIText.h"

namespace Look {

// A UI text with a darker copy of itself just below it, so light titles and
// button labels read on any background. It is a plain UI text to everything
// that sets texts (lookups, wrappers).
class EmbossedText : public engine::UI::Text {
public:
    EmbossedText() = default;
    explicit EmbossedText(std::string text) : Text(std::move(text)) {}
    EmbossedText(const EmbossedText&) = default;

    engine::Color shadeColor() const { return m_shade; }
    void SetShadeColor(engine::Color shade) { m_shade = shade; }
    // How far below, as a fraction of the font size.
    void SetShadeDepth(float fraction) { m_depth = fraction; }

    void PopulateDrawCommands(const engine::UI::GraphicDrawContext& context,
                              std::vector<engine::render::DrawCommand>& out) const override;

private:
    engine::Color m_shade{0.25f, 0.12f, 0.04f, 0.8f};
    float m_depth = 0.08f;
};

}  // namespace Look
