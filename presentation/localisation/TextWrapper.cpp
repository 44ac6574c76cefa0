/*
 * Adapts two kinds of engine text component to the common TextWrapper interface, and sets a text's
 * alpha. Both wrappers work alike: each holds a typed handle, tests it before use and passes the
 * call on. Graphics and fonts arrive as base types and are narrowed to the wrapper's own kind, so
 * the two classes differ mainly in those casts.
 */
#include "presentation/localisation/TextWrapper.h"

#include <algorithm>
#include <utility>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIText.h"

namespace VLLocalisation::Localisation {

UITextWrapper::UITextWrapper(engine::Handle<engine::UI::Text> textComponent)
    : m_textComponent(std::move(textComponent)) {}

void UITextWrapper::SetText(const std::string& text) {
    if (m_textComponent) m_textComponent->SetText(text);
}
std::string UITextWrapper::GetText() const { return m_textComponent ? m_textComponent->text() : std::string(); }
// Replaces the held component even when the cast yields nothing, so passing a graphic of another
// kind detaches the wrapper; later setters then have no effect.
void UITextWrapper::SetTextComponent(engine::Handle<engine::UI::Graphic> graphic) {
    m_textComponent = graphic.As<engine::UI::Text>();
}
// The typed handle converts to the base kind, so callers can pass it on without knowing which
// wrapper they hold.
engine::Handle<engine::UI::Graphic> UITextWrapper::GetTextComponent() const { return m_textComponent; }
void UITextWrapper::SetColor(engine::Color colour) {
    if (m_textComponent) m_textComponent->SetColor(colour);
}
engine::Color UITextWrapper::GetColor() const { return m_textComponent ? m_textComponent->color() : engine::Color(); }
std::shared_ptr<engine::FontBase> UITextWrapper::GetFont() const {
    return m_textComponent ? m_textComponent->font() : nullptr;
}
void UITextWrapper::SetFont(std::shared_ptr<engine::FontBase> font) {
    // The cast gives null for a font of another kind as well as for a null font, and that null is
    // passed on to the component.
    if (m_textComponent) m_textComponent->SetFont(std::dynamic_pointer_cast<engine::Font>(std::move(font)));
}

RichTextWrapper::RichTextWrapper(engine::Handle<engine::UI::RichText> textComponent)
    : m_textComponent(std::move(textComponent)) {}

void RichTextWrapper::SetText(const std::string& text) {
    if (m_textComponent) m_textComponent->SetText(text);
}
std::string RichTextWrapper::GetText() const { return m_textComponent ? m_textComponent->text() : std::string(); }
// Accepts RichText alone; a plain Text graphic leaves this wrapper empty, just as a RichText does
// to UITextWrapper.
void RichTextWrapper::SetTextComponent(engine::Handle<engine::UI::Graphic> graphic) {
    m_textComponent = graphic.As<engine::UI::RichText>();
}
engine::Handle<engine::UI::Graphic> RichTextWrapper::GetTextComponent() const { return m_textComponent; }
void RichTextWrapper::SetColor(engine::Color colour) {
    if (m_textComponent) m_textComponent->SetColor(colour);
}
engine::Color RichTextWrapper::GetColor() const {
    return m_textComponent ? m_textComponent->color() : engine::Color();
}
std::shared_ptr<engine::FontBase> RichTextWrapper::GetFont() const {
    return m_textComponent ? m_textComponent->font() : nullptr;
}
void RichTextWrapper::SetFont(std::shared_ptr<engine::FontBase> font) {
    if (m_textComponent)
        m_textComponent->SetFont(std::dynamic_pointer_cast<engine::RichFontAsset>(std::move(font)));
}

}  // namespace VLLocalisation::Localisation

void TextExtensions::SetTextAlpha(engine::UI::Text* text, float alpha) {
    if (!text) return;
    // The present colour is read first because SetColor takes the whole colour; building a new one
    // would lose red, green and blue. An alpha of 1.5 is stored as 1, while 0.4 stays.
    engine::Color colour = text->color();
    colour.a = std::min(alpha, 1.0f);
    text->SetColor(colour);
}
