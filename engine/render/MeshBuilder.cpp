/*
 * Builds boxes, planks, cylinders and quads out of flat convex polygons. Each shape works out its
 * corner points and passes them face by face to a collector, which finds the normal, turns it away
 * from a reference point, splits the polygon into triangles and finally hands its lists to a new
 * mesh. Because the collector settles direction itself, the shapes may list corners either way
 * round, but the reference point must lie behind every face.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

namespace {

// Collects flat-shaded faces of a convex solid; each face is turned so its
// normal points away from the solid's centre.
struct Faces {
    // Decides which way is outward, so it has to be set before the first Add.
    Vector3 center;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<int32_t> triangles;

    // A convex polygon (3 or more corners, in order either way).
    void Add(const std::vector<Vector3>& poly, Color tint = Color::white()) {
        if (poly.size() < 3) return;
        Vector3 mid;
        for (const Vector3& p : poly) mid = mid + p;
        // The average of the corners lies on the face, so the direction from center to it tells
        // the two sides apart.
        mid = mid / static_cast<float>(poly.size());
        // Newell's normal of the polygon.
        Vector3 n;
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vector3& a = poly[i];
            const Vector3& b = poly[(i + 1) % poly.size()];
            n.x += (a.y - b.y) * (a.z + b.z);
            n.y += (a.z - b.z) * (a.x + b.x);
            n.z += (a.x - b.x) * (a.y + b.y);
        }
        // The sum's length is twice the polygon's area, so faces with next to no area are dropped
        // here. That covers the zero-width sides that arise where two corner arcs of an outline
        // meet in one point.
        if (n.sqrMagnitude() < 1e-16f) return;
        n = n.normalized();
        // Either orientation of the corners: keep the outward normal.
        bool reverse = Vector3::Dot(n, mid - center) < 0.0f;
        // Only the normal is flipped; the corner order stays, and the winding is matched to the
        // normal triangle by triangle below.
        if (reverse) n = n * -1.0f;
        // Each face gets its own copies of its corners, which keeps edges hard and lets neighbours
        // differ in tint. A plain box therefore has 24 vertices, not 8.
        int32_t base = static_cast<int32_t>(vertices.size());
        for (const Vector3& p : poly) {
            vertices.push_back(p);
            normals.push_back(n);
            colors.push_back(tint);
        }
        int32_t count = static_cast<int32_t>(poly.size());
        // A fan from the first corner, which is right only for convex polygons: four corners give
        // (0, 1, 2) and (0, 2, 3), and n corners give n - 2 triangles.
        for (int32_t i = 1; i + 1 < count; ++i) {
            int32_t a = base, b = base + i, c = base + i + 1;
            // Clockwise seen from the outside: the cross product of (b - a, c - a) points out.
            Vector3 cross = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            if (Vector3::Dot(cross, n) < 0.0f) std::swap(b, c);
            triangles.insert(triangles.end(), {a, b, c});
        }
    }

    // Moves the collected lists into the mesh, so it is called once, after the last Add.
    std::shared_ptr<Mesh> Build(std::string name, bool withColors) {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        if (withColors) mesh->SetColors(std::move(colors));
        mesh->SetTriangles(std::move(triangles));
        return mesh;
    }
};

// A rounded rectangle's outline in x/z (half sizes hx, hz), corners of radius r.
std::vector<Vector2> RoundedOutline(float hx, float hz, float r, int32_t cornerSteps) {
    std::vector<Vector2> out;
    // A radius above the shorter half size would make the arcs overlap; at the limit the short
    // sides become half circles.
    r = std::clamp(r, 0.0f, std::min(hx, hz));
    if (r <= 1e-5f || cornerSteps < 1) return {{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}};
    const Vector2 centres[4] = {{hx - r, -hz + r}, {hx - r, hz - r}, {-hx + r, hz - r}, {-hx + r, -hz + r}};
    const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    for (int c = 0; c < 4; ++c) {
        // Both ends of each arc are included, so three steps give 4 points a corner and 16 in all,
        // against 4 for the plain rectangle.
        for (int32_t s = 0; s <= cornerSteps; ++s) {
            float a = (starts[c] + 90.0f * static_cast<float>(s) / static_cast<float>(cornerSteps)) * Mathf::Deg2Rad;
            out.push_back({centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)});
        }
    }
    return out;
}

float GrainTint(uint32_t seed, int32_t strip) {
    // Unsigned arithmetic wraps by definition, so a seed and strip give the same tint each time.
    // The low 16 bits become 0..1 and then a factor from 0.9 to 1.06, slightly above white at the
    // top.
    uint32_t h = seed * 2654435761u + static_cast<uint32_t>(strip) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    float u = static_cast<float>(h & 0xffffu) / 65535.0f;
    return 0.9f + 0.16f * u;
}

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Box(Vector3 size, Vector3 center, std::string name) {
    // No bevel, radius or grain leaves six faces. Plank's vertex colours come along, so the sides
    // and bottom are darker than the top.
    return Plank(size, 0.0f, 0.0f, 0, center, std::move(name));
}

std::shared_ptr<Mesh> MeshBuilder::Plank(Vector3 size, float bevel, float cornerRadius, int32_t grain, Vector3 center,
                                         std::string name, uint32_t grainSeed) {
    Vector3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    // The bevel stops at 90% of the full height or of the smaller half width, whichever is less,
    // so the side wall and the inner outline keep a positive size. A 2 x 0.1 x 1 plank asked for a
    // bevel of 0.2 gets 0.09.
    float b = std::clamp(bevel, 0.0f, std::min({half.x, half.z, half.y * 2.0f}) * 0.9f);
    Faces f;
    f.center = center;
    std::vector<Vector2> outer = RoundedOutline(half.x, half.z, cornerRadius, 3);
    std::vector<Vector2> inner = b > 0.0f ? RoundedOutline(half.x - b, half.z - b, std::max(0.0f, cornerRadius - b), 3)
                                          : outer;
    if (b > 0.0f && inner.size() != outer.size()) inner = RoundedOutline(half.x - b, half.z - b, 0.0f, 0);
    // Outline sizes match when both are rounded or both plain; otherwise fall back to plain ones.
    if (inner.size() != outer.size()) {
        // Bevel faces join outer[i] to inner[i], so the counts must agree. With a radius of 0.05
        // and a bevel of 0.09 the inner outline has 4 points against 16, and the plank ends up
        // with sharp corners.
        outer = RoundedOutline(half.x, half.z, 0.0f, 0);
        inner = RoundedOutline(half.x - b, half.z - b, 0.0f, 0);
    }
    float y0 = center.y - half.y;
    float y1 = center.y + half.y - b;
    float y2 = center.y + half.y;
    auto at = [&](Vector2 p, float y) { return Vector3{center.x + p.x, y, center.z + p.y}; };
    size_t n = outer.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        // The wall stops at y1, where the bevel begins; without a bevel y1 equals y2 and it
        // reaches the top.
        f.Add({at(outer[i], y0), at(outer[j], y0), at(outer[j], y1), at(outer[i], y1)}, Color{0.82f, 0.82f, 0.82f, 1});
        if (b > 0.0f) f.Add({at(outer[i], y1), at(outer[j], y1), at(inner[j], y2), at(inner[i], y2)});
    }
    std::vector<Vector3> bottom;
    for (size_t i = 0; i < n; ++i) bottom.push_back(at(outer[i], y0));
    f.Add(bottom, Color{0.7f, 0.7f, 0.7f, 1});
    if (grain > 0) {
        // Strips along x across the top (inner rectangle's span in z).
        float zLo = -half.z + b, zHi = half.z - b;
        float xLo = -half.x + b, xHi = half.x - b;
        // Rounded ends stay whole as one cap each; the middle is striped.
        float r = std::max(0.0f, cornerRadius - b);
        float mxLo = xLo + r, mxHi = xHi - r;
        if (r > 0.0f) {
            std::vector<Vector3> left, right;
            for (const Vector2& p : inner) {
                if (p.x <= mxLo + 1e-5f) left.push_back(at({std::min(p.x, mxLo), p.y}, y2));
                if (p.x >= mxHi - 1e-5f) right.push_back(at({std::max(p.x, mxHi), p.y}, y2));
            }
            // The caps take the tints of the first and last strip, so they match strips already on
            // the top.
            float tl = GrainTint(grainSeed, 0), tr = GrainTint(grainSeed, grain - 1);
            f.Add(left, Color{tl, tl, tl, 1.0f});
            f.Add(right, Color{tr, tr, tr, 1.0f});
        }
        for (int32_t s = 0; s < grain; ++s) {
            float z0 = zLo + (zHi - zLo) * static_cast<float>(s) / static_cast<float>(grain);
            // The same expression gives the next strip's z0, so neighbouring strips meet exactly.
            // With four strips over -1..1, strip 1 runs from -0.5 to 0.
            float z1 = zLo + (zHi - zLo) * static_cast<float>(s + 1) / static_cast<float>(grain);
            float t = GrainTint(grainSeed, s);
            f.Add({at({mxLo, z0}, y2), at({mxHi, z0}, y2), at({mxHi, z1}, y2), at({mxLo, z1}, y2)},
                  Color{t, t, t, 1.0f});
        }
    } else {
        std::vector<Vector3> top;
        for (size_t i = 0; i < n; ++i) top.push_back(at(inner[i], y2));
        f.Add(top);
    }
    return f.Build(std::move(name), true);
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int32_t segments, Vector3 center,
                                            std::string name) {
    // Fewer than three segments would enclose no volume. Eight segments give 8 sides and 2 caps:
    // 48 vertices and 28 triangles.
    int32_t n = std::max(3, segments);
    float r = std::fabs(radius);
    float y0 = center.y - std::fabs(height) * 0.5f, y1 = center.y + std::fabs(height) * 0.5f;
    Faces f;
    f.center = center;
    std::vector<Vector3> top, bottom;
    for (int32_t i = 0; i < n; ++i) {
        float a0 = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
        float a1 = 2.0f * Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(n);
        // Only x and z of these points are used; the heights come from y0 and y1.
        Vector3 p0{center.x + r * std::cos(a0), 0, center.z + r * std::sin(a0)};
        Vector3 p1{center.x + r * std::cos(a1), 0, center.z + r * std::sin(a1)};
        f.Add({{p0.x, y0, p0.z}, {p1.x, y0, p1.z}, {p1.x, y1, p1.z}, {p0.x, y1, p0.z}});
        top.push_back({p0.x, y1, p0.z});
        bottom.push_back({p0.x, y0, p0.z});
    }
    f.Add(top);
    f.Add(bottom);
    return f.Build(std::move(name), false);
}

std::shared_ptr<Mesh> MeshBuilder::Quad(float width, float depth, Vector3 center, std::string name) {
    float hx = std::fabs(width) * 0.5f, hz = std::fabs(depth) * 0.5f;
    Faces f;
    // A flat face through its own centre has no outward side, so the reference point is put one
    // unit below.
    f.center = center - Vector3{0, 1, 0};  // faces up
    f.Add({center + Vector3{-hx, 0, -hz}, center + Vector3{hx, 0, -hz}, center + Vector3{hx, 0, hz},
           center + Vector3{-hx, 0, hz}});
    return f.Build(std::move(name), false);
}

}  // namespace engine
