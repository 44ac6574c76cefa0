#pragma once

#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/scene/Handle.h"

namespace engine {
class FontBase;
class Font;
class RichFontAsset;
namespace UI {
class Graphic;
class Text;
class RichText;
}  // namespace UI
}  // namespace engine

namespace VLLocalisation::Localisation {

// Lets screens set texts without caring which text component draws them.
// Without a wrapped component the getters answer empty values and the
// setters do nothing.
class TextWrapper : public engine::Behaviour {
public:
    ~TextWrapper() override = default;

    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() const = 0;
    // Kept only when the graphic is of the wrapped kind; otherwise the reference is cleared.
    virtual void SetTextComponent(engine::Handle<engine::UI::Graphic> graphic) = 0;
    virtual engine::Handle<engine::UI::Graphic> GetTextComponent() const = 0;
    virtual void SetColor(engine::Color colour) = 0;
    virtual engine::Color GetColor() const = 0;
    virtual std::shared_ptr<engine::FontBase> GetFont() const = 0;
    // Set when the font is of the component's font kind; otherwise the font is cleared.
    virtual void SetFont(std::shared_ptr<engine::FontBase> font) = 0;

protected:
    TextWrapper() = default;
    TextWrapper(const TextWrapper&) = default;
};

// Over the engine's plain UI text.
class UITextWrapper : public TextWrapper {
public:
    UITextWrapper() = default;
    explicit UITextWrapper(engine::Handle<engine::UI::Text> textComponent);
    UITextWrapper(const UITextWrapper&) = default;

    void SetText(const std::string& text) override;
    std::string GetText() const override;
    void SetTextComponent(engine::Handle<engine::UI::Graphic> graphic) override;
    engine::Handle<engine::UI::Graphic> GetTextComponent() const override;
    void SetColor(engine::Color colour) override;
    engine::Color GetColor() const override;
    std::shared_ptr<engine::FontBase> GetFont() const override;
    void SetFont(std::shared_ptr<engine::FontBase> font) override;

private:
    engine::Handle<engine::UI::Text> m_textComponent;
};

// Over the rich UI text; its font is the rich renderer's font asset.
class RichTextWrapper : public TextWrapper {
public:
    RichTextWrapper() = default;
    explicit RichTextWrapper(engine::Handle<engine::UI::RichText> textComponent);
    RichTextWrapper(const RichTextWrapper&) = default;

    void SetText(const std::string& text) override;
    std::string GetText() const override;
    void SetTextComponent(engine::Handle<engine::UI::Graphic> graphic) override;
    engine::Handle<engine::UI::Graphic> GetTextComponent() const override;
    void SetColor(engine::Color colour) override;
    engine::Color GetColor() const override;
    std::shared_ptr<engine::FontBase> GetFont() const override;
    void SetFont(std::shared_ptr<engine::FontBase> font) override;

private:
    engine::Handle<engine::UI::RichText> m_textComponent;
};

}  // namespace VLLocalisation::Localisation

class TextExtensions {
public:
    TextExtensions() = delete;
    // The text's alpha becomes min(alpha, 1); red, green and blue stay.
    static void SetTextAlpha(engine::UI::Text* text, float alpha);
};
