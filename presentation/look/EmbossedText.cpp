#include "presentation/look/EmbossedText.h"

namespace Look {

void EmbossedText::PopulateDrawCommands(const engine::UI::GraphicDrawContext& context,
                                        std::vector<engine::render::DrawCommand>& out) const {
    const size_t first = out.size();
    Text::PopulateDrawCommands(context, out);
    const size_t count = out.size() - first;
    if (count == 0 || m_shade.a <= 0.0f) return;
    // The shade goes first so the text draws over it.
    std::vector<engine::render::DrawCommand> shaded(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    out.resize(first);
    for (engine::render::DrawCommand cmd : shaded) {
        cmd.y -= cmd.fontSize * m_depth;
        cmd.color = context.Fade({m_shade.r, m_shade.g, m_shade.b, m_shade.a * drawColor().a});
        out.push_back(std::move(cmd));
    }
    out.insert(out.end(), shaded.begin(), shaded.end());
}

}  // namespace Look
