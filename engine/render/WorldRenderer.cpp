#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/pipeline/BuiltinShaders.h"
#include "engine/render/pipeline/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"

namespace engine::render {

namespace {

struct Corner {
    Vector3 local;
    Color tint;
    Vector3 normal;  // outlines: the direction the corner is pushed out
};

// At most a triangle cut by two planes: five corners.
struct Poly {
    Corner c[8];
    int n = 0;
};

struct Tri {
    float depth = 0.0f;  // the centre's view depth
    float z[3] = {};     // each corner's view depth (bias included)
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    DrawVertex v[3];
};

// A box around an object in eye space: its centre, unit axes and half sizes.
struct Box {
    Vector3 center;
    Vector3 axis[3];
    float half[3] = {};
};

// One object's triangles, drawn as one command.
struct Piece {
    float depth = 0.0f;  // the nearest point's view depth: the order where overlaps do not decide
    double order = 0;    // among equal depths
    bool sortTriangles = true;
    const std::string* source = nullptr;
    std::vector<Tri> tris;
    bool hasBox = false;
    Box box;
    int attachedTo = -1;  // an outline, drawn right before that piece
    bool loose = false;   // takes no part in the overlap order
    bool convex = false;  // its triangles never cover each other (a convex solid, flat chips)
    float minX = Mathf::Infinity, maxX = -Mathf::Infinity, minY = Mathf::Infinity, maxY = -Mathf::Infinity;
    const void* who = nullptr;  // what it draws (a renderer, a mesh drawn immediately), for the memo
    uint32_t occurrence = 0;    // among pieces of the same `who` this frame
    uint64_t version = 0;       // its memo's content number (0: none)
};

// What earlier frames worked out about an object, kept while the object's
// triangles on screen, its box and the view's kind stay the same bit for bit:
// its inner order, and (by content number) its order against neighbours that
// stayed the same too. The ordering only ever reads those, so a match gives
// the very order a fresh pass would.
struct Memo {
    uint64_t version = 0;  // a fresh number for each new content
    uint64_t lastUse = 0;
    std::vector<float> shape;  // per triangle: depth, z[3], then x, y of each corner
    Box box;
    bool hasBox = false;
    bool convex = false;
    bool orthographic = false;
    bool ordered = false;
    std::vector<uint32_t> order;  // the inner order: indices into the collected triangles
};

// A mesh's triangles through the view, kept while the mesh (its revision),
// its place, its colours and fills and the view stay exactly the same: the
// projection reads nothing else, so a match gives the very same triangles.
struct Projection {
    uint64_t lastUse = 0;
    const engine::Mesh* mesh = nullptr;
    uint64_t revision = 0;
    int32_t onlySubMesh = -1;
    std::vector<float> key;  // the place, the view and the looks
    std::vector<Tri> tris;
    float depth = 0.0f;
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    bool hasBox = false;
    bool convex = false;
    Box box;
};

// A sub-mesh's colour and fill cuts as drawn.
struct SlotLook {
    Color base;
    float fillMin = 1.0f;
    float fillMax = 1.0f;
};

struct MemoKey {
    const void* camera = nullptr;
    const void* who = nullptr;
    uint32_t occurrence = 0;
    bool operator==(const MemoKey& o) const {
        return camera == o.camera && who == o.who && occurrence == o.occurrence;
    }
};

struct MemoKeyHash {
    size_t operator()(const MemoKey& k) const {
        size_t h = std::hash<const void*>()(k.camera);
        h ^= std::hash<const void*>()(k.who) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= std::hash<uint32_t>()(k.occurrence) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    }
};

constexpr size_t kShapeFloats = 10;

bool SameBox(const Box& a, const Box& b) {
    auto same = [](float x, float y) { return std::memcmp(&x, &y, sizeof(float)) == 0; };
    if (!same(a.center.x, b.center.x) || !same(a.center.y, b.center.y) || !same(a.center.z, b.center.z)) return false;
    for (int k = 0; k < 3; ++k)
        if (!same(a.axis[k].x, b.axis[k].x) || !same(a.axis[k].y, b.axis[k].y) || !same(a.axis[k].z, b.axis[k].z) ||
            !same(a.half[k], b.half[k]))
            return false;
    return true;
}

void ShapeOf(const Tri& t, float* out) {
    out[0] = t.depth;
    out[1] = t.z[0];
    out[2] = t.z[1];
    out[3] = t.z[2];
    for (int k = 0; k < 3; ++k) {
        out[4 + 2 * k] = t.v[k].x;
        out[5 + 2 * k] = t.v[k].y;
    }
}

// Painter's order with overlaps: items sorted far to near by a plain key, then
// moved only as far as the "drawn before" pairs demand. A cycle (things that
// pass through each other) is broken at the farthest item left.
class Ordering {
public:
    void Reset(size_t n) {
        m_n = n;
        m_edges.clear();
    }
    void Before(uint32_t first, uint32_t second) { m_edges.emplace_back(first, second); }
    bool Empty() const { return m_edges.empty(); }

