#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/math/Color.h"
#include "engine/render/DisplayList.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Base of every font kind, so a caller can hand any font to a text adapter
// and the adapter keeps it only when it is of its own kind.
class FontBase {
public:
    explicit FontBase(std::string name = "Font") : m_name(std::move(name)) {}
    virtual ~FontBase() = default;
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

// The engine's own font.
class Font : public FontBase {
public:
    using FontBase::FontBase;
};

// A text drawn in world space (not part of the UI).
class TextMesh : public Behaviour {
public:
    TextMesh() = default;
    TextMesh(const TextMesh&) = default;

    const std::string& text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    const std::shared_ptr<Font>& font() const { return m_font; }
    void SetFont(std::shared_ptr<Font> font) { m_font = std::move(font); }

private:
    std::string m_text;
    Color m_color = Color::white();
    std::shared_ptr<Font> m_font;
};

namespace UI {

// Where a text sits in its rectangle.
using TextAnchor = render::TextAlign;

// The type settings of the UI texts. Sizes are in canvas units; the drawn
// size in pixels is the size times the canvas scale.
class TextSettings {
public:
    // Big enough to read on a phone-sized canvas.
    static constexpr int32_t kDefaultFontSize = 32;

    int32_t fontSize() const { return m_fontSize; }
    // Below 1 is taken as 1.
    void SetFontSize(int32_t size) { m_fontSize = size < 1 ? 1 : size; }
    render::FontStyle fontStyle() const { return m_fontStyle; }
    void SetFontStyle(render::FontStyle style) { m_fontStyle = style; }
    bool bold() const { return m_fontStyle == render::FontStyle::Bold; }
    void SetBold(bool bold) { m_fontStyle = bold ? render::FontStyle::Bold : render::FontStyle::Normal; }
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment) { m_alignment = alignment; }
    // Wrap long lines at the rectangle's width (else they run over).
    bool wrap() const { return m_wrap; }
    void SetWrap(bool wrap) { m_wrap = wrap; }

    // Rough size of a text set in these settings, in canvas units; with
    // wrapping and a width, the height counts the wrapped lines.
    Vector2 EstimateSize(const std::string& text, float wrapWidth) const;

protected:
    void AppendText(const std::string& text, Color color, const GraphicDrawContext& context,
                    std::vector<render::DrawCommand>& out) const;

private:
    int32_t m_fontSize = kDefaultFontSize;
    render::FontStyle m_fontStyle = render::FontStyle::Normal;
    TextAnchor m_alignment = TextAnchor::MiddleCenter;
    bool m_wrap = true;
};

// The plain UI text. Not a touch target unless asked (SetRaycastTarget).
class Text : public Graphic, public TextSettings {
public:
    Text() { SetRaycastTarget(false); }
    explicit Text(std::string text) : m_text(std::move(text)) { SetRaycastTarget(false); }
    Text(const Text&) = default;

    const std::string& text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    const std::shared_ptr<Font>& font() const { return m_font; }
    void SetFont(std::shared_ptr<Font> font) { m_font = std::move(font); }

    void PopulateDrawCommands(const GraphicDrawContext& context, std::vector<render::DrawCommand>& out) const override;
    Vector2 preferredSize() const override;

private:
    std::string m_text;
    std::shared_ptr<Font> m_font;
};

}  // namespace UI
}  // namespace engine
