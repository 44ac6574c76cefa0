/*
 * Estimates the size of plain and rich text and turns it into draw commands, both through the
 * shared TextSettings. Rich text drops its tags before measuring and before drawing, so both work
 * on the same string. Estimates are in canvas units, while the drawn font size is scaled to screen
 * pixels.
 */
#include "engine/ui/UIText.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace engine::UI {

namespace {

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx), so a two-byte letter
// counts once.
size_t CodePoints(const std::string& s, size_t begin, size_t end) {
    size_t n = 0;
    for (size_t i = begin; i < end; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}

// Without a rectangle the result is 0, which EstimateSize takes as no wrapping.
float WrapWidthOf(const Graphic& g) {
    Handle<RectTransform> rt = g.rectTransform();
    return rt ? rt->rect().width : 0.0f;
}

// The cast matters: std::isalnum is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
bool IsTagChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '=' || c == '#' || c == '"' || c == '.' ||
           c == '-' || c == '%' || c == ' ' || c == '_';
}

}  // namespace

Vector2 TextSettings::EstimateSize(const std::string& text, float wrapWidth) const {
    if (text.empty()) return {};
    // Average advance and line height of the window's font, as fractions of the size.
    const float size = static_cast<float>(m_fontSize);
    const float advance = size * (bold() ? 0.58f : 0.52f);
    const float lineHeight = size * 1.25f;
    float widest = 0.0f;
    float lines = 0.0f;
    size_t begin = 0;
    // The test includes the end of the text so that a trailing newline adds an empty line: "a\n"
    // counts as two.
    while (begin <= text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        float width = static_cast<float>(CodePoints(text, begin, end)) * advance;
        widest = std::max(widest, width);
        // At size 20, not bold, 30 characters are 312 wide; a wrap width of 200 makes that
        // ceil(1.56) = 2 lines, 50 high. The reported width stays 312.
        lines += (m_wrap && wrapWidth > 0.0f && width > wrapWidth) ? std::ceil(width / wrapWidth) : 1.0f;
        begin = end + 1;
    }
    return {widest, lines * lineHeight};
}

void TextSettings::AppendText(const std::string& text, Color color, const GraphicDrawContext& context,
                              std::vector<render::DrawCommand>& out) const {
    Color c = context.Fade(color);
    if (text.empty() || c.a <= 0.0f) return;
    const Rect& box = context.screenRect;
    if (box.width <= 0.0f || box.height <= 0.0f) return;
    render::DrawCommand cmd = context.MakeCommand(render::DrawKind::Text, box);
    cmd.color = c;
    cmd.bottomColor = c;
    cmd.text = text;
    // Only the vertical scale counts, and its sign is dropped: size 20 at scale -2 gives 40.
    cmd.fontSize = static_cast<float>(m_fontSize) * std::fabs(context.pixelScale.y);
    cmd.fontStyle = m_fontStyle;
    cmd.align = m_alignment;
    cmd.wrap = m_wrap;
    out.push_back(std::move(cmd));
}

void Text::PopulateDrawCommands(const GraphicDrawContext& context, std::vector<render::DrawCommand>& out) const {
    AppendText(m_text, drawColor(), context, out);
}

Vector2 Text::preferredSize() const { return EstimateSize(m_text, WrapWidthOf(*this)); }

std::string StripRichTextTags(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            bool tag = close != std::string::npos && close > i + 1;
            // Stops at the first character that cannot be in a tag. In "<<b>" the first bracket
            // fails on the second and is kept, then "<b>" is dropped.
            for (size_t k = i + 1; tag && k < close; ++k) tag = IsTagChar(text[k]);
            // A tag starts with a letter or a closing slash; "a < b > c" stays as written.
            if (tag && (std::isalpha(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '/')) {
                i = close + 1;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

void RichText::PopulateDrawCommands(const GraphicDrawContext& context, std::vector<render::DrawCommand>& out) const {
    AppendText(StripRichTextTags(m_text), drawColor(), context, out);
}

Vector2 RichText::preferredSize() const { return EstimateSize(StripRichTextTags(m_text), WrapWidthOf(*this)); }

}  // namespace engine::UI