    // `ranked` lists the items by their plain key; it becomes the order.
    void Apply(std::vector<uint32_t>& ranked) {
        if (m_edges.empty()) return;
        m_rank.assign(m_n, 0);
        for (size_t r = 0; r < ranked.size(); ++r) m_rank[ranked[r]] = static_cast<uint32_t>(r);
        m_start.assign(m_n + 1, 0);
        m_in.assign(m_n, 0);
        for (auto [a, b] : m_edges) {
            ++m_start[a + 1];
            ++m_in[b];
        }
        for (size_t i = 0; i < m_n; ++i) m_start[i + 1] += m_start[i];
        m_next.resize(m_edges.size());
        m_fill.assign(m_start.begin(), m_start.end() - 1);
        for (auto [a, b] : m_edges) m_next[m_fill[a]++] = b;
        m_done.assign(m_n, 0);
        m_heap.clear();
        auto later = std::greater<uint32_t>();
        for (uint32_t item : ranked)
            if (m_in[item] == 0) m_heap.push_back(m_rank[item]);
        std::make_heap(m_heap.begin(), m_heap.end(), later);
        std::vector<uint32_t> out;
        out.reserve(ranked.size());
        size_t cursor = 0;
        while (out.size() < ranked.size()) {
            uint32_t item;
            if (!m_heap.empty()) {
                std::pop_heap(m_heap.begin(), m_heap.end(), later);
                item = ranked[m_heap.back()];
                m_heap.pop_back();
                if (m_done[item]) continue;
            } else {
                while (m_done[ranked[cursor]]) ++cursor;
                item = ranked[cursor];
            }
            m_done[item] = 1;
            out.push_back(item);
            for (uint32_t e = m_start[item]; e < m_start[item + 1]; ++e) {
                uint32_t next = m_next[e];
                if (!m_done[next] && --m_in[next] == 0) {
                    m_heap.push_back(m_rank[next]);
                    std::push_heap(m_heap.begin(), m_heap.end(), later);
                }
            }
        }
        ranked.swap(out);
    }

private:
    size_t m_n = 0;
    std::vector<std::pair<uint32_t, uint32_t>> m_edges;
    std::vector<uint32_t> m_rank, m_start, m_in, m_next, m_fill, m_heap;
    std::vector<uint8_t> m_done;
};

float Cross2(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

// Where two screen triangles overlap by more than a sliver: the middle of
// the shared area and its size in square pixels. Triangles that only touch
// (neighbours sharing an edge) do not overlap.
bool Overlap(const Tri& a, const Tri& b, float& cx, float& cy, float& area) {
    if (a.maxX <= b.minX || b.maxX <= a.minX || a.maxY <= b.minY || b.maxY <= a.minY) return false;
    constexpr float kTouch = 0.05f;  // pixels
    auto separated = [&](const Tri& t, const Tri& o) {
        for (int e = 0; e < 3; ++e) {
            const DrawVertex& p = t.v[e];
            const DrawVertex& q = t.v[(e + 1) % 3];
            const DrawVertex& r = t.v[(e + 2) % 3];
            float ex = q.x - p.x, ey = q.y - p.y;
            // Within a factor of 1.5 of the edge's length: enough for a tolerance.
            float len = std::max(std::abs(ex), std::abs(ey)) * 1.2f;
            if (len < 1e-6f) return true;
            float side = Cross2(ex, ey, r.x - p.x, r.y - p.y) > 0.0f ? 1.0f : -1.0f;
            bool allOut = true;
            const float touch = kTouch * len;
            for (int k = 0; k < 3 && allOut; ++k)
                allOut = side * Cross2(ex, ey, o.v[k].x - p.x, o.v[k].y - p.y) <= touch;
            if (allOut) return true;
        }
        return false;
    };
    if (separated(a, b) || separated(b, a)) return false;
    // a clipped by b's three edges.
    float px[12], py[12], qx[12], qy[12];
    int n = 3;
    for (int k = 0; k < 3; ++k) {
        px[k] = a.v[k].x;
        py[k] = a.v[k].y;
    }
    for (int e = 0; e < 3 && n >= 3; ++e) {
        const DrawVertex& p = b.v[e];
        const DrawVertex& q = b.v[(e + 1) % 3];
        const DrawVertex& r = b.v[(e + 2) % 3];
        float ex = q.x - p.x, ey = q.y - p.y;
        float side = Cross2(ex, ey, r.x - p.x, r.y - p.y) > 0.0f ? 1.0f : -1.0f;
        int m = 0;
        for (int i = 0; i < n; ++i) {
            int j = (i + 1) % n;
            float di = side * Cross2(ex, ey, px[i] - p.x, py[i] - p.y);
            float dj = side * Cross2(ex, ey, px[j] - p.x, py[j] - p.y);
            if (di >= 0.0f && m < 12) {
                qx[m] = px[i];
                qy[m++] = py[i];
            }
            if ((di >= 0.0f) != (dj >= 0.0f) && m < 12) {
                float t = di / (di - dj);
                qx[m] = px[i] + (px[j] - px[i]) * t;
                qy[m++] = py[i] + (py[j] - py[i]) * t;
            }
        }
        n = m;
        std::copy(qx, qx + m, px);
        std::copy(qy, qy + m, py);
    }
    if (n < 3) return false;
    float twice = 0.0f, sx = 0.0f, sy = 0.0f;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        float c = Cross2(px[i], py[i], px[j], py[j]);
        twice += c;
        sx += (px[i] + px[j]) * c;
        sy += (py[i] + py[j]) * c;
    }
    area = std::abs(twice) * 0.5f;
    if (area < 0.25f) return false;
    cx = sx / (3.0f * twice);
    cy = sy / (3.0f * twice);
    return true;
}

// The view depth of the triangle's plane under a screen point.
float DepthAt(const Tri& t, float x, float y, bool orthographic) {
    const DrawVertex* v = t.v;
    float den = (v[1].y - v[2].y) * (v[0].x - v[2].x) + (v[2].x - v[1].x) * (v[0].y - v[2].y);
    if (std::abs(den) < 1e-12f) return t.depth;
    float l0 = ((v[1].y - v[2].y) * (x - v[2].x) + (v[2].x - v[1].x) * (y - v[2].y)) / den;
    float l1 = ((v[2].y - v[0].y) * (x - v[2].x) + (v[0].x - v[2].x) * (y - v[2].y)) / den;
    float l2 = 1.0f - l0 - l1;
    if (orthographic) return l0 * t.z[0] + l1 * t.z[1] + l2 * t.z[2];
    // 1/z runs straight across the screen under a perspective view.
    float inv = l0 / t.z[0] + l1 / t.z[1] + l2 / t.z[2];
    return inv > 1e-12f ? 1.0f / inv : t.depth;
}

// +1 when a lies behind b where they overlap, -1 when in front, 0 when that
// does not tell (no overlap, or the same depth there); `area` is the overlap.
int TriBehind(const Tri& a, const Tri& b, bool orthographic, float& area) {
    float x, y;
    if (!Overlap(a, b, x, y, area)) return 0;
    float za = DepthAt(a, x, y, orthographic), zb = DepthAt(b, x, y, orthographic);
    float tolerance = 1e-5f * std::max(std::abs(za), std::abs(zb)) + 1e-6f;
    if (za > zb + tolerance) return 1;
    if (zb > za + tolerance) return -1;
    return 0;
}

// Two boxes parted by a plane: +1 when a lies behind b (the eye is on b's
// side), -1 when in front, 0 when no plane parts them.
int BoxBehind(const Box& a, const Box& b, bool orthographic) {
    Vector3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = a.axis[i];
    for (int i = 0; i < 3; ++i) axes[n++] = b.axis[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) axes[n++] = Vector3::Cross(a.axis[i], b.axis[j]);
    float bestGap = -Mathf::Infinity, bestAllowed = 0.0f;
    int result = 0;
    for (int k = 0; k < n; ++k) {
        Vector3 l = axes[k];
        float len2 = l.sqrMagnitude();
        if (len2 < 1e-8f) continue;
        l = l / std::sqrt(len2);
        float ca = Vector3::Dot(a.center, l), cb = Vector3::Dot(b.center, l);
        float ra = 0.0f, rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ra += a.half[i] * std::abs(Vector3::Dot(a.axis[i], l));
            rb += b.half[i] * std::abs(Vector3::Dot(b.axis[i], l));
        }
        float aBelow = (cb - rb) - (ca + ra);  // a entirely on the low side of b
        float aAbove = (ca - ra) - (cb + rb);
        float gap = std::max(aBelow, aAbove);
        if (gap <= bestGap) continue;
        bestGap = gap;
        // Sunk into each other by less than half the thinner one (a tile into
        // its floor, a blade into its slot, a lid onto its box): still one
        // above the other.
        bestAllowed = std::min(ra, rb);
        bool aHigh = aAbove > aBelow;
        float plane = aHigh ? (ca - ra + cb + rb) * 0.5f : (ca + ra + cb - rb) * 0.5f;
        // The eye sits at the origin; an orthographic one far behind along -z.
        bool eyeHigh = orthographic ? l.z < 0.0f : 0.0f > plane;
        result = eyeHigh == aHigh ? -1 : 1;
    }
    return bestGap >= -std::max(1e-5f, bestAllowed) ? result : 0;
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Shade(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

// Keeps the part of the polygon with x on the kept side of the plane x = at.
void ClipX(Poly& poly, float at, bool keepAbove) {
    if (poly.n == 0) return;
    Poly out;
    auto inside = [&](const Corner& c) { return keepAbove ? c.local.x >= at : c.local.x <= at; };
    for (int i = 0; i < poly.n; ++i) {
        const Corner& a = poly.c[i];
        const Corner& b = poly.c[(i + 1) % poly.n];
        bool ia = inside(a), ib = inside(b);
        if (ia && out.n < 8) out.c[out.n++] = a;
        if (ia != ib && out.n < 8) {
            float t = (at - a.local.x) / (b.local.x - a.local.x);
            out.c[out.n++] = {Vector3::LerpUnclamped(a.local, b.local, t), Lerp(a.tint, b.tint, t),
                              Vector3::LerpUnclamped(a.normal, b.normal, t)};
        }
    }
    poly = out;
}

// The camera's view: eye space (x right, y up, z forward, in world units)
// and the projection to screen pixels, the same as Camera::WorldToScreenPoint.
struct View {
    const Camera* camera = nullptr;
    Matrix4x4 worldToEye;
    Quaternion inverseRotation;
    bool orthographic = false;
    float nearPlane = 0.3f;
    Rect pixels;
    float tanHalf = 1.0f;
    float aspect = 1.0f;
    float orthoSize = 5.0f;

    Vector3 Project(Vector3 eye) const {
        float halfHeight = orthographic ? orthoSize : tanHalf * eye.z;
        float halfWidth = halfHeight * aspect;
        if (halfHeight == 0.0f || halfWidth == 0.0f) return {pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f, eye.z};
        return {pixels.x + (0.5f + 0.5f * eye.x / halfWidth) * pixels.width,
                pixels.y + (0.5f + 0.5f * eye.y / halfHeight) * pixels.height, eye.z};
    }
    Vector3 ToScreen(Vector3 world) const { return Project(worldToEye.MultiplyPoint3x4(world)); }
    // Pixels per world unit at view depth z.
    float Scale(float z) const {
        if (orthographic) return pixels.height / std::max(1e-5f, 2.0f * orthoSize);
        return pixels.height / std::max(1e-5f, 2.0f * tanHalf * z);
    }
    bool Visible(const Vector3& screen) const {
        return screen.z > nearPlane && std::isfinite(screen.x) && std::isfinite(screen.y);
    }
};

// Where a mesh's colours and floats come from: a renderer's slots, or one
// material with a property block over it (an immediate draw).
struct Look {
    const Renderer* renderer = nullptr;
    const Material* material = nullptr;
    const MaterialPropertyBlock* block = nullptr;

    Color ResolveColor(size_t slot, const char* property, Color fallback) const {
        if (renderer) return renderer->ResolveColor(slot, property, fallback);
        if (block && block->HasColor(property)) return block->GetColor(property);
        if (material && material->HasColor(property)) return material->GetColor(property);
        return fallback;
    }
    float ResolveFloat(size_t slot, const char* property, float fallback) const {
        if (renderer) return renderer->ResolveFloat(slot, property, fallback);
        if (block && block->HasFloat(property)) return block->GetFloat(property);
        if (material && material->HasFloat(property)) return material->GetFloat(property);
        return fallback;
    }
};

// A renderer's piece, for outlines of the same mesh at the same place.
struct Drawn {
    const engine::Mesh* mesh = nullptr;
    Matrix4x4 model;
    size_t piece = 0;
    float fillMin = 1.0f;
    float fillMax = 1.0f;
};

bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

// Kept from frame to frame (one per thread) so its buffers and the memos
// outlive a frame; Start readies it for the next view.
class Collector {
public:
    void Start(const View& view) {
        m_view = view;
        m_lightEye = view.inverseRotation * WorldRenderer::LightDirection();
        m_used = 0;
        m_drawn.clear();
        m_directions.clear();
        m_occurrences.clear();
        ++m_tick;
        // What a projection reads of the view.
        m_viewKey.clear();
        for (float f : view.worldToEye.m) m_viewKey.push_back(f);
        for (float f : {view.inverseRotation.x, view.inverseRotation.y, view.inverseRotation.z, view.inverseRotation.w,
                        view.orthographic ? 1.0f : 0.0f, view.nearPlane, view.pixels.x, view.pixels.y,
                        view.pixels.width, view.pixels.height, view.tanHalf, view.aspect, view.orthoSize})
            m_viewKey.push_back(f);
    }

    bool busy = false;

    void Renderer(const engine::Renderer* r, const engine::Mesh* mesh) {
        if (!mesh || mesh->vertices().empty() || !r->transform()) return;
        Look look;
        look.renderer = r;
        GameObject* owner = r->gameObject();
        Matrix4x4 model = r->transform()->localToWorldMatrix();
        size_t piece = Mesh(mesh, model, look, -1, owner ? &owner->name() : nullptr, r);
        Drawn d;
        d.mesh = mesh;
        d.model = model;
        d.piece = piece;
        d.fillMin = std::clamp(r->ResolveFloat(0, MeshRenderer::kFillFromMinX, 1.0f), 0.0f, 1.0f);
        d.fillMax = std::clamp(r->ResolveFloat(0, MeshRenderer::kFillFromMaxX, 1.0f), 0.0f, 1.0f);
        m_drawn.push_back(d);
    }

    // An immediate draw of the standard look, one piece per instance.
    void Immediate(const MeshDraw& draw) {
        Look look;
        look.material = draw.material.get();
        look.block = draw.properties ? &*draw.properties : nullptr;
        for (const Matrix4x4& model : draw.matrices)
            Mesh(draw.mesh.get(), model, look, draw.subMesh, &draw.material->name(), draw.mesh.get());
    }

    // The outline fill of an immediate draw, one piece per instance: drawn
    // right behind the renderer of the same mesh at the same place (with its
    // fill cut), else behind its own nearest point.
    void Outline(const MeshDraw& draw) {
        const engine::Mesh* mesh = draw.mesh.get();
        if (!mesh || mesh->vertices().empty()) return;
        Look look;
        look.material = draw.material.get();
        look.block = draw.properties ? &*draw.properties : nullptr;
        auto test = static_cast<int32_t>(look.ResolveFloat(0, shaders::kZTest, float(CompareFunction::Always)));
        if (test == static_cast<int32_t>(CompareFunction::Greater) ||
            test == static_cast<int32_t>(CompareFunction::Never))
            return;
        Color color = look.ResolveColor(0, shaders::kOutlineColor, Color::white());
        if (color.a <= 0.0f) return;
        float width = look.ResolveFloat(0, shaders::kOutlineWidth, 0.0f);
        if (!(width > 0.0f) || !std::isfinite(width)) return;
        width = std::min(width, 200.0f);

        const auto& vertices = mesh->vertices();
        const size_t n = vertices.size();
        const std::vector<Vector3>& directions = OutlineDirections(*mesh);
        const auto& tris = mesh->triangles();
        auto [start, count] = mesh->subMeshCount() > 1 ? mesh->SubMeshRange(draw.subMesh)
                                                       : std::pair<size_t, size_t>{0, tris.size()};
        for (const Matrix4x4& model : draw.matrices) {
            const Drawn* owner = nullptr;
            for (const Drawn& d : m_drawn)
                if (d.mesh == mesh && SameMatrix(d.model, model)) {
                    owner = &d;
                    break;
                }
            float fillMin = owner ? owner->fillMin : 1.0f;
            float fillMax = owner ? owner->fillMax : 1.0f;
            bool clip = fillMin < 1.0f || fillMax < 1.0f;
            float lo = 0.0f, hi = 0.0f;
            if (clip) {
                Bounds local = mesh->bounds();
                float minX = local.min().x, length = local.max().x - minX;
                lo = minX + (1.0f - fillMin) * length;
                hi = minX + length - (1.0f - fillMax) * length;
                if (lo >= hi) continue;
            }
            Matrix4x4 modelToEye = m_view.worldToEye * model;
            Piece& piece = Begin(nullptr);
            piece.source = &draw.material->name();
            piece.sortTriangles = false;
            float nearest = Mathf::Infinity;
            auto push = [&](const Corner& c) {
                Vector3 eye = modelToEye.MultiplyPoint3x4(c.local);
                nearest = std::min(nearest, eye.z);
                // Pushed across the screen: `width` pixels for a normal that
                // lies in the view plane, less as it turns toward the camera.
                Vector3 dir = modelToEye.MultiplyVector(c.normal);
                float len = dir.magnitude();
                if (len > 1e-6f && eye.z > m_view.nearPlane) {
                    dir = dir / len;
                    float across = std::sqrt(dir.x * dir.x + dir.y * dir.y);
                    float k = width / (std::max(across, 0.5f) * m_view.Scale(eye.z));
                    eye.x += dir.x * k;
                    eye.y += dir.y * k;
                }
                return m_view.Project(eye);
            };
            for (size_t i = start; i + 3 <= start + count && i + 2 < tris.size(); i += 3) {
                int32_t idx[3] = {tris[i], tris[i + 1], tris[i + 2]};
                if (idx[0] < 0 || idx[1] < 0 || idx[2] < 0 || size_t(idx[0]) >= n || size_t(idx[1]) >= n ||
                    size_t(idx[2]) >= n)
                    continue;
                Poly poly;
                for (int k = 0; k < 3; ++k)
                    poly.c[k] = {vertices[size_t(idx[k])], color, directions[size_t(idx[k])]};
                poly.n = 3;
                if (clip) {
                    ClipX(poly, lo, true);
                    ClipX(poly, hi, false);
                    if (poly.n < 3) continue;
                }
                Vector3 p[8];
                Color col[8];
                bool ok = true;
                for (int j = 0; j < poly.n && ok; ++j) {
                    p[j] = push(poly.c[j]);
                    col[j] = color;
                    ok = m_view.Visible(p[j]);
                }
                if (!ok) continue;
                for (int j = 1; j + 1 < poly.n; ++j) Add(piece, p, col, 0, size_t(j), size_t(j + 1), 0.0f);
            }
            if (owner) {
                piece.attachedTo = static_cast<int>(owner->piece);
            } else {
                // Behind where the mesh itself would be.
                piece.depth = nearest + 1e-3f;
                piece.loose = true;
            }
        }
    }

    // Returns the index of the mesh's piece.
    size_t Mesh(const engine::Mesh* mesh, const Matrix4x4& model, const Look& look, int32_t onlySubMesh,
                const std::string* source, const void* who) {
        size_t pieceIndex = m_used;
        Piece& piece = Begin(nullptr, who);
        piece.source = source;
        int32_t subMeshes = std::max(1, mesh->subMeshCount());
        m_looks.clear();
        for (int32_t s = 0; s < subMeshes; ++s) {
            if (onlySubMesh >= 0 && s != onlySubMesh) continue;
            size_t slot = onlySubMesh >= 0 ? 0 : static_cast<size_t>(s);
            SlotLook& l = m_looks.emplace_back();
            l.base = look.ResolveColor(slot, Material::kMainColor, Color::white());
            l.fillMin = std::clamp(look.ResolveFloat(slot, MeshRenderer::kFillFromMinX, 1.0f), 0.0f, 1.0f);
            l.fillMax = std::clamp(look.ResolveFloat(slot, MeshRenderer::kFillFromMaxX, 1.0f), 0.0f, 1.0f);
        }
        Projection* memo = nullptr;
        if (who) {
            memo = &m_projections[MemoKey{m_view.camera, who, piece.occurrence}];
            memo->lastUse = m_tick;
            m_key.clear();
            for (float f : model.m) m_key.push_back(f);
            m_key.insert(m_key.end(), m_viewKey.begin(), m_viewKey.end());
            for (const SlotLook& l : m_looks)
                for (float f : {l.base.r, l.base.g, l.base.b, l.base.a, l.fillMin, l.fillMax}) m_key.push_back(f);
            if (memo->mesh == mesh && memo->revision == mesh->revision() && memo->onlySubMesh == onlySubMesh &&
                memo->key.size() == m_key.size() &&
                std::memcmp(memo->key.data(), m_key.data(), m_key.size() * sizeof(float)) == 0) {
                piece.tris.assign(memo->tris.begin(), memo->tris.end());
                piece.depth = memo->depth;
                piece.minX = memo->minX;
                piece.maxX = memo->maxX;
                piece.minY = memo->minY;
                piece.maxY = memo->maxY;
                piece.hasBox = memo->hasBox;
                piece.box = memo->box;
                piece.convex = memo->convex;
                return pieceIndex;
            }
        }
        Project(piece, mesh, model, onlySubMesh);
        if (memo) {
            memo->mesh = mesh;
            memo->revision = mesh->revision();
            memo->onlySubMesh = onlySubMesh;
            memo->key.swap(m_key);
            memo->tris.assign(piece.tris.begin(), piece.tris.end());
            memo->depth = piece.depth;
            memo->minX = piece.minX;
            memo->maxX = piece.maxX;
            memo->minY = piece.minY;
            memo->maxY = piece.maxY;
            memo->hasBox = piece.hasBox;
            memo->box = piece.box;
            memo->convex = piece.convex;
        }
        return pieceIndex;
    }

    // The mesh's triangles through the view, with the looks in m_looks.
    void Project(Piece& piece, const engine::Mesh* mesh, const Matrix4x4& model, int32_t onlySubMesh) {
        Matrix4x4 modelToEye = m_view.worldToEye * model;
        const auto& vertices = mesh->vertices();
        const auto& colors = mesh->colors();
        const auto& tris = mesh->triangles();
        size_t n = vertices.size();
        m_eye.resize(n);
        m_screen.resize(n);
        Vector3 low = n ? vertices[0] : Vector3::zero(), high = low;
        for (size_t i = 0; i < n; ++i) {
            const Vector3& v = vertices[i];
            low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
            high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
            m_eye[i] = modelToEye.MultiplyPoint3x4(v);
            m_screen[i] = m_view.Project(m_eye[i]);
        }
        Bounds local;
        local.SetMinMax(low, high);
        // The fill cuts need the mesh's extent along x; only measured when cutting.
        bool measured = false;
        float minX = 0.0f, length = 0.0f;
        SetBox(piece, local, modelToEye);
        piece.convex = mesh->IsConvex();
        int32_t subMeshes = std::max(1, mesh->subMeshCount());
        size_t looked = 0;
        for (int32_t s = 0; s < subMeshes; ++s) {
            if (onlySubMesh >= 0 && s != onlySubMesh) continue;
            const SlotLook& slotLook = m_looks[looked++];
            Color base = slotLook.base;
            if (base.a <= 0.0f) continue;
            float fillMin = slotLook.fillMin;
            float fillMax = slotLook.fillMax;
            bool clip = fillMin < 1.0f || fillMax < 1.0f;
            if (clip && !measured) {
                minX = local.min().x;
                length = local.max().x - minX;
                measured = true;
            }
            float lo = minX + (1.0f - fillMin) * length;
            float hi = minX + length - (1.0f - fillMax) * length;
            if (clip && lo >= hi) continue;
            auto [start, count] = subMeshes > 1 ? mesh->SubMeshRange(s) : std::pair<size_t, size_t>{0, tris.size()};
            for (size_t i = start; i + 3 <= start + count && i + 2 < tris.size(); i += 3) {
                int32_t ia = tris[i], ib = tris[i + 1], ic = tris[i + 2];
                if (ia < 0 || ib < 0 || ic < 0 || size_t(ia) >= n || size_t(ib) >= n || size_t(ic) >= n) continue;
                const Vector3& a = m_eye[ia];
                const Vector3& b = m_eye[ib];
                const Vector3& c = m_eye[ic];
                Vector3 normal = Vector3::Cross(b - a, c - a);
                float len2 = normal.sqrMagnitude();
                if (len2 < 1e-14f) continue;
                normal = normal / std::sqrt(len2);
                Vector3 toFace = m_view.orthographic ? Vector3::forward() : (a + b + c) / 3.0f;
                if (Vector3::Dot(normal, toFace) >= 0.0f) continue;  // facing away
                float k = WorldRenderer::kAmbient +
                          (1.0f - WorldRenderer::kAmbient) * std::max(0.0f, Vector3::Dot(normal, m_lightEye));
                auto tint = [&](int32_t v) { return size_t(v) < colors.size() ? colors[size_t(v)] : Color::white(); };
                if (!clip) {
                    if (!m_view.Visible(m_screen[ia]) || !m_view.Visible(m_screen[ib]) || !m_view.Visible(m_screen[ic]))
                        continue;
                    Vector3 p[3] = {m_screen[ia], m_screen[ib], m_screen[ic]};
                    Color col[3] = {Shade(Mul(base, tint(ia)), k), Shade(Mul(base, tint(ib)), k),
                                    Shade(Mul(base, tint(ic)), k)};
                    Add(piece, p, col, 0, 1, 2, 0.0f);
                    continue;
                }
                Poly poly;
                poly.c[0] = {vertices[ia], tint(ia), {}};
                poly.c[1] = {vertices[ib], tint(ib), {}};
                poly.c[2] = {vertices[ic], tint(ic), {}};
                poly.n = 3;
                ClipX(poly, lo, true);
                ClipX(poly, hi, false);
                if (poly.n < 3) continue;
                Vector3 p[8];
                Color col[8];
                bool ok = true;
                for (int j = 0; j < poly.n && ok; ++j) {
                    p[j] = m_view.Project(modelToEye.MultiplyPoint3x4(poly.c[j].local));
                    col[j] = Shade(Mul(base, poly.c[j].tint), k);
                    ok = m_view.Visible(p[j]);
                }
                if (!ok) continue;
                for (int j = 1; j + 1 < poly.n; ++j) Add(piece, p, col, 0, size_t(j), size_t(j + 1), 0.0f);
            }
        }
    }

    void Line(LineRenderer* r) {
        std::vector<Vector3> points = r->WorldPositions();
        if (points.size() < 2) return;
        if (r->loop) points.push_back(points.front());
        Color tint = r->ResolveColor(0, Material::kMainColor, Color::white());
        Piece& piece = Begin(r->gameObject(), r);
        piece.convex = true;  // a band of one colour: its far to near order is enough
        size_t segments = points.size() - 1;
        for (size_t i = 0; i < segments; ++i) {
            float t0 = static_cast<float>(i) / static_cast<float>(segments);
            float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
            Vector3 a = m_view.ToScreen(points[i]);
            Vector3 b = m_view.ToScreen(points[i + 1]);
            if (!m_view.Visible(a) || !m_view.Visible(b)) continue;
            float wa = (r->startWidth + (r->endWidth - r->startWidth) * t0) * r->widthMultiplier * m_view.Scale(a.z);
            float wb = (r->startWidth + (r->endWidth - r->startWidth) * t1) * r->widthMultiplier * m_view.Scale(b.z);
            float dx = b.x - a.x, dy = b.y - a.y;
            float len = std::sqrt(dx * dx + dy * dy);
            if (len < 1e-4f) continue;
            float nx = -dy / len, ny = dx / len;
            Color ca = Mul(Lerp(r->startColor, r->endColor, t0), tint);
            Color cb = Mul(Lerp(r->startColor, r->endColor, t1), tint);
            Vector3 quad[4] = {{a.x + nx * wa * 0.5f, a.y + ny * wa * 0.5f, a.z},
                               {b.x + nx * wb * 0.5f, b.y + ny * wb * 0.5f, b.z},
                               {b.x - nx * wb * 0.5f, b.y - ny * wb * 0.5f, b.z},
                               {a.x - nx * wa * 0.5f, a.y - ny * wa * 0.5f, a.z}};
            Color cols[4] = {ca, cb, cb, ca};
            // A little toward the camera, so a line on a surface stays above it.
            Add(piece, quad, cols, 0, 1, 2, 0.02f);
            Add(piece, quad, cols, 0, 2, 3, 0.02f);
        }
    }

    void Particles(ParticleSystem* ps) {
        if (ps->particles().empty()) return;
        Color tint = ps->sharedMaterial() ? ps->sharedMaterial()->color() : Color::white();
        Piece& piece = Begin(ps->gameObject(), ps);
        piece.convex = true;  // flat chips facing the camera: far to near is exact
        for (const ParticleSystem::Particle& p : ps->particles()) {
            Vector3 s = m_view.ToScreen(p.position);
            if (!m_view.Visible(s)) continue;
            float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            float size = p.size * (ps->sizeOverLifetime ? 1.0f - life : 1.0f) * m_view.Scale(s.z);
            if (size < 0.5f) continue;
            Color c = Mul(p.color, tint);
            float angle = p.rotation * Mathf::Deg2Rad;
            float h = size * 0.5f;
            // A chip: a slightly uneven four-sided flake.
            const float reach[4] = {1.0f, 0.7f, 0.9f, 0.6f};
            Vector3 quad[4];
            for (int k = 0; k < 4; ++k) {
                float a = angle + static_cast<float>(k) * Mathf::PI * 0.5f;
                quad[k] = {s.x + std::cos(a) * h * reach[k] * 1.4f, s.y + std::sin(a) * h * reach[k], s.z};
            }
            Color cols[4] = {c, Shade(c, 0.8f), c, Shade(c, 1.15f)};
            Add(piece, quad, cols, 0, 1, 2, 0.05f);
            Add(piece, quad, cols, 0, 2, 3, 0.05f);
        }
    }

    void Emit(DisplayList& list) {
        std::vector<uint32_t>& ranked = m_rankedPieces;
        std::vector<uint32_t>& byX = m_byXPieces;
        ranked.clear();
        byX.clear();
        for (size_t i = 0; i < m_used; ++i) {
            Piece& p = m_pieces[i];
            if (p.attachedTo >= 0) continue;
            ranked.push_back(static_cast<uint32_t>(i));
            if (p.tris.empty()) continue;
            if (!p.loose) byX.push_back(static_cast<uint32_t>(i));
            Remember(p);
        }
        std::stable_sort(ranked.begin(), ranked.end(), [&](uint32_t ia, uint32_t ib) {
            const Piece& a = m_pieces[ia];
            const Piece& b = m_pieces[ib];
            if (a.depth != b.depth) return a.depth > b.depth;
            return a.order < b.order;
        });
        // Where two objects overlap on screen, the one behind draws first.
        std::sort(byX.begin(), byX.end(), [&](uint32_t a, uint32_t b) { return m_pieces[a].minX < m_pieces[b].minX; });
        m_pieceOrder.Reset(m_used);
        for (size_t i = 0; i < byX.size(); ++i) {
            const Piece& a = m_pieces[byX[i]];
            for (size_t j = i + 1; j < byX.size(); ++j) {
                const Piece& b = m_pieces[byX[j]];
                if (b.minX >= a.maxX) break;
                if (b.maxY <= a.minY || b.minY >= a.maxY) continue;
                int s = PairBehind(a, b);
                if (s > 0) m_pieceOrder.Before(byX[i], byX[j]);
                else if (s < 0) m_pieceOrder.Before(byX[j], byX[i]);
            }
        }
        m_pieceOrder.Apply(ranked);
        // Outlines right before the object they surround.
        std::vector<std::pair<uint32_t, uint32_t>>& attached = m_attached;
        attached.clear();
        for (size_t i = 0; i < m_used; ++i)
            if (m_pieces[i].attachedTo >= 0)
                attached.emplace_back(static_cast<uint32_t>(m_pieces[i].attachedTo), static_cast<uint32_t>(i));
        std::sort(attached.begin(), attached.end());
        std::vector<uint32_t>& order = m_order;
        order.clear();
        for (uint32_t i : ranked) {
            auto at = std::lower_bound(attached.begin(), attached.end(), std::pair<uint32_t, uint32_t>{i, 0});
            for (; at != attached.end() && at->first == i; ++at) order.push_back(at->second);
            order.push_back(i);
        }
        for (uint32_t index : order) {
            Piece& piece = m_pieces[index];
            if (piece.tris.empty()) continue;
            const std::vector<uint32_t>* inner = piece.sortTriangles ? &SortTriangles(piece) : nullptr;
            DrawCommand& cmd = list.commands.emplace_back();
            cmd.kind = DrawKind::Triangles;
            cmd.source = piece.source ? *piece.source : std::string();
            const size_t n = piece.tris.size();
            const Tri& first = piece.tris[inner ? (*inner)[0] : 0];
            cmd.color = first.v[0].color;
            cmd.vertices.resize(n * 3);
            DrawVertex* out = cmd.vertices.data();
            float minX = first.v[0].x, maxX = minX, minY = first.v[0].y, maxY = minY;
            for (size_t k = 0; k < n; ++k) {
                const Tri& t = piece.tris[inner ? (*inner)[k] : k];
                for (const DrawVertex& v : t.v) {
                    *out++ = v;
                    minX = std::min(minX, v.x);
                    maxX = std::max(maxX, v.x);
                    minY = std::min(minY, v.y);
                    maxY = std::max(maxY, v.y);
                }
            }
            cmd.x = minX;
            cmd.y = minY;
            cmd.width = maxX - minX;
            cmd.height = maxY - minY;
        }
        // Memos of objects gone for a while.
        if (m_tick % 8 == 0) {
            std::erase_if(m_memos, [&](const auto& entry) { return entry.second.lastUse + 8 < m_tick; });
            std::erase_if(m_projections, [&](const auto& entry) { return entry.second.lastUse + 8 < m_tick; });
            std::erase_if(m_pairs, [&](const auto& entry) { return entry.second.lastUse + 8 < m_tick; });
        }
    }

private:
    Piece& Begin(GameObject* owner, const void* who = nullptr) {
        if (m_used == m_pieces.size()) m_pieces.emplace_back();
        Piece& p = m_pieces[m_used++];
        std::vector<Tri> tris = std::move(p.tris);
        tris.clear();
        p = Piece();
        p.tris = std::move(tris);
        p.depth = Mathf::Infinity;
        p.order = static_cast<double>(m_used);
        p.source = owner ? &owner->name() : nullptr;
        p.who = who;
        if (who) p.occurrence = m_occurrences[who]++;
        return p;
    }

    // Finds the piece's memo and keeps it only if the piece is exactly what it
    // was; otherwise it takes the new content under a fresh number.
    void Remember(Piece& piece) {
        if (!piece.who) return;
        Memo& memo = m_memos[MemoKey{m_view.camera, piece.who, piece.occurrence}];
        memo.lastUse = m_tick;
        const size_t n = piece.tris.size();
        bool same = memo.version != 0 && memo.shape.size() == n * kShapeFloats && memo.hasBox == piece.hasBox &&
                    memo.convex == piece.convex && memo.orthographic == m_view.orthographic &&
                    (!piece.hasBox || SameBox(memo.box, piece.box));
        float shape[kShapeFloats];
        for (size_t i = 0; same && i < n; ++i) {
            ShapeOf(piece.tris[i], shape);
            same = std::memcmp(shape, memo.shape.data() + i * kShapeFloats, sizeof(shape)) == 0;
        }
        if (!same) {
            memo.shape.resize(n * kShapeFloats);
            for (size_t i = 0; i < n; ++i) ShapeOf(piece.tris[i], memo.shape.data() + i * kShapeFloats);
            memo.box = piece.box;
            memo.hasBox = piece.hasBox;
            memo.convex = piece.convex;
            memo.orthographic = m_view.orthographic;
            memo.ordered = false;
            memo.version = ++m_versions;
        }
        piece.version = memo.version;
    }

    Memo* MemoOf(const Piece& piece) {
        if (!piece.version) return nullptr;
        auto it = m_memos.find(MemoKey{m_view.camera, piece.who, piece.occurrence});
        return it != m_memos.end() && it->second.version == piece.version ? &it->second : nullptr;
    }

    // Behind, remembered for pairs of objects that stayed the same.
    int PairBehind(const Piece& a, const Piece& b) {
        if (!a.version || !b.version) return Behind(a, b);
        auto [it, fresh] = m_pairs.try_emplace({a.version, b.version});
        if (fresh) it->second.behind = static_cast<int8_t>(Behind(a, b));
        it->second.lastUse = m_tick;
        return it->second.behind;
    }

    void Add(Piece& piece, const Vector3* p, const Color* c, size_t a, size_t b, size_t d, float bias) {
        Tri t;
        t.depth = (p[a].z + p[b].z + p[d].z) / 3.0f - bias;
        size_t idx[3] = {a, b, d};
        t.minX = t.maxX = p[a].x;
        t.minY = t.maxY = p[a].y;
        for (int k = 0; k < 3; ++k) {
            Color col = c[idx[k]];
            // A colour of exactly zero reads as "unset" to the painter; keep it black.
            if (col.r == 0.0f && col.g == 0.0f && col.b == 0.0f && col.a == 0.0f) col.a = 1e-6f;
            const Vector3& q = p[idx[k]];
            t.v[k] = {q.x, q.y, col};
            t.z[k] = q.z - bias;
            t.minX = std::min(t.minX, q.x);
            t.maxX = std::max(t.maxX, q.x);
            t.minY = std::min(t.minY, q.y);
            t.maxY = std::max(t.maxY, q.y);
            piece.depth = std::min(piece.depth, q.z - bias);
        }
        piece.minX = std::min(piece.minX, t.minX);
        piece.maxX = std::max(piece.maxX, t.maxX);
        piece.minY = std::min(piece.minY, t.minY);
        piece.maxY = std::max(piece.maxY, t.maxY);
        piece.tris.push_back(t);
    }

    // The mesh's bounds as a box in eye space, for parting objects by a plane.
    static void SetBox(Piece& piece, const Bounds& local, const Matrix4x4& modelToEye) {
        const Vector3 units[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
        const float extents[3] = {local.extents.x, local.extents.y, local.extents.z};
        piece.box.center = modelToEye.MultiplyPoint3x4(local.center);
        for (int k = 0; k < 3; ++k) {
            Vector3 d = modelToEye.MultiplyVector(units[k]);
            float len = d.magnitude();
            if (!(len > 1e-6f) || !std::isfinite(len) || !std::isfinite(extents[k])) return;
            piece.box.axis[k] = d / len;
            piece.box.half[k] = std::abs(extents[k]) * len;
        }
        piece.hasBox = std::isfinite(piece.box.center.x) && std::isfinite(piece.box.center.y) &&
                       std::isfinite(piece.box.center.z);
    }

    // Whether a lies behind b where they overlap (+1), in front (-1), or
    // neither tells (0): parted by a plane if their boxes allow, else by the
    // depths where their triangles overlap, weighed by the overlapping area.
    int Behind(const Piece& a, const Piece& b) {
        if (a.hasBox && b.hasBox) {
            int parted = BoxBehind(a.box, b.box, m_view.orthographic);
            if (parted != 0) return parted;
        }
        m_nearA.clear();
        m_nearB.clear();
        auto near = [](const Tri& t, const Piece& o) {
            return t.maxX > o.minX && t.minX < o.maxX && t.maxY > o.minY && t.minY < o.maxY;
        };
        for (const Tri& t : a.tris)
            if (near(t, b)) m_nearA.push_back(&t);
        for (const Tri& t : b.tris)
            if (near(t, a)) m_nearB.push_back(&t);
        double sum = 0.0;
        for (const Tri* ta : m_nearA)
            for (const Tri* tb : m_nearB) {
                if (ta->maxX <= tb->minX || tb->maxX <= ta->minX || ta->maxY <= tb->minY || tb->maxY <= ta->minY)
                    continue;
                float area = 0.0f;
                int s = TriBehind(*ta, *tb, m_view.orthographic, area);
                sum += s * static_cast<double>(area);
            }
        return sum > 0.0 ? 1 : sum < 0.0 ? -1 : 0;
    }

    // Far to near by their centres, then where one covers another inside the
    // object (parts passing through each other, details on a face), the
    // covered one first. Returns the order as indices into the triangles.
    const std::vector<uint32_t>& SortTriangles(const Piece& piece) {
        const std::vector<Tri>& tris = piece.tris;
        const size_t n = tris.size();
        Memo* memo = MemoOf(piece);
        if (memo && memo->ordered && memo->order.size() == n) return memo->order;
        std::vector<uint32_t>& sorted = m_sortedIndex;
        sorted.resize(n);
        std::iota(sorted.begin(), sorted.end(), 0u);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](uint32_t a, uint32_t b) { return tris[a].depth > tris[b].depth; });
        std::vector<uint32_t>* result = &sorted;
        if (n >= 2 && !piece.convex) {
            auto at = [&](uint32_t position) -> const Tri& { return tris[sorted[position]]; };
            m_byX.resize(n);
            for (size_t i = 0; i < n; ++i) m_byX[i] = static_cast<uint32_t>(i);
            std::sort(m_byX.begin(), m_byX.end(), [&](uint32_t a, uint32_t b) { return at(a).minX < at(b).minX; });
            m_triOrder.Reset(n);
            for (size_t i = 0; i < n; ++i) {
                const Tri& a = at(m_byX[i]);
                for (size_t j = i + 1; j < n; ++j) {
                    const Tri& b = at(m_byX[j]);
                    if (b.minX >= a.maxX) break;
                    if (b.maxY <= a.minY || b.minY >= a.maxY) continue;
                    float area = 0.0f;
                    int s = TriBehind(a, b, m_view.orthographic, area);
                    if (s > 0) m_triOrder.Before(m_byX[i], m_byX[j]);
                    else if (s < 0) m_triOrder.Before(m_byX[j], m_byX[i]);
                }
            }
            if (!m_triOrder.Empty()) {
                m_ranked.resize(n);
                for (size_t i = 0; i < n; ++i) m_ranked[i] = static_cast<uint32_t>(i);
                m_triOrder.Apply(m_ranked);
                for (uint32_t& position : m_ranked) position = sorted[position];
                result = &m_ranked;
            }
        }
        if (!memo) return *result;
        memo->order = *result;
        memo->ordered = true;
        return memo->order;
    }

    // Smoothed normals of the outlined meshes without their own (channel 3), once per frame.
    const std::vector<Vector3>& OutlineDirections(const engine::Mesh& mesh) {
        for (const auto& [m, dirs] : m_directions)
            if (m == &mesh) return dirs;
        std::vector<Vector3> dirs(mesh.vertices().size(), Vector3::zero());
        const auto& stored = mesh.uvs(3);
        if (stored.size() == dirs.size()) {
            // A zero entry means "no smoothed normal here": the vertex's own normal.
            const auto& normals = mesh.normals();
            for (size_t i = 0; i < dirs.size(); ++i) {
                Vector3 d{stored[i].x, stored[i].y, stored[i].z};
                if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f && i < normals.size()) d = normals[i];
                dirs[i] = d;
            }
        } else {
            dirs = mesh.SmoothedNormals();
        }
        m_directions.emplace_back(&mesh, std::move(dirs));
        return m_directions.back().second;
    }

