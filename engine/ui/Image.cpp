/*
 * Turns an image's sprite, colours, look and fill settings into at most one draw command.
 * PopulateDrawCommands fits the box to the sprite's aspect if asked, resolves the look and its
 * faded colours, then emits triangles for a radial fill or a rectangle, narrowed for a linear
 * fill. Setters for single parts of the look go through OwnLook, which first copies the look shown
 * so far; from then on the sprite's look no longer applies.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInternal.h"

namespace engine::UI {

namespace {

Color WithAlphaTimes(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Narrows the command's clip to extra; false when nothing is left to draw.
bool ClipTo(render::DrawCommand& cmd, const GraphicDrawContext& context, const Rect& extra) {
    // The command holds a single clip rectangle, so an enclosing clip has to be intersected with,
    // not overwritten.
    Rect r = context.clipped ? detail::Intersect(context.clip, extra) : extra;
    if (r.width <= 0.0f || r.height <= 0.0f) return false;
    cmd.clipX = r.x;
    cmd.clipY = r.y;
    cmd.clipWidth = r.width;
    cmd.clipHeight = r.height;
    return true;
}

}  // namespace

void Image::SetFillAmount(float amount) {
    if (!std::isnan(amount)) m_fillAmount = Mathf::Clamp01(amount);
}

ProceduralLook Image::look() const {
    if (m_ownLook || !m_sprite) return m_look;
    return m_sprite->look();
}

ProceduralLook& Image::OwnLook() {
    if (!m_ownLook) {
        // This must come before the flag is set: afterwards look() returns m_look itself, and the
        // sprite's look would be lost.
        m_look = look();
        m_ownLook = true;
    }
    return m_look;
}

void Image::SetLook(const ProceduralLook& look) {
    m_look = look;
    m_ownLook = true;
}

void Image::SetCornerRadius(float radius) {
    if (std::isfinite(radius)) OwnLook().cornerRadius = std::max(0.0f, radius);
}

void Image::SetGradient(Color bottom) {
    ProceduralLook& l = OwnLook();
    l.gradient = true;
    l.gradientBottom = bottom;
}

void Image::ClearGradient() { OwnLook().gradient = false; }

void Image::SetOutline(float width, Color color) {
    if (!std::isfinite(width)) return;
    ProceduralLook& l = OwnLook();
    l.outlineWidth = std::max(0.0f, width);
    l.outlineColor = color;
}

void Image::SetShadow(float size, Color color) {
    if (!std::isfinite(size)) return;
    ProceduralLook& l = OwnLook();
    l.shadowSize = std::max(0.0f, size);
    l.shadowColor = color;
}

void Image::SetNativeSize() {
    if (!m_sprite || m_sprite->size().x <= 0.0f || m_sprite->size().y <= 0.0f) return;
    Handle<RectTransform> rt = rectTransform();
    if (!rt) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, m_sprite->size().x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, m_sprite->size().y);
}

Vector2 Image::preferredSize() const { return m_sprite ? m_sprite->size() : Vector2{}; }

void Image::PopulateDrawCommands(const GraphicDrawContext& context, std::vector<render::DrawCommand>& out) const {
    Rect box = context.screenRect;
    if (m_preserveAspect && m_sprite && m_sprite->size().x > 0.0f && m_sprite->size().y > 0.0f && box.height > 0.0f) {
        float aspect = m_sprite->size().x / m_sprite->size().y;
        // A 200x100 box with a square sprite (aspect 1) is too wide, so w becomes 100 and x moves
        // right by 50.
        if (box.width / box.height > aspect) {
            float w = box.height * aspect;
            box = {box.x + (box.width - w) * 0.5f, box.y, w, box.height};
        } else {
            float h = box.width / aspect;
            box = {box.x, box.y + (box.height - h) * 0.5f, box.width, h};
        }
    }
    if (box.width <= 0.0f || box.height <= 0.0f) return;

    const ProceduralLook lk = look();
    const bool spriteLook = !m_ownLook && m_sprite;
    const Color base = drawColor();
    const Color fill = context.Fade(MultiplyColor(base, m_sprite ? m_sprite->color() : Color::white()));
    // An own bottom colour is used as given, so the image's rgb is left out and only its alpha and
    // the tint apply; a sprite's bottom is multiplied by the whole base.
    Color bottom = spriteLook ? MultiplyColor(lk.gradientBottom, base)
                              : WithAlphaTimes(MultiplyColor(lk.gradientBottom, tint()), color().a);
    bottom = context.Fade(bottom);
    const Color outline = context.Fade(WithAlphaTimes(MultiplyColor(lk.outlineColor, tint()), color().a));
    // Only the tint's alpha reaches the shadow, so a tint can fade it but not recolour it.
    const Color shadow = context.Fade(WithAlphaTimes(lk.shadowColor, color().a * tint().a));

    const bool hasOutline = lk.outlineWidth > 0.0f && outline.a > 0.0f;
    const bool hasShadow = lk.shadowSize > 0.0f && shadow.a > 0.0f;
    // A transparent fill alone is no reason to stop, as a visible gradient bottom, outline or
    // shadow still needs the command.
    if (fill.a <= 0.0f && !(lk.gradient && bottom.a > 0.0f) && !hasOutline && !hasShadow) return;

    const bool filled = m_type == Type::Filled;
    if (filled && m_fillAmount <= 0.0f) return;

    if (filled && (m_fillMethod == FillMethod::Radial90 || m_fillMethod == FillMethod::Radial180 ||
                   m_fillMethod == FillMethod::Radial360)) {
        // A pie over the ellipse inside the box, starting at the origin's side.
        render::DrawCommand cmd = context.MakeCommand(render::DrawKind::Triangles, box);
        cmd.color = fill;
        Vector2 c = box.center();
        float rx = box.width * 0.5f, ry = box.height * 0.5f;
        static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        // The setter stores any origin, so the clamp keeps the index inside the table.
        float start = kStart[std::clamp(m_fillOrigin, 0, 3)] * Mathf::Deg2Rad;
        // Angles grow counterclockwise with y up, so a clockwise fill sweeps negative: an amount
        // of 0.25 from the bottom (-90 degrees) ends at -180, the left side.
        float sweep = 2.0f * Mathf::PI * m_fillAmount * (m_fillClockwise ? -1.0f : 1.0f);
        // Scaling with the amount keeps each slice at about 7.5 degrees or less: 0.5 gives 24
        // segments, and a tiny amount still gets one.
        int segments = std::max(1, static_cast<int>(std::ceil(48.0f * m_fillAmount)));
        auto at = [&](int i) {
            float a = start + sweep * static_cast<float>(i) / static_cast<float>(segments);
            return render::DrawVertex{c.x + rx * std::cos(a), c.y + ry * std::sin(a), fill};
        };
        for (int i = 0; i < segments; ++i) {
            cmd.vertices.push_back({c.x, c.y, fill});
            cmd.vertices.push_back(at(i));
            cmd.vertices.push_back(at(i + 1));
        }
        out.push_back(std::move(cmd));
        return;
    }

    render::DrawCommand cmd = context.MakeCommand(render::DrawKind::Rect, box);
    cmd.color = fill;
    cmd.gradient = lk.gradient;
    cmd.bottomColor = lk.gradient ? bottom : fill;
    cmd.cornerRadius = context.UnitsToPixels(lk.cornerRadius);
    cmd.outlineWidth = hasOutline ? context.UnitsToPixels(lk.outlineWidth) : 0.0f;
    cmd.outlineColor = outline;
    cmd.shadowSize = hasShadow ? context.UnitsToPixels(lk.shadowSize) : 0.0f;
    cmd.shadowColor = shadow;

    if (filled && m_fillAmount < 1.0f) {
        float a = m_fillAmount;
        if (m_fillMethod == FillMethod::Horizontal && m_fillOrigin != kOriginRight) {
            cmd.fillAmount = a;
        } else if (m_fillMethod == FillMethod::Horizontal) {
            // The command keeps the full box and only its clip shrinks, so the corners and
            // gradient stay laid out over the whole rectangle. With x 0, width 200 and amount
            // 0.25, the clip runs from 150 to 200.
            if (!ClipTo(cmd, context, {box.xMax() - box.width * a, box.y, box.width * a, box.height})) return;
        } else if (m_fillOrigin == kOriginTop) {
            if (!ClipTo(cmd, context, {box.x, box.yMax() - box.height * a, box.width, box.height * a})) return;
        } else {
            if (!ClipTo(cmd, context, {box.x, box.y, box.width, box.height * a})) return;
        }
    }
    out.push_back(std::move(cmd));
}

}  // namespace engine::UI
