/*
 * Stores outlines and turns them into triangle draw commands. The adding methods fill m_shapes and
 * raise a revision number; PopulateDrawCommands calls Build again when that number, the tint or
 * the drawing context differs from the last build, and then hands out copies of the stored
 * commands. The static functions make counter-clockwise point lists that callers pass to AddShape.
 */
#include "presentation/look/ShapeGraphic.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Look {

using engine::Color;
using engine::Vector2;

namespace {

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Vector2 Rotate(Vector2 p, float c, float s) { return {p.x * c - p.y * s, p.x * s + p.y * c}; }

}  // namespace

void ShapeGraphic::AddShape(std::vector<Vector2> points, Color top, Color bottom) {
    // Fewer than three points enclose nothing, and Build reads the first point without asking
    // whether there is one.
    if (points.size() < 3) return;
    m_shapes.push_back({std::move(points), top, bottom});
    ++m_revision;
}

void ShapeGraphic::AddArc(Vector2 centre, float radius, float thickness, float startDegrees, float endDegrees,
                          Color colour, int segments) {
    segments = std::max(2, segments);
    Shape band;
    band.top = colour;
    band.bottom = colour;
    band.band = true;
    // The radius is the middle of the band: radius 20 and thickness 6 give edges at 23 and 17.
    const float outer = radius + thickness * 0.5f, inner = radius - thickness * 0.5f;
    for (int i = 0; i <= segments; ++i) {
        float t = (startDegrees + (endDegrees - startDegrees) * static_cast<float>(i) / static_cast<float>(segments)) *
                  engine::Mathf::Deg2Rad;
        band.points.push_back({centre.x + outer * std::cos(t), centre.y + outer * std::sin(t)});
        band.points.push_back({centre.x + inner * std::cos(t), centre.y + inner * std::sin(t)});
    }
    m_shapes.push_back(std::move(band));
    ++m_revision;
    // Round ends.
    for (float end : {startDegrees, endDegrees}) {
        float t = end * engine::Mathf::Deg2Rad;
        // Each end gets a full disc as wide as the band, stored as a shape of its own, so one arc
        // adds three shapes.
        AddShape(Circle({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)}, thickness * 0.5f, 16),
                 colour);
    }
}

namespace {

// Compares bits, not values: a NaN equals itself and so does not force a rebuild every frame,
// while 0 and -0 differ, which costs one rebuild at most per change.
bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }
bool Same(const engine::Rect& a, const engine::Rect& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.width, b.width) && Same(a.height, b.height);
}
bool Same(Vector2 a, Vector2 b) { return Same(a.x, b.x) && Same(a.y, b.y); }
bool Same(Color a, Color b) { return Same(a.r, b.r) && Same(a.g, b.g) && Same(a.b, b.b) && Same(a.a, b.a); }
// The clip rectangle counts only when clipping is on. A context field that changes the drawing
// must be compared here, or stale commands are given out.
bool Same(const engine::UI::GraphicDrawContext& a, const engine::UI::GraphicDrawContext& b) {
    return Same(a.localRect, b.localRect) && Same(a.screenRect, b.screenRect) && Same(a.mapOffset, b.mapOffset) &&
           Same(a.pixelScale, b.pixelScale) && Same(a.alpha, b.alpha) && a.clipped == b.clipped &&
           (!a.clipped || Same(a.clip, b.clip)) && a.source == b.source;
}

}  // namespace

void ShapeGraphic::PopulateDrawCommands(const engine::UI::GraphicDrawContext& context,
                                        std::vector<engine::render::DrawCommand>& out) const {
    // The same outlines seen the same way draw the same triangles.
    const Color tint = drawColor();
    Built& built = m_built;
    // The revision stands in for comparing all the points, so a method that changes m_shapes must
    // raise it. The valid flag covers the first call, when both revisions can still be 0.
    if (!built.valid || built.revision != m_revision || !Same(built.tint, tint) || !Same(built.context, context)) {
        built.commands.clear();
        Build(context, built.commands);
        built.valid = true;
        built.revision = m_revision;
        built.tint = tint;
        built.context = context;
    }
    out.insert(out.end(), built.commands.begin(), built.commands.end());
}

