#include "app/window/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/pipeline/BuiltinShaders.h"

namespace app {

namespace {

using engine::render::DrawCommand;
using engine::render::DrawKind;
using engine::render::DrawVertex;
using engine::render::TextAlign;

// Shadows sit a little below their shape, as if lit from above.
constexpr float kShadowDrop = 0.35f;
constexpr float kDefaultFontSize = 24.0f;

MeshColor ToMesh(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

Uint8 ToByte(float v) {
    if (!(v >= 0.0f)) return 0;
    return static_cast<Uint8>(std::min(v, 1.0f) * 255.0f + 0.5f);
}

bool Finite(float v) { return std::isfinite(v); }

// A point's own colour, or the command's when the point left it unset.
const engine::Color& PointColor(const DrawVertex& v, const DrawCommand& command) {
    const engine::Color& c = v.color;
    bool unset = c.r == 0.0f && c.g == 0.0f && c.b == 0.0f && c.a == 0.0f;
    return unset ? command.color : c;
}

}  // namespace

// List-to-target mapping for one frame.
struct Painter::Frame {
    float listHeight = 0.0f;
    float sx = 1.0f;
    float sy = 1.0f;
    float scale = 1.0f;  // for lengths that do not have an axis (radii, widths, font sizes)

    float X(float x) const { return x * sx; }
    float Y(float y) const { return (listHeight - y) * sy; }
    PixelBox Box(float x, float y, float w, float h) const { return {X(x), Y(y + h), w * sx, h * sy}; }
};

Painter::Painter(SDL_Renderer* renderer) : Painter(renderer, LocateFonts()) {}

Painter::Painter(SDL_Renderer* renderer, FontFiles fonts) : m_renderer(renderer), m_text(renderer, std::move(fonts)) {}

Painter::~Painter() {
    for (SDL_Texture*& layer : m_layers)
        if (layer) SDL_DestroyTexture(layer);
}

bool Painter::EnsureLayers(int width, int height) {
    if (m_layers[0] && m_layers[1] && m_layerWidth == width && m_layerHeight == height) return true;
    for (SDL_Texture*& layer : m_layers) {
        if (layer) SDL_DestroyTexture(layer);
        layer = nullptr;
    }
    if (!SDL_RenderTargetSupported(m_renderer)) return false;
    for (SDL_Texture*& layer : m_layers) {
        layer = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!layer) return false;
        SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);
    }
    m_layerWidth = width;
    m_layerHeight = height;
    return true;
}

void Painter::Paint(const engine::render::DisplayList& list) {
    if (!m_renderer) return;
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0 || width <= 0 || height <= 0) return;

    Frame frame;
    float listWidth = list.screenWidth > 0 ? static_cast<float>(list.screenWidth) : static_cast<float>(width);
    frame.listHeight = list.screenHeight > 0 ? static_cast<float>(list.screenHeight) : static_cast<float>(height);
    frame.sx = static_cast<float>(width) / listWidth;
    frame.sy = static_cast<float>(height) / frame.listHeight;
    frame.scale = std::min(frame.sx, frame.sy);

    auto drawable = [](const DrawCommand& c) {
        return Finite(c.x) && Finite(c.y) && Finite(c.width) && Finite(c.height);
    };
    // A frame with overlays is drawn into an offscreen image up to each
    // overlay, which then draws that image onto the next one (the last onto
    // the window).
    size_t overlays = 0;
    for (const DrawCommand& command : list.commands)
        if (command.kind == DrawKind::Overlay && drawable(command)) ++overlays;
    int layer = -1;
    if (overlays > 0 && EnsureLayers(width, height)) layer = 0;
    SDL_SetRenderTarget(m_renderer, layer >= 0 ? m_layers[layer] : nullptr);

    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_clipping = false;
    const engine::Color& clear = list.clearColor;
    SDL_SetRenderDrawColor(m_renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
    SDL_RenderClear(m_renderer);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);

    for (const DrawCommand& command : list.commands) {
        if (!drawable(command)) continue;
        if (command.kind == DrawKind::Overlay) {
            if (layer < 0) continue;
            --overlays;
            int next = overlays > 0 ? 1 - layer : -1;
            SDL_SetRenderTarget(m_renderer, next >= 0 ? m_layers[next] : nullptr);
            SDL_RenderSetClipRect(m_renderer, nullptr);
            m_clipping = false;
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
            DrawOverlay(command, frame, m_layers[layer]);
            layer = next;
            continue;
        }
        if (!ApplyClip(command, frame)) continue;
        switch (command.kind) {
            case DrawKind::Rect: DrawRect(command, frame); break;
            case DrawKind::Text: DrawText(command, frame); break;
            case DrawKind::Triangles: DrawTriangles(command, frame); break;
            case DrawKind::Line: DrawLine(command, frame); break;
            case DrawKind::Overlay: break;
        }
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_clipping = false;
    if (layer >= 0) {
        SDL_SetRenderTarget(m_renderer, nullptr);
        SDL_RenderCopy(m_renderer, m_layers[layer], nullptr, nullptr);
    }
}

