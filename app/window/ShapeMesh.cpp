/*
 * Builds an indexed triangle list for rounded boxes, outlines, shadows, thick lines and loose
 * triangles, with edges softened by vertices that fade to zero alpha. Rounded shapes share one
 * route: SegmentsFor picks a corner count once per shape, Contour traces the outline at several
 * offsets with that count, then FillRing fills the innermost contour and Band joins neighbouring
 * ones. Segments and loose triangles write their vertices directly. Shapes append to the same
 * m_vertices and m_indices, whose indices count from the start of the mesh, so Clear has to come
 * before an unrelated mesh is built. ClipRight cuts what has been gathered so far; shapes added
 * after it are not cut.
 */
#include "app/window/ShapeMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <utility>

namespace app {

namespace {

constexpr float kHalfPi = 1.57079632679f;
// Half the width of the feathered rim: edges ramp over one pixel, centred on the true edge.
constexpr float kFeather = 0.5f;

Uint8 ToByte(float v) {
    if (!(v >= 0.0f)) return 0;  // negative or NaN
    v = std::min(v, 1.0f);
    return static_cast<Uint8>(v * 255.0f + 0.5f);
}

MeshColor Scaled(MeshColor c, float alpha) {
    c.a *= alpha;
    return c;
}

}  // namespace

// The scratch vectors m_edges and m_outer are left alone, because AddFeatheredTriangles resets
// them itself.
void ShapeMesh::Clear() {
    m_vertices.clear();
    m_indices.clear();
}

// Counts the segments of one quarter turn, not of the full circle. Radius 10: acos(0.98) is about
// 0.2, so a step is about 0.4 radians and 1.571 / 0.4 rounds up to 4.
int ShapeMesh::SegmentsFor(float radius) {
    if (radius <= 0.5f) return 1;
    // Chord error r(1 - cos(a/2)) kept under 0.2 px.
    float step = 2.0f * std::acos(std::max(0.0f, 1.0f - 0.2f / radius));
    // The floor on the step keeps the division bounded. The cap of 48 limits the vertex count, so
    // at radii well past a thousand pixels the chord error may exceed the bound above.
    int segments = static_cast<int>(std::ceil(kHalfPi / std::max(step, 0.01f)));
    return std::clamp(segments, 2, 48);
}

int ShapeMesh::AddVertex(float x, float y, MeshColor color) {
    SDL_Vertex v{};
    v.position = {x, y};
    v.color = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    v.tex_coord = {0.0f, 0.0f};
    m_vertices.push_back(v);
    return static_cast<int>(m_vertices.size()) - 1;
}

// Points outside the box, such as those on a feathered rim, take the nearer end colour because t
// is clamped. A box without height uses the top colour, which also avoids dividing by zero.
MeshColor ShapeMesh::Gradient::At(float y, float alphaScale) const {
    float t = bottom > top ? std::clamp((y - top) / (bottom - top), 0.0f, 1.0f) : 0.0f;
    MeshColor c{topColor.r + (bottomColor.r - topColor.r) * t, topColor.g + (bottomColor.g - topColor.g) * t,
                topColor.b + (bottomColor.b - topColor.b) * t, topColor.a + (bottomColor.a - topColor.a) * t};
    c.a *= alphaScale;
    return c;
}

// Contours made with the same segment count have the same number of points, 4 * (segments + 1), in
// matching order. Band relies on this to pair them by index, so points are emitted even when the
// radius is zero and a corner's points coincide.
void ShapeMesh::Contour(const PixelBox& box, float radius, float offset, int segments, Ring& out) {
    out.points.clear();
    float cx = box.left + box.width * 0.5f;
    float cy = box.top + box.height * 0.5f;
    // A shrink never passes the centre line.
    float halfW = std::max(0.0f, box.width * 0.5f + offset);
    float halfH = std::max(0.0f, box.height * 0.5f + offset);
    // The radius is limited to the box first and only then moved by the offset, so that rings at
    // different offsets keep concentric corners. Box 20 by 10, radius 8, offset -0.5: the radius
    // becomes 5, then 4.5, with half sizes 9.5 and 4.5.
    float r = std::clamp(radius, 0.0f, std::min(box.width, box.height) * 0.5f);
    r = std::clamp(r + offset, 0.0f, std::min(halfW, halfH));
    const std::array<SDL_FPoint, 4> centres{{
        {cx - halfW + r, cy - halfH + r},  // top left
        {cx + halfW - r, cy - halfH + r},  // top right
        {cx + halfW - r, cy + halfH - r},  // bottom right
        {cx - halfW + r, cy + halfH - r},  // bottom left
    }};
    // Clockwise on screen (y down): each corner sweeps a quarter turn.
    const std::array<float, 4> startAngles{2.0f * kHalfPi, 3.0f * kHalfPi, 0.0f, kHalfPi};
    out.points.reserve(static_cast<size_t>(4 * (segments + 1)));
    for (size_t corner = 0; corner < 4; ++corner) {
        // Both ends of the quarter turn are included; the straight sides come from joining one
        // corner's last point to the next corner's first.
        for (int i = 0; i <= segments; ++i) {
            float a = startAngles[corner] + kHalfPi * static_cast<float>(i) / static_cast<float>(segments);
            out.points.push_back({centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)});
        }
    }
}

