#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/scene/Behaviour.h"
#include "engine/math/Color.h"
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

// The plain UI text.
class Text : public Graphic {
public:
    Text() = default;
    explicit Text(std::string text) : m_text(std::move(text)) {}
    Text(const Text&) = default;

    const std::string& text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    const std::shared_ptr<Font>& font() const { return m_font; }
    void SetFont(std::shared_ptr<Font> font) { m_font = std::move(font); }

private:
    std::string m_text;
    std::shared_ptr<Font> m_font;
};

}  // namespace UI
}  // namespace engine