bool Painter::ApplyClip(const DrawCommand& command, const Frame& frame) {
    if (!(command.clipWidth > 0.0f)) {
        if (m_clipping) SDL_RenderSetClipRect(m_renderer, nullptr);
        m_clipping = false;
        return true;
    }
    if (!Finite(command.clipX) || !Finite(command.clipY) || !Finite(command.clipHeight)) return false;
    auto round = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -1.0e8f, 1.0e8f))); };
    int left = round(frame.X(command.clipX));
    int right = round(frame.X(command.clipX + command.clipWidth));
    int top = round(frame.Y(command.clipY + command.clipHeight));
    int bottom = round(frame.Y(command.clipY));
    if (right <= left || bottom <= top) return false;
    SDL_Rect rect{left, top, right - left, bottom - top};
    if (!m_clipping || !SDL_RectEquals(&rect, &m_clip)) SDL_RenderSetClipRect(m_renderer, &rect);
    m_clipping = true;
    m_clip = rect;
    return true;
}

void Painter::Submit() {
    if (m_mesh.Empty()) return;
    const auto& vertices = m_mesh.vertices();
    const auto& indices = m_mesh.indices();
    SDL_RenderGeometry(m_renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    m_mesh.Clear();
}

void Painter::DrawRect(const DrawCommand& command, const Frame& frame) {
    if (command.width <= 0.0f || command.height <= 0.0f) return;
    float fill = Finite(command.fillAmount) ? std::clamp(command.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (fill <= 0.0f) return;
    PixelBox box = frame.Box(command.x, command.y, command.width, command.height);
    float radius = Finite(command.cornerRadius) ? std::max(command.cornerRadius, 0.0f) * frame.scale : 0.0f;

    m_mesh.Clear();
    if (command.shadowSize > 0.0f && Finite(command.shadowSize) && command.shadowColor.a > 0.0f) {
        float blur = command.shadowSize * frame.scale;
        PixelBox shadow = box;
        shadow.top += blur * kShadowDrop;
        m_mesh.AddSoftShadow(shadow, radius, blur, ToMesh(command.shadowColor));
    }
    MeshColor top = ToMesh(command.color);
    MeshColor bottom = command.gradient ? ToMesh(command.bottomColor) : top;
    m_mesh.AddRoundedBox(box, radius, top, bottom);
    if (command.outlineWidth > 0.0f && Finite(command.outlineWidth))
        m_mesh.AddRoundedOutline(box, radius, command.outlineWidth * frame.scale, ToMesh(command.outlineColor));
    if (fill < 1.0f) m_mesh.ClipRight(box.left + box.width * fill);
    Submit();
}

void Painter::DrawTriangles(const DrawCommand& command, const Frame& frame) {
    m_mesh.Clear();
    m_corners.clear();
    const auto& points = command.vertices;
    for (size_t i = 0; i + 2 < points.size(); i += 3) {
        SDL_Vertex corners[3];
        bool finite = true;
        for (size_t k = 0; k < 3; ++k) {
            const DrawVertex& p = points[i + k];
            finite = finite && Finite(p.x) && Finite(p.y);
            const engine::Color& c = PointColor(p, command);
            corners[k].position = {frame.X(p.x), frame.Y(p.y)};
            corners[k].color = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
            corners[k].tex_coord = {0.0f, 0.0f};
        }
        if (finite) m_corners.insert(m_corners.end(), corners, corners + 3);
    }
    m_mesh.AddFeatheredTriangles(m_corners);
    Submit();
}

void Painter::DrawLine(const DrawCommand& command, const Frame& frame) {
    const auto& points = command.vertices;
    if (points.size() < 2) return;
    float thickness = Finite(command.thickness) && command.thickness > 0.0f ? command.thickness : 1.0f;
    thickness *= frame.scale;
    m_mesh.Clear();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const DrawVertex& a = points[i];
        const DrawVertex& b = points[i + 1];
        if (!Finite(a.x) || !Finite(a.y) || !Finite(b.x) || !Finite(b.y)) continue;
        m_mesh.AddSegment(frame.X(a.x), frame.Y(a.y), frame.X(b.x), frame.Y(b.y), thickness,
                          ToMesh(PointColor(a, command)), ToMesh(PointColor(b, command)));
        // Round joins fill the wedge between segments.
        if (i > 0 && thickness > 1.5f)
            m_mesh.AddDisc(frame.X(a.x), frame.Y(a.y), thickness * 0.5f, ToMesh(PointColor(a, command)));
    }
    Submit();
}

namespace {

// The ripple's bend at a point of the overlay's area (u, v from its
// bottom-left corner, 0..1): where to read the image from instead, in area
// units, and how much light the ring's crest adds there. The ring is a soft
// glass lens: its inner half draws the image in, its outer half pushes it
// out; it breathes with time and its arc turns slowly around the centre.
struct Bend {
    float du = 0.0f;
    float dv = 0.0f;
    float light = 0.0f;
};

Bend RippleAt(const engine::Material& m, float time, float u, float v) {
    // How fast the arc turns around the centre, in turns per second at speed 1.
    constexpr float kTurnsPerSecond = 0.04f;
    constexpr float kPi = 3.14159265f;
    Bend out;
    engine::Vector4 aspect = m.HasVector("_AspectRatio") ? m.GetVector("_AspectRatio") : engine::Vector4{1, 1, 0, 0};
    float ax = aspect.x > 0.0f ? aspect.x : 1.0f, ay = aspect.y > 0.0f ? aspect.y : 1.0f;
    float px = (u - 0.5f) * ax, py = (v - 0.5f) * ay;
    float r = std::sqrt(px * px + py * py);
    float size = std::max(m.GetFloat("_Size"), 1e-4f);
    float band = (r - m.GetFloat("_Progress")) / size;
    if (r < 1e-5f || !(std::fabs(band) < 1.0f)) return out;
    float arcWidth = m.GetFloat("_ArcWidth");
    if (!(arcWidth > 0.0f)) return out;
    float speed = m.GetFloat("_Speed");
    float weight = 1.0f;
    if (arcWidth < 1.0f) {
        float turn = std::atan2(py, px) / (2.0f * kPi) - m.GetFloat("_ArcStart") - time * speed * kTurnsPerSecond;
        turn -= std::floor(turn);
        if (turn >= arcWidth) return out;
        float t = std::sin(kPi * turn / arcWidth);  // soft ends
        weight = t * t;
    }
    float envelope = (1.0f - band * band);
    envelope *= envelope;
    float breath = 0.75f + 0.25f * std::sin(time * speed * 2.0f);
    float push = m.GetFloat("_Magnification") * std::sin(band * kPi) * envelope * weight * breath;
    out.du = -px / r * push / ax;
    out.dv = -py / r * push / ay;
    float crest = std::max(0.0f, 1.0f - std::fabs(band + 0.35f) * 2.5f);
    out.light = 0.22f * crest * crest * weight * breath;
    return out;
}

}  // namespace

void Painter::DrawOverlay(const DrawCommand& command, const Frame& frame, SDL_Texture* source) {
    using namespace engine::render;
    const engine::Material* material = command.material.get();
    if (!material || material->shader() != shaders::kRippleOverlay) {
        // An effect we do not know leaves the image as it was.
        SDL_RenderCopy(m_renderer, source, nullptr, nullptr);
        return;
    }
    float width = static_cast<float>(m_layerWidth), height = static_cast<float>(m_layerHeight);
    PixelBox area = frame.Box(command.x, command.y, command.width, command.height);
    if (area.width <= 0.0f || area.height <= 0.0f) {
        SDL_RenderCopy(m_renderer, source, nullptr, nullptr);
        return;
    }
    // A grid fine enough for the ring's bend; the bend moves the texture
    // coordinates of its corners, and the crest's light goes on top.
    constexpr float kCell = 10.0f;
    int columns = std::clamp(static_cast<int>(std::ceil(width / kCell)), 1, 256);
    int rows = std::clamp(static_cast<int>(std::ceil(height / kCell)), 1, 256);
    m_grid.clear();
    m_gridIndices.clear();
    m_glow.clear();
    m_glowIndices.clear();
    m_grid.reserve(static_cast<size_t>((columns + 1) * (rows + 1)));
    m_glow.reserve(m_grid.capacity());
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            float x = width * static_cast<float>(i) / static_cast<float>(columns);
            float y = height * static_cast<float>(j) / static_cast<float>(rows);
            float tx = x / width, ty = y / height;
            Uint8 light = 0;
            float u = (x - area.left) / area.width, v = 1.0f - (y - area.top) / area.height;
            if (u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f) {
                Bend b = RippleAt(*material, command.time, u, v);
                tx += b.du * area.width / width;
                ty -= b.dv * area.height / height;
                light = ToByte(b.light);
            }
            SDL_Vertex vertex;
            vertex.position = {x, y};
            vertex.color = {255, 255, 255, 255};
            vertex.tex_coord = {std::clamp(tx, 0.0f, 1.0f), std::clamp(ty, 0.0f, 1.0f)};
            m_grid.push_back(vertex);
            vertex.color = {light, light, light, 255};
            vertex.tex_coord = {0.0f, 0.0f};
            m_glow.push_back(vertex);
        }
    }
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            int a = j * (columns + 1) + i, b = a + 1, c = a + columns + 1, d = c + 1;
            m_gridIndices.insert(m_gridIndices.end(), {a, b, d, a, d, c});
            auto lit = [&](int k) { return m_glow[static_cast<size_t>(k)].color.r > 0; };
            if (lit(a) || lit(b) || lit(c) || lit(d)) m_glowIndices.insert(m_glowIndices.end(), {a, b, d, a, d, c});
        }
    }
    SDL_RenderGeometry(m_renderer, source, m_grid.data(), static_cast<int>(m_grid.size()), m_gridIndices.data(),
                       static_cast<int>(m_gridIndices.size()));
    if (!m_glowIndices.empty()) {
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_ADD);
        SDL_RenderGeometry(m_renderer, nullptr, m_glow.data(), static_cast<int>(m_glow.size()), m_glowIndices.data(),
                           static_cast<int>(m_glowIndices.size()));
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    }
}