    View m_view;
    Vector3 m_lightEye;
    Ordering m_pieceOrder, m_triOrder;
    std::vector<const Tri*> m_nearA, m_nearB;
    std::vector<uint32_t> m_byX, m_ranked, m_sortedIndex;
    std::vector<uint32_t> m_rankedPieces, m_byXPieces, m_order;
    std::vector<std::pair<uint32_t, uint32_t>> m_attached;
    std::vector<Drawn> m_drawn;
    std::vector<std::pair<const engine::Mesh*, std::vector<Vector3>>> m_directions;
    std::vector<Vector3> m_eye;
    std::vector<Vector3> m_screen;
    std::vector<Piece> m_pieces;  // the first m_used are this frame's; the rest keep their buffers
    size_t m_used = 0;
    std::unordered_map<const void*, uint32_t> m_occurrences;
    std::unordered_map<MemoKey, Memo, MemoKeyHash> m_memos;
    std::unordered_map<MemoKey, Projection, MemoKeyHash> m_projections;
    std::vector<SlotLook> m_looks;
    std::vector<float> m_viewKey, m_key;
    struct PairHash {
        size_t operator()(const std::pair<uint64_t, uint64_t>& p) const {
            return std::hash<uint64_t>()(p.first * 0x9e3779b97f4a7c15ull ^ p.second);
        }
    };
    // Pair orders by the content numbers of the two (numbers are never reused).
    struct PairOrder {
        int8_t behind = 0;
        uint64_t lastUse = 0;
    };
    std::unordered_map<std::pair<uint64_t, uint64_t>, PairOrder, PairHash> m_pairs;
    uint64_t m_versions = 0;
    uint64_t m_tick = 0;
};

}  // namespace