// A fan around the centre, which works because the contours are convex. The modulo in the last
// index closes the fan back to the first rim point.
void ShapeMesh::FillRing(const Ring& ring, float cx, float cy, const Gradient& g, float alphaScale) {
    if (ring.points.empty()) return;
    int centre = AddVertex(cx, cy, g.At(cy, alphaScale));
    int first = static_cast<int>(m_vertices.size());
    for (const SDL_FPoint& p : ring.points) AddVertex(p.x, p.y, g.At(p.y, alphaScale));
    int n = static_cast<int>(ring.points.size());
    for (int i = 0; i < n; ++i) {
        m_indices.push_back(centre);
        m_indices.push_back(first + i);
        m_indices.push_back(first + (i + 1) % n);
    }
}

// Joins two contours with two triangles per pair of neighbouring points, interpolating alpha from
// one to the other. Each call adds its own vertices, since the same point may need a different
// alpha in another band.
void ShapeMesh::Band(const Ring& outer, float outerAlpha, const Ring& inner, float innerAlpha, const Gradient& g) {
    size_t n = std::min(outer.points.size(), inner.points.size());
    if (n == 0) return;
    int o = static_cast<int>(m_vertices.size());
    for (size_t i = 0; i < n; ++i) AddVertex(outer.points[i].x, outer.points[i].y, g.At(outer.points[i].y, outerAlpha));
    int in = static_cast<int>(m_vertices.size());
    for (size_t i = 0; i < n; ++i) AddVertex(inner.points[i].x, inner.points[i].y, g.At(inner.points[i].y, innerAlpha));
    int count = static_cast<int>(n);
    for (int i = 0; i < count; ++i) {
        int j = (i + 1) % count;
        m_indices.insert(m_indices.end(), {o + i, o + j, in + j, o + i, in + j, in + i});
    }
}

void ShapeMesh::AddRoundedBox(const PixelBox& box, float radius, MeshColor top, MeshColor bottom) {
    if (box.width <= 0.0f || box.height <= 0.0f) return;
    if (top.a <= 0.0f && bottom.a <= 0.0f) return;
    // Shapes thinner than a pixel cover only part of the pixels they touch.
    float coverage = std::min(box.width, 1.0f) * std::min(box.height, 1.0f);
    Gradient g{box.top, box.bottom(), top, bottom};
    // The count is taken for the larger contour and used for both, because Band needs matching
    // points.
    int segments = SegmentsFor(radius + kFeather);
    Ring inner, outer;
    Contour(box, radius, -kFeather, segments, inner);
    Contour(box, radius, kFeather, segments, outer);
    FillRing(inner, box.left + box.width * 0.5f, box.top + box.height * 0.5f, g, coverage);
    Band(outer, 0.0f, inner, coverage, g);
}

