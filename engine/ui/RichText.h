#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/scene/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIText.h"

namespace engine {

// The font asset of the rich-text renderer (distance-field glyphs).
class RichFontAsset : public FontBase {
public:
    using FontBase::FontBase;
};

// Rich text in world space.
class RichTextMesh : public Behaviour {
public:
    RichTextMesh() = default;
    RichTextMesh(const RichTextMesh&) = default;

    const std::string& text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    const std::shared_ptr<RichFontAsset>& font() const { return m_font; }
    void SetFont(std::shared_ptr<RichFontAsset> font) { m_font = std::move(font); }

private:
    std::string m_text;
    Color m_color = Color::white();
    std::shared_ptr<RichFontAsset> m_font;
};

namespace UI {

// The text without its markup tags (<b>, </color>, <size=40> and the like).
std::string StripRichTextTags(const std::string& text);

// Rich text in the UI (markup, distance-field fonts). Drawn as plain text in
// the graphic's colour; the tags are dropped. Not a touch target unless asked.
class RichText : public Graphic, public TextSettings {
public:
    RichText() { SetRaycastTarget(false); }
    RichText(const RichText&) = default;

    const std::string& text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    const std::shared_ptr<RichFontAsset>& font() const { return m_font; }
    void SetFont(std::shared_ptr<RichFontAsset> font) { m_font = std::move(font); }

    void PopulateDrawCommands(const GraphicDrawContext& context, std::vector<render::DrawCommand>& out) const override;
    Vector2 preferredSize() const override;

private:
    std::string m_text;
    std::shared_ptr<RichFontAsset> m_font;
};

}  // namespace UI
}  // namespace engine