void ShapeGraphic::Build(const engine::UI::GraphicDrawContext& context,
                         std::vector<engine::render::DrawCommand>& out) const {
    const Color tint = drawColor();
    const Vector2 centre = context.localRect.center();
    for (const Shape& shape : m_shapes) {
        float minY = shape.points.front().y, maxY = minY;
        Vector2 mid;
        for (const Vector2& p : shape.points) {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            mid.x += p.x;
            mid.y += p.y;
        }
        // The plain average of the points, not the centre of the area, so points crowded on one
        // side pull it that way.
        mid.x /= static_cast<float>(shape.points.size());
        mid.y /= static_cast<float>(shape.points.size());
        const float span = maxY - minY;
        auto colourAt = [&](float y) {
            // 0 at the top and 1 at the bottom: for an outline from -10 to 30, y = 20 gives 0.25.
            // A flat outline has no span to divide by and takes the top colour.
            float t = span > 0.0f ? (maxY - y) / span : 0.0f;
            return context.Fade(engine::UI::MultiplyColor(Mix(shape.top, shape.bottom, t), tint));
        };
        // Alpha runs straight from one end to the other, so if both ends are invisible the middle
        // is too.
        if (colourAt(minY).a <= 0.0f && colourAt(maxY).a <= 0.0f) continue;
        auto vertex = [&](Vector2 p) {
            Vector2 s = context.LocalToScreen({centre.x + p.x, centre.y + p.y});
            return engine::render::DrawVertex{s.x, s.y, colourAt(p.y)};
        };

        engine::render::DrawCommand cmd = context.MakeCommand(engine::render::DrawKind::Triangles, context.screenRect);
        cmd.color = colourAt(mid.y);
        const size_t n = shape.points.size();
        // Each point once; the triangles share them.
        thread_local std::vector<engine::render::DrawVertex> at;
        // The buffer is kept between calls to save allocations, so the last shape's points must go
        // first.
        at.clear();
        for (const Vector2& p : shape.points) at.push_back(vertex(p));
        if (shape.band) {
            cmd.vertices.reserve(n * 3);
            // Each step takes two outer and inner pairs and makes two triangles. Six points give
            // two quads, or 12 vertices; the last pair is not joined to the first, so a closed
            // band must repeat it.
            for (size_t i = 0; i + 3 < n; i += 2)
                cmd.vertices.insert(cmd.vertices.end(), {at[i], at[i + 1], at[i + 2], at[i + 1], at[i + 3], at[i + 2]});
        } else {
            cmd.vertices.reserve(n * 3);
            const engine::render::DrawVertex hub = vertex(mid);
            // One triangle per side, with the modulo joining the last point to the first; outlines
            // therefore must not need a repeated start.
            for (size_t i = 0; i < n; ++i) {
                cmd.vertices.push_back(hub);
                cmd.vertices.push_back(at[i]);
                cmd.vertices.push_back(at[(i + 1) % n]);
            }
        }
        out.push_back(std::move(cmd));
    }
}

std::vector<Vector2> ShapeGraphic::RoundedRect(Vector2 centre, Vector2 size, float radius, float angleDegrees,
                                               int cornerSegments) {
    const float hw = size.x * 0.5f, hh = size.y * 0.5f;
    // A corner cannot be rounder than half the shorter side; at that limit the short ends become
    // half circles. The size must not be negative, or the clamp's bounds cross.
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    cornerSegments = std::max(1, cornerSegments);
    const float a = angleDegrees * engine::Mathf::Deg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    std::vector<Vector2> points;
    // Corners counter-clockwise from the upper right.
    const Vector2 corners[4] = {{hw - radius, hh - radius}, {-hw + radius, hh - radius},
                                {-hw + radius, -hh + radius}, {hw - radius, -hh + radius}};
    // Corner k sweeps a quarter turn from k * 90 degrees, both ends included, so the result has 4
    // * (cornerSegments + 1) points: 28 for 6 segments. The straight sides are the gaps between
    // corners.
    for (int k = 0; k < 4; ++k) {
        const float start = engine::Mathf::PI * 0.5f * static_cast<float>(k);
        for (int i = 0; i <= cornerSegments; ++i) {
            float t = start + engine::Mathf::PI * 0.5f * static_cast<float>(i) / static_cast<float>(cornerSegments);
            Vector2 p{corners[k].x + radius * std::cos(t), corners[k].y + radius * std::sin(t)};
            Vector2 r = Rotate(p, c, s);
            points.push_back({centre.x + r.x, centre.y + r.y});
        }
    }
    return points;
}

std::vector<Vector2> ShapeGraphic::Circle(Vector2 centre, float radius, int segments) {
    segments = std::max(8, segments);
    std::vector<Vector2> points;
    // Stops one short of the full turn, as the fan closes the outline.
    for (int i = 0; i < segments; ++i) {
        float t = 2.0f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
    }
    return points;
}

// Outer and inner points take turns, starting with a tip straight up. A count of 5 gives 10
// points, 36 degrees apart.
std::vector<Vector2> ShapeGraphic::Star(Vector2 centre, float outer, float inner, int count) {
    count = std::max(3, count);
    std::vector<Vector2> points;
    for (int i = 0; i < count * 2; ++i) {
        float t = engine::Mathf::PI * 0.5f + engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(count);
        float r = (i % 2 == 0) ? outer : inner;
        points.push_back({centre.x + r * std::cos(t), centre.y + r * std::sin(t)});
    }
    return points;
}

std::vector<Vector2> ShapeGraphic::Cog(Vector2 centre, float outer, float inner, int teeth) {
    teeth = std::max(4, teeth);
    std::vector<Vector2> points;
    const float step = 2.0f * engine::Mathf::PI / static_cast<float>(teeth);
    // Per tooth: rise, top, fall, valley, each a quarter of the step; the top is a little narrower.
    const float parts[] = {0.0f, 0.14f, 0.46f, 0.60f};
    // Eight teeth make a step of 45 degrees: the first flank rises from 0 to 6.3, the top lasts
    // until 20.7 and the tooth is down again at 27.
    for (int i = 0; i < teeth; ++i) {
        const float base = step * static_cast<float>(i);
        const float angles[] = {base + step * parts[0], base + step * parts[1], base + step * parts[2],
                                base + step * parts[3]};
        const float radii[] = {inner, outer, outer, inner};
        for (int k = 0; k < 4; ++k)
            points.push_back({centre.x + radii[k] * std::cos(angles[k]), centre.y + radii[k] * std::sin(angles[k])});
        // The valley floor.
        float mid = base + step * 0.80f;
        // Halfway through the valley, at 36 degrees for the first of eight teeth, so the floor
        // follows the inner circle instead of cutting straight across.
        points.push_back({centre.x + inner * std::cos(mid), centre.y + inner * std::sin(mid)});
    }
    return points;
}

std::vector<Vector2> ShapeGraphic::Offset(std::vector<Vector2> points, Vector2 offset) {
    for (Vector2& p : points) {
        p.x += offset.x;
        p.y += offset.y;
    }
    return points;
}

}  // namespace Look