void ShapeMesh::AddRoundedOutline(const PixelBox& box, float radius, float width, MeshColor color) {
    if (box.width <= 0.0f || box.height <= 0.0f || width <= 0.0f || color.a <= 0.0f) return;
    // The two sides of the band would meet in the middle, leaving no hole, so the outline becomes
    // a filled box.
    if (width * 2.0f >= std::min(box.width, box.height)) {
        AddRoundedBox(box, radius, color, color);
        return;
    }
    // A line thinner than a pixel is drawn one pixel wide and fainter instead, which keeps the
    // inner edge from crossing the outer one.
    if (width < 1.0f) {
        color.a *= width;
        width = 1.0f;
    }
    Gradient g{box.top, box.bottom(), color, color};
    int segments = SegmentsFor(radius + kFeather);
    Ring outerRim, outerEdge, innerEdge, innerRim;
    // For width 3 the four contours lie at 0.5, -0.5, -2.5 and -3.5: a ramp up, a solid stretch
    // and a ramp down, with half alpha at the box's edge and 3 pixels inside it.
    Contour(box, radius, kFeather, segments, outerRim);
    Contour(box, radius, -kFeather, segments, outerEdge);
    Contour(box, radius, -(width - kFeather), segments, innerEdge);
    Contour(box, radius, -(width + kFeather), segments, innerRim);
    Band(outerRim, 0.0f, outerEdge, 1.0f, g);
    // At width 1 both edges lie at -0.5 and the solid band would have no area.
    if (width > 2.0f * kFeather) Band(outerEdge, 1.0f, innerEdge, 1.0f, g);
    Band(innerEdge, 1.0f, innerRim, 0.0f, g);
}

void ShapeMesh::AddSoftShadow(const PixelBox& box, float radius, float blur, MeshColor color) {
    if (box.width <= 0.0f || box.height <= 0.0f || color.a <= 0.0f) return;
    // With so little blur the ordinary feathered rim is soft enough, and a blur of zero would make
    // sigma zero in the division below.
    if (blur <= 1.0f) {
        AddRoundedBox(box, radius, color, color);
        return;
    }
    // Rings at fixed distances from the edge with a Gaussian fall-off (sigma = blur / 3).
    constexpr std::array<float, 6> kSteps{-0.6f, -0.3f, 0.0f, 0.3f, 0.6f, 1.0f};
    const float sigma = blur / 3.0f;
    auto falloff = [&](float d) { return 0.5f * std::erfc(d / (sigma * 1.41421356f)); };
    // Dividing by the innermost value makes the filled core carry the colour's full alpha. With
    // blur 6, sigma is 2 and the core value about 0.964, so the ring on the box's edge gets 0.5 /
    // 0.964, about 0.52.
    const float core = falloff(kSteps[0] * blur);
    Gradient g{box.top, box.bottom(), color, color};
    int segments = SegmentsFor(radius + blur);
    std::array<Ring, kSteps.size()> rings;
    std::array<float, kSteps.size()> alphas{};
    for (size_t i = 0; i < kSteps.size(); ++i) {
        Contour(box, radius, kSteps[i] * blur, segments, rings[i]);
        // The outermost ring is set to exactly zero, as the Gaussian itself never quite reaches
        // it.
        alphas[i] = i + 1 == kSteps.size() ? 0.0f : falloff(kSteps[i] * blur) / core;
    }
    FillRing(rings[0], box.left + box.width * 0.5f, box.top + box.height * 0.5f, g, alphas[0]);
    // Neighbouring bands use the same alpha on the ring they share, so no step shows between them.
    for (size_t i = 1; i < rings.size(); ++i) Band(rings[i], alphas[i], rings[i - 1], alphas[i - 1], g);
}

