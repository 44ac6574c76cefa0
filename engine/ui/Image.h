#pragma once

#include <cstdint>
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::UI {

// A filled shape: a plain colour or a sprite, with the procedural look
// (rounded corners, vertical gradient, outline, soft shadow) the window draws.
//
// Look: the image's own look once any look setter has been called, else the
// sprite's, else a plain rectangle. Colours: the fill (gradient top) is
// color x tint x the sprite's colour; the gradient bottom, outline and shadow
// take the image's alpha (and the sprite look's bottom is tinted like the
// fill). Everything is faded by the enclosing canvas groups.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Origins of a fill: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // radial fills 0 bottom, 1 right, 2 top, 3 left.
    static constexpr int32_t kOriginLeft = 0;
    static constexpr int32_t kOriginRight = 1;
    static constexpr int32_t kOriginBottom = 0;
    static constexpr int32_t kOriginTop = 1;

    Image() = default;
    explicit Image(Color color) { SetColor(color); }
    Image(const Image&) = default;

    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }

    Type type() const { return m_type; }
    void SetType(Type type) { m_type = type; }
    FillMethod fillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    // 0..1; a value that is not a number is ignored.
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    int32_t fillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int32_t origin) { m_fillOrigin = origin; }
    bool fillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool value) { m_fillClockwise = value; }
    // With a sprite that has a size: draw at the sprite's aspect, centred in the rectangle.
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool value) { m_preserveAspect = value; }
    // Sizes the rectangle to the sprite's size (nothing without one).
    void SetNativeSize();

    // The look drawn (own, sprite's or plain).
    ProceduralLook look() const;
    void SetLook(const ProceduralLook& look);
    float cornerRadius() const { return look().cornerRadius; }
    void SetCornerRadius(float radius);
    // Fill runs from color() at the top to bottom at the bottom.
    void SetGradient(Color bottom);
    void ClearGradient();
    void SetOutline(float width, Color color);
    void SetShadow(float size, Color color = {0.0f, 0.0f, 0.0f, 0.35f});

    void PopulateDrawCommands(const GraphicDrawContext& context, std::vector<render::DrawCommand>& out) const override;
    Vector2 preferredSize() const override;

private:
    ProceduralLook& OwnLook();

    std::shared_ptr<Sprite> m_sprite;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    float m_fillAmount = 1.0f;
    int32_t m_fillOrigin = 0;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;
    bool m_ownLook = false;
    ProceduralLook m_look;
};

}  // namespace engine::UI