void Painter::DrawText(const DrawCommand& command, const Frame& frame) {
    if (command.text.empty() || command.color.a <= 0.0f || !m_text.HasFont()) return;
    float size = command.fontSize > 0.0f && Finite(command.fontSize) ? command.fontSize : kDefaultFontSize;
    int pixelSize = static_cast<int>(std::lround(std::min(size * frame.scale, 1000.0f)));
    PixelBox box = frame.Box(command.x, command.y, command.width, command.height);

    int column = static_cast<int>(command.align) % 3;  // left, centre, right
    int row = static_cast<int>(command.align) / 3;     // upper, middle, lower
    auto lineAlign = column == 0 ? TextCache::LineAlign::Left
                     : column == 1 ? TextCache::LineAlign::Center
                                   : TextCache::LineAlign::Right;
    int wrapWidth = command.wrap ? std::max(1, static_cast<int>(std::floor(box.width))) : 0;
    const TextCache::Run& run = m_text.Get(command.text, pixelSize, command.fontStyle, wrapWidth, lineAlign);
    if (!run.texture) return;

    float w = static_cast<float>(run.width), h = static_cast<float>(run.height);
    float left = column == 0 ? box.left : column == 1 ? box.left + (box.width - w) * 0.5f : box.right() - w;
    float top = row == 0 ? box.top : row == 1 ? box.top + (box.height - h) * 0.5f : box.bottom() - h;
    // Whole pixels keep the glyphs as crisp as they were rendered.
    SDL_Rect target{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), run.width, run.height};
    const engine::Color& c = command.color;
    SDL_SetTextureColorMod(run.texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(run.texture, ToByte(c.a));
    SDL_RenderCopy(m_renderer, run.texture, nullptr, &target);
}

}  // namespace app
