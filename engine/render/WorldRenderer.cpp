#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"

namespace engine::render {

namespace {

struct Corner {
    Vector3 local;
    Color tint;
};

struct Tri {
    float depth = 0.0f;
    DrawVertex v[3];
    const std::string* source = nullptr;
};

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Shade(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

// Keeps the part of the polygon with x on the kept side of the plane x = at.
void ClipX(std::vector<Corner>& poly, float at, bool keepAbove) {
    if (poly.empty()) return;
    std::vector<Corner> out;
    auto inside = [&](const Corner& c) { return keepAbove ? c.local.x >= at : c.local.x <= at; };
    for (size_t i = 0; i < poly.size(); ++i) {
        const Corner& a = poly[i];
        const Corner& b = poly[(i + 1) % poly.size()];
        bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        if (ia != ib) {
            float t = (at - a.local.x) / (b.local.x - a.local.x);
            out.push_back({Vector3::LerpUnclamped(a.local, b.local, t), Lerp(a.tint, b.tint, t)});
        }
    }
    poly = std::move(out);
}

struct View {
    const Camera* camera = nullptr;
    Vector3 position;
    Vector3 forward;
    bool orthographic = false;
    float nearPlane = 0.3f;
    float pixelHeight = 1.0f;
    float tanHalf = 1.0f;

    // Pixels per world unit at view depth z.
    float Scale(float z) const {
        if (orthographic) return pixelHeight / std::max(1e-5f, 2.0f * camera->orthographicSize());
        return pixelHeight / std::max(1e-5f, 2.0f * tanHalf * z);
    }
};

class Collector {
public:
    explicit Collector(const View& view) : m_view(view) {}

    void Mesh(MeshRenderer* r) {
        const engine::Mesh* mesh = r->mesh();
        if (!mesh || mesh->vertices().empty()) return;
        const Transform* t = r->transform();
        Matrix4x4 world = t->localToWorldMatrix();
        const auto& vertices = mesh->vertices();
        const auto& colors = mesh->colors();
        const auto& tris = mesh->triangles();
        Bounds local = mesh->bounds();
        float length = local.max().x - local.min().x;
        Vector3 light = WorldRenderer::LightDirection();
        int32_t subMeshes = std::max(1, mesh->subMeshCount());
        for (int32_t s = 0; s < subMeshes; ++s) {
            size_t slot = static_cast<size_t>(s);
            Color base = r->ResolveColor(slot, Material::kMainColor, Color::white());
            if (base.a <= 0.0f) continue;
            float fillMin = std::clamp(r->ResolveFloat(slot, MeshRenderer::kFillFromMinX, 1.0f), 0.0f, 1.0f);
            float fillMax = std::clamp(r->ResolveFloat(slot, MeshRenderer::kFillFromMaxX, 1.0f), 0.0f, 1.0f);
            bool clip = fillMin < 1.0f || fillMax < 1.0f;
            float lo = local.min().x + (1.0f - fillMin) * length;
            float hi = local.max().x - (1.0f - fillMax) * length;
            if (clip && lo >= hi) continue;
            auto [start, count] = subMeshes > 1 ? mesh->SubMeshRange(s) : std::pair<size_t, size_t>{0, tris.size()};
            for (size_t i = start; i + 3 <= start + count && i + 2 < tris.size(); i += 3) {
                int32_t ia = tris[i], ib = tris[i + 1], ic = tris[i + 2];
                size_t n = vertices.size();
                if (ia < 0 || ib < 0 || ic < 0 || size_t(ia) >= n || size_t(ib) >= n || size_t(ic) >= n) continue;
                auto tint = [&](int32_t k) { return size_t(k) < colors.size() ? colors[size_t(k)] : Color::white(); };
                std::vector<Corner> poly{{vertices[ia], tint(ia)}, {vertices[ib], tint(ib)}, {vertices[ic], tint(ic)}};
                if (clip) {
                    ClipX(poly, lo, true);
                    ClipX(poly, hi, false);
                    if (poly.size() < 3) continue;
                }
                Vector3 a = world.MultiplyPoint3x4(vertices[ia]);
                Vector3 b = world.MultiplyPoint3x4(vertices[ib]);
                Vector3 c = world.MultiplyPoint3x4(vertices[ic]);
                Vector3 normal = Vector3::Cross(b - a, c - a);
                if (normal.sqrMagnitude() < 1e-14f) continue;
                normal = normal.normalized();
                Vector3 centre = (a + b + c) / 3.0f;
                Vector3 toFace = m_view.orthographic ? m_view.forward : centre - m_view.position;
                if (Vector3::Dot(normal, toFace) >= 0.0f) continue;  // facing away
                float k = WorldRenderer::kAmbient + (1.0f - WorldRenderer::kAmbient) *
                                                        std::max(0.0f, Vector3::Dot(normal, light));
                std::vector<Vector3> screen;
                std::vector<Color> shades;
                bool ok = true;
                for (const Corner& corner : poly) {
                    Vector3 p = m_view.camera->WorldToScreenPoint(world.MultiplyPoint3x4(corner.local));
                    if (!(p.z > m_view.nearPlane) || !std::isfinite(p.x) || !std::isfinite(p.y)) {
                        ok = false;
                        break;
                    }
                    screen.push_back(p);
                    shades.push_back(Shade(Mul(base, corner.tint), k));
                }
                if (!ok) continue;
                for (size_t j = 1; j + 1 < screen.size(); ++j) Add(screen, shades, 0, j, j + 1, r->gameObject(), 0.0f);
            }
        }
    }

    void Line(LineRenderer* r) {
        std::vector<Vector3> points = r->WorldPositions();
        if (points.size() < 2) return;
        if (r->loop) points.push_back(points.front());
        Color tint = r->ResolveColor(0, Material::kMainColor, Color::white());
        size_t segments = points.size() - 1;
        for (size_t i = 0; i < segments; ++i) {
            float t0 = static_cast<float>(i) / static_cast<float>(segments);
            float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
            Vector3 a = m_view.camera->WorldToScreenPoint(points[i]);
            Vector3 b = m_view.camera->WorldToScreenPoint(points[i + 1]);
            if (!(a.z > m_view.nearPlane) || !(b.z > m_view.nearPlane)) continue;
            float wa = (r->startWidth + (r->endWidth - r->startWidth) * t0) * r->widthMultiplier * m_view.Scale(a.z);
            float wb = (r->startWidth + (r->endWidth - r->startWidth) * t1) * r->widthMultiplier * m_view.Scale(b.z);
            float dx = b.x - a.x, dy = b.y - a.y;
            float len = std::sqrt(dx * dx + dy * dy);
            if (len < 1e-4f) continue;
            float nx = -dy / len, ny = dx / len;
            Color ca = Mul(Lerp(r->startColor, r->endColor, t0), tint);
            Color cb = Mul(Lerp(r->startColor, r->endColor, t1), tint);
            std::vector<Vector3> quad{{a.x + nx * wa * 0.5f, a.y + ny * wa * 0.5f, a.z},
                                      {b.x + nx * wb * 0.5f, b.y + ny * wb * 0.5f, b.z},
                                      {b.x - nx * wb * 0.5f, b.y - ny * wb * 0.5f, b.z},
                                      {a.x - nx * wa * 0.5f, a.y - ny * wa * 0.5f, a.z}};
            std::vector<Color> cols{ca, cb, cb, ca};
            // A little toward the camera, so a line on a surface stays above it.
            Add(quad, cols, 0, 1, 2, r->gameObject(), 0.02f);
            Add(quad, cols, 0, 2, 3, r->gameObject(), 0.02f);
        }
    }

    void Particles(ParticleSystem* ps) {
        if (ps->particles().empty()) return;
        Color tint = ps->sharedMaterial() ? ps->sharedMaterial()->color() : Color::white();
        for (const ParticleSystem::Particle& p : ps->particles()) {
            Vector3 s = m_view.camera->WorldToScreenPoint(p.position);
            if (!(s.z > m_view.nearPlane)) continue;
            float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            float size = p.size * (ps->sizeOverLifetime ? 1.0f - life : 1.0f) * m_view.Scale(s.z);
            if (size < 0.5f) continue;
            Color c = Mul(p.color, tint);
            float angle = p.rotation * Mathf::Deg2Rad;
            float h = size * 0.5f;
            std::vector<Vector3> quad;
            // A chip: a slightly uneven four-sided flake.
            const float reach[4] = {1.0f, 0.7f, 0.9f, 0.6f};
            for (int k = 0; k < 4; ++k) {
                float a = angle + static_cast<float>(k) * Mathf::PI * 0.5f;
                quad.push_back({s.x + std::cos(a) * h * reach[k] * 1.4f, s.y + std::sin(a) * h * reach[k], s.z});
            }
            std::vector<Color> cols{c, Shade(c, 0.8f), c, Shade(c, 1.15f)};
            Add(quad, cols, 0, 1, 2, ps->gameObject(), 0.05f);
            Add(quad, cols, 0, 2, 3, ps->gameObject(), 0.05f);
        }
    }

    void Emit(DisplayList& list) {
        std::stable_sort(m_tris.begin(), m_tris.end(), [](const Tri& a, const Tri& b) { return a.depth > b.depth; });
        DrawCommand* current = nullptr;
        const std::string* currentSource = nullptr;
        auto close = [&]() {
            if (!current) return;
            float minX = current->vertices[0].x, maxX = minX, minY = current->vertices[0].y, maxY = minY;
            for (const DrawVertex& v : current->vertices) {
                minX = std::min(minX, v.x);
                maxX = std::max(maxX, v.x);
                minY = std::min(minY, v.y);
                maxY = std::max(maxY, v.y);
            }
            current->x = minX;
            current->y = minY;
            current->width = maxX - minX;
            current->height = maxY - minY;
        };
        for (const Tri& t : m_tris) {
            if (!current || t.source != currentSource) {
                close();
                list.commands.emplace_back();
                current = &list.commands.back();
                current->kind = DrawKind::Triangles;
                current->color = t.v[0].color;
                current->source = t.source ? *t.source : std::string();
                currentSource = t.source;
            }
            current->vertices.insert(current->vertices.end(), t.v, t.v + 3);
        }
        close();
    }

private:
    void Add(const std::vector<Vector3>& p, const std::vector<Color>& c, size_t a, size_t b, size_t d,
             GameObject* owner, float bias) {
        Tri t;
        t.depth = (p[a].z + p[b].z + p[d].z) / 3.0f - bias;
        size_t idx[3] = {a, b, d};
        for (int k = 0; k < 3; ++k) {
            Color col = c[idx[k]];
            // A colour of exactly zero reads as "unset" to the painter; keep it black.
            if (col.r == 0.0f && col.g == 0.0f && col.b == 0.0f && col.a == 0.0f) col.a = 1e-6f;
            t.v[k] = {p[idx[k]].x, p[idx[k]].y, col};
        }
        t.source = owner ? &owner->name() : nullptr;
        m_tris.push_back(t);
    }

    View m_view;
    std::vector<Tri> m_tris;
};

}  // namespace

Vector3 WorldRenderer::LightDirection() { return Vector3{-0.3f, 1.0f, 0.4f}.normalized(); }

void WorldRenderer::Draw(DisplayList& list, const Camera* camera) {
    Handle<Camera> main;
    if (!camera) {
        main = Camera::main();
        camera = main.get();
    }
    if (!camera || !camera->transform() || camera->targetTexture()) return;
    View view;
    view.camera = camera;
    view.position = camera->transform()->position();
    view.forward = camera->transform()->forward();
    view.orthographic = camera->orthographic();
    view.nearPlane = std::max(1e-4f, camera->nearClipPlane());
    view.pixelHeight = camera->pixelRect().height;
    view.tanHalf = std::tan(camera->fieldOfView() * Mathf::Deg2Rad * 0.5f);
    if (view.pixelHeight <= 0.0f) return;
    LayerMask mask(camera->cullingMask());
    Collector collector(view);
    engine::detail::ForEachComponent(false, [&](Component* c) {
        GameObject* go = c->gameObject();
        if (!go || !mask.Contains(go->layer())) return false;
        if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
            if (mr->isVisible()) collector.Mesh(mr);
        } else if (auto* lr = dynamic_cast<LineRenderer*>(c)) {
            if (lr->isVisible()) collector.Line(lr);
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
            if (ps->isActiveAndEnabled()) collector.Particles(ps);
        }
        return false;
    });
    collector.Emit(list);
}

}  // namespace engine::render