// Lays four vertices across each end and joins them as three strips: ramp, solid, ramp. Thickness
// 4 puts them at -2.5, -1.5, 1.5 and 2.5 from the centre line. The ends are cut square, without a
// feather.
void ShapeMesh::AddSegment(float x0, float y0, float x1, float y1, float thickness, MeshColor c0, MeshColor c1) {
    float dx = x1 - x0, dy = y1 - y0;
    float length = std::sqrt(dx * dx + dy * dy);
    // A segment this short has no dependable direction, and the normal below divides by the
    // length.
    if (length < 1e-4f) return;
    // Thin lines trade width for alpha, as in AddRoundedOutline; a negative thickness ends up
    // fully transparent.
    if (thickness < 1.0f) {
        c0.a *= std::max(thickness, 0.0f);
        c1.a *= std::max(thickness, 0.0f);
        thickness = 1.0f;
    }
    float nx = -dy / length, ny = dx / length;
    float inner = thickness * 0.5f - kFeather;
    float outer = thickness * 0.5f + kFeather;
    const std::array<float, 4> offsets{-outer, -inner, inner, outer};
    const std::array<float, 4> alphas{0.0f, 1.0f, 1.0f, 0.0f};
    int start = static_cast<int>(m_vertices.size());
    for (size_t i = 0; i < 4; ++i) AddVertex(x0 + nx * offsets[i], y0 + ny * offsets[i], Scaled(c0, alphas[i]));
    for (size_t i = 0; i < 4; ++i) AddVertex(x1 + nx * offsets[i], y1 + ny * offsets[i], Scaled(c1, alphas[i]));
    for (int i = 0; i < 3; ++i) {
        // Vertices start to start + 3 belong to the first end and the next four to the second, in
        // the same order across the line.
        int a = start + i, b = start + i + 1, c = start + 4 + i + 1, d = start + 4 + i;
        m_indices.insert(m_indices.end(), {a, b, c, a, c, d});
    }
}

// A square whose corner radius is half its side: the four corner centres fall together and the
// contour becomes a circle.
void ShapeMesh::AddDisc(float cx, float cy, float radius, MeshColor color) {
    if (radius <= 0.0f) return;
    AddRoundedBox({cx - radius, cy - radius, radius * 2.0f, radius * 2.0f}, radius, color, color);
}

void ShapeMesh::AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    int start = static_cast<int>(m_vertices.size());
    m_vertices.push_back(a);
    m_vertices.push_back(b);
    m_vertices.push_back(c);
    m_indices.insert(m_indices.end(), {start, start + 1, start + 2});
}

void ShapeMesh::AddFeatheredTriangles(const std::vector<SDL_Vertex>& corners) {
    // Edges are matched on positions snapped to 1/64 px, either direction:
    // sorted by their ends, an edge with no twin is on the outside.
    auto snap = [](const SDL_Vertex& v) {
        return std::pair<long, long>{std::lround(v.position.x * 64.0f), std::lround(v.position.y * 64.0f)};
    };
    // Corners left over after the last whole triangle are ignored.
    const size_t count = corners.size() / 3 * 3;
    m_edges.clear();
    m_edges.reserve(count);
    for (size_t t = 0; t < count; t += 3) {
        for (size_t i = 0; i < 3; ++i) {
            auto p = snap(corners[t + i]), q = snap(corners[t + (i + 1) % 3]);
            // Neighbouring triangles may run along a shared edge in opposite directions; ordering
            // the ends makes both entries equal.
            if (q < p) std::swap(p, q);
            m_edges.push_back({p.first, p.second, q.first, q.second, static_cast<uint32_t>(t + i)});
        }
    }
    auto sameEnds = [](const Edge& a, const Edge& b) {
        return a.ax == b.ax && a.ay == b.ay && a.bx == b.bx && a.by == b.by;
    };
    std::sort(m_edges.begin(), m_edges.end(), [](const Edge& a, const Edge& b) {
        return std::tie(a.ax, a.ay, a.bx, a.by) < std::tie(b.ax, b.ay, b.bx, b.by);
    });
    m_outer.assign(count, 0);
    // Walks the sorted edges in groups with equal ends. A group of one marks its edge as outer;
    // the index leads back to the triangle corner where the edge starts.
    for (size_t k = 0; k < m_edges.size();) {
        size_t next = k + 1;
        while (next < m_edges.size() && sameEnds(m_edges[k], m_edges[next])) ++next;
        if (next == k + 1) m_outer[m_edges[k].index] = 1;
        k = next;
    }

    // The triangles keep their full size and the feather is added outside them, so the result
    // reaches one pixel past the given edges rather than half a pixel.
    for (size_t t = 0; t < count; t += 3) AddTriangle(corners[t], corners[t + 1], corners[t + 2]);
    for (size_t t = 0; t < count; t += 3) {
        for (size_t i = 0; i < 3; ++i) {
            if (!m_outer[t + i]) continue;
            const SDL_Vertex& a = corners[t + i];
            const SDL_Vertex& b = corners[t + (i + 1) % 3];
            const SDL_Vertex& opposite = corners[t + (i + 2) % 3];
            float dx = b.position.x - a.position.x, dy = b.position.y - a.position.y;
            float length = std::sqrt(dx * dx + dy * dy);
            if (length < 1e-4f) continue;
            float nx = -dy / length, ny = dx / length;
            // Outward: away from the triangle's third corner.
            if ((opposite.position.x - a.position.x) * nx + (opposite.position.y - a.position.y) * ny > 0.0f) {
                nx = -nx;
                ny = -ny;
            }
            // Copying the corners keeps their colour, so only alpha changes across the feather.
            SDL_Vertex a2 = a, b2 = b;
            a2.position = {a.position.x + nx * 2.0f * kFeather, a.position.y + ny * 2.0f * kFeather};
            b2.position = {b.position.x + nx * 2.0f * kFeather, b.position.y + ny * 2.0f * kFeather};
            a2.color.a = 0;
            b2.color.a = 0;
            int start = static_cast<int>(m_vertices.size());
            m_vertices.insert(m_vertices.end(), {a, b, b2, a2});
            m_indices.insert(m_indices.end(), {start, start + 1, start + 2, start, start + 2, start + 3});
        }
    }
}

