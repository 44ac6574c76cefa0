/*
 * Paints a text twice: the base class appends its commands, then these are taken out and put back
 * behind lowered, recoloured copies of themselves. Commands already in the list from before the
 * call keep their place.
 */
#include "presentation/look/EmbossedText.h"

#include <iterator>
#include <vector>

namespace Look {

void EmbossedText::PopulateDrawCommands(const engine::UI::GraphicDrawContext& context,
                                        std::vector<engine::render::DrawCommand>& out) const {
    const size_t first = out.size();
    Text::PopulateDrawCommands(context, out);
    const size_t count = out.size() - first;
    if (count == 0 || m_shade.a <= 0.0f) return;
    // The shade goes first so the text draws over it.
    thread_local std::vector<engine::render::DrawCommand> texts;
    texts.assign(std::make_move_iterator(out.begin() + static_cast<std::ptrdiff_t>(first)),
                 std::make_move_iterator(out.end()));
    out.resize(first);
    // The text's own alpha is multiplied in so the shade fades with it: 0.8 under a
    // half-transparent text gives 0.4.
    const engine::Color shade = context.Fade({m_shade.r, m_shade.g, m_shade.b, m_shade.a * drawColor().a});
    for (const engine::render::DrawCommand& text : texts) {
        engine::render::DrawCommand& cmd = out.emplace_back(text);
        cmd.y -= cmd.fontSize * m_depth;
        cmd.color = shade;
    }
    for (engine::render::DrawCommand& text : texts) out.push_back(std::move(text));
    texts.clear();
}

}  // namespace Look