Vector3 WorldRenderer::LightDirection() { return Vector3{-0.3f, 1.0f, 0.4f}.normalized(); }

void WorldRenderer::Draw(DisplayList& list, const Camera* camera, const std::vector<MeshDraw>* draws) {
    Handle<Camera> main;
    if (!camera) {
        main = Camera::main();
        camera = main.get();
    }
    // A camera with a target texture draws there (DrawTarget), not on the screen.
    if (!camera || camera->targetTexture()) return;
    DrawView(list, *camera, draws);
}

void WorldRenderer::DrawTarget(DisplayList& list, const Camera& camera) {
    if (!camera.targetTexture()) return;
    DrawView(list, camera);
}

void WorldRenderer::DrawView(DisplayList& list, const Camera& cameraRef, const std::vector<MeshDraw>* draws) {
    const Camera* camera = &cameraRef;
    if (!camera->transform()) return;
    View view;
    view.camera = camera;
    const Transform* ct = camera->transform();
    view.inverseRotation = Quaternion::Inverse(ct->rotation());
    view.worldToEye = Matrix4x4::TRS(ct->position(), ct->rotation(), Vector3::one()).inverse();
    view.orthographic = camera->orthographic();
    view.nearPlane = std::max(1e-4f, camera->nearClipPlane());
    view.pixels = camera->pixelRect();
    view.tanHalf = std::tan(camera->fieldOfView() * Mathf::Deg2Rad * 0.5f);
    view.aspect = camera->aspect();
    view.orthoSize = camera->orthographicSize();
    if (view.pixels.height <= 0.0f || view.pixels.width <= 0.0f) return;
    LayerMask mask(camera->cullingMask());
    // One collector per thread, kept between frames; a nested pass (a camera
    // drawn while another is being drawn) gets a fresh one.
    static thread_local Collector kept;
    std::unique_ptr<Collector> nested;
    Collector* active = &kept;
    if (kept.busy) {
        nested = std::make_unique<Collector>();
        active = nested.get();
    }
    Collector& collector = *active;
    struct Busy {
        Collector& c;
        explicit Busy(Collector& collector) : c(collector) { c.busy = true; }
        ~Busy() { c.busy = false; }
    } busy(collector);
    collector.Start(view);
    engine::detail::ForEachComponent(false, [&](Component* c) {
        GameObject* go = c->gameObject();
        if (!go || !mask.Contains(go->layer())) return false;
        if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
            if (mr->isVisible()) collector.Renderer(mr, mr->mesh());
        } else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(c)) {
            if (sr->isVisible()) collector.Renderer(sr, sr->sharedMesh().get());
        } else if (auto* lr = dynamic_cast<LineRenderer*>(c)) {
            if (lr->isVisible()) collector.Line(lr);
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
            if (ps->isActiveAndEnabled()) collector.Particles(ps);
        }
        return false;
    });
    if (draws) {
        // Outlines last: they look for the renderer they sit behind.
        for (int outlines = 0; outlines < 2; ++outlines) {
            for (const MeshDraw& d : *draws) {
                if (!d.mesh || !d.material || !mask.Contains(d.layer)) continue;
                if (!d.allCameras && d.camera.get() != camera) continue;
                const std::string& shader = d.material->shader();
                bool isOutline = shader == shaders::kOutlineFill;
                if (shader == shaders::kOutlineMask || isOutline != (outlines == 1)) continue;
                if (isOutline) collector.Outline(d);
                else collector.Immediate(d);
            }
        }
    }
    collector.Emit(list);
}

}  // namespace engine::render