// Clips each triangle against the vertical line and rebuilds both lists from the pieces. Vertices
// are no longer shared between triangles afterwards, and those left of no surviving triangle
// disappear.
void ShapeMesh::ClipRight(float maxX) {
    std::vector<SDL_Vertex> source = std::move(m_vertices);
    std::vector<int> triangles = std::move(m_indices);
    // Moved-from vectors hold unspecified contents, so they are emptied before being refilled.
    Clear();
    auto lerp = [](const SDL_Vertex& a, const SDL_Vertex& b, float t) {
        auto mix = [t](Uint8 x, Uint8 y) {
            return static_cast<Uint8>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
        };
        SDL_Vertex v{};
        v.position = {a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t};
        v.color = {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                   mix(a.color.a, b.color.a)};
        return v;
    };
    std::vector<SDL_Vertex> polygon;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const SDL_Vertex* tri[3] = {&source[static_cast<size_t>(triangles[t])],
                                    &source[static_cast<size_t>(triangles[t + 1])],
                                    &source[static_cast<size_t>(triangles[t + 2])]};
        polygon.clear();
        for (int i = 0; i < 3; ++i) {
            const SDL_Vertex& a = *tri[i];
            const SDL_Vertex& b = *tri[(i + 1) % 3];
            bool aIn = a.position.x <= maxX, bIn = b.position.x <= maxX;
            if (aIn) polygon.push_back(a);
            // The ends lie on different sides here, so their x values differ and the division is
            // defined. An edge from x = 0 to 10 cut at 5 gives t = 0.5, and alpha 255 fading to 0
            // becomes 128.
            if (aIn != bIn) polygon.push_back(lerp(a, b, (maxX - a.position.x) / (b.position.x - a.position.x)));
        }
        // A triangle wholly right of the line leaves no points. One with a single corner inside
        // leaves three, and one with two corners inside leaves four.
        if (polygon.size() < 3) continue;
        int start = static_cast<int>(m_vertices.size());
        m_vertices.insert(m_vertices.end(), polygon.begin(), polygon.end());
        // The clipped polygon is convex, so a fan from its first point covers it: four points give
        // triangles 0-1-2 and 0-2-3.
        for (size_t i = 1; i + 1 < polygon.size(); ++i)
            m_indices.insert(m_indices.end(), {start, start + static_cast<int>(i), start + static_cast<int>(i) + 1});
    }
}

}  // namespace app
