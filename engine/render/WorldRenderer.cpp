#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Drawables.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/pipeline/BuiltinShaders.h"
#include "engine/render/pipeline/Graphics.h"
#include "engine/runtime/EngineInternal.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"

namespace engine::render {

namespace {

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Shade(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

// The camera's view: eye space (x right, y up, z forward, in world units),
// its projection to clip space and the viewport in pixels, the same mapping
// as Camera::WorldToScreenPoint.
struct View {
    const Camera* camera = nullptr;
    Matrix4x4 worldToEye;
    Matrix4x4 projection;
    bool orthographic = false;
    float nearPlane = 0.3f;
    float tanHalf = 1.0f;
    float orthoSize = 5.0f;
    Rect pixels;
    Vector4 eye;

    void Set(const Camera& c) {
        camera = &c;
        const Transform* t = c.transform();
        worldToEye = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
        orthographic = c.orthographic();
        nearPlane = std::max(1e-4f, c.nearClipPlane());
        float farPlane = c.farClipPlane();
        if (!(farPlane > nearPlane * 1.001f)) farPlane = nearPlane * 1.001f + 0.01f;
        pixels = c.pixelRect();
        tanHalf = std::tan(c.fieldOfView() * Mathf::Deg2Rad * 0.5f);
        orthoSize = c.orthographicSize();
        float aspect = c.aspect();
        Matrix4x4 p;
        float n = nearPlane, f = farPlane;
        if (orthographic) {
            p(0, 0) = 1.0f / std::max(1e-6f, orthoSize * aspect);
            p(1, 1) = 1.0f / std::max(1e-6f, orthoSize);
            p(2, 2) = 2.0f / (f - n);
            p(2, 3) = -(f + n) / (f - n);
            Vector3 back = t->rotation() * Vector3{0.0f, 0.0f, -1.0f};
            eye = {back, 0.0f};
        } else {
            p(0, 0) = 1.0f / std::max(1e-6f, tanHalf * aspect);
            p(1, 1) = 1.0f / std::max(1e-6f, tanHalf);
            p(2, 2) = (f + n) / (f - n);
            p(2, 3) = -2.0f * f * n / (f - n);
            p(3, 2) = 1.0f;
            p(3, 3) = 0.0f;
            eye = {t->position(), 1.0f};
        }
        projection = p;
    }

    // Eye space to screen pixels, with the clip-space depth in z.
    Vector3 Project(Vector3 e) const {
        float x = projection(0, 0) * e.x, y = projection(1, 1) * e.y;
        float z = projection(2, 2) * e.z + projection(2, 3);
        float w = orthographic ? 1.0f : e.z;
        if (w == 0.0f) w = 1e-6f;
        return {pixels.x + (0.5f + 0.5f * x / w) * pixels.width, pixels.y + (0.5f + 0.5f * y / w) * pixels.height,
                z / w};
    }
    bool InFront(const Vector3& e) const { return orthographic ? e.z > -1e30f : e.z > nearPlane; }
    // Pixels per world unit at view depth z.
    float Scale(float z) const {
        if (orthographic) return pixels.height / std::max(1e-5f, 2.0f * orthoSize);
        return pixels.height / std::max(1e-5f, 2.0f * tanHalf * z);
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
        if (const Color* c = block ? block->FindColor(property) : nullptr) return *c;
        if (const Color* c = material ? material->FindColor(property) : nullptr) return *c;
        return fallback;
    }
    float ResolveFloat(size_t slot, const char* property, float fallback) const {
        if (renderer) return renderer->ResolveFloat(slot, property, fallback);
        if (const float* f = block ? block->FindFloat(property) : nullptr) return *f;
        if (const float* f = material ? material->FindFloat(property) : nullptr) return *f;
        return fallback;
    }
};

// The stretch of local x the fill amounts leave showing; false when nothing shows.
bool FillRange(const Bounds& local, float fillMin, float fillMax, float& from, float& to) {
    fillMin = std::clamp(fillMin, 0.0f, 1.0f);
    fillMax = std::clamp(fillMax, 0.0f, 1.0f);
    if (fillMin >= 1.0f && fillMax >= 1.0f) {
        from = -1e30f;
        to = 1e30f;
        return true;
    }
    float minX = local.min().x, length = local.max().x - minX;
    from = minX + (1.0f - fillMin) * length;
    to = minX + length - (1.0f - fillMax) * length;
    if (fillMin >= 1.0f) from = -1e30f;
    if (fillMax >= 1.0f) to = 1e30f;
    return from < to;
}

bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

// What the world pass draws of a component, learnt once per concrete type
// (one table lookup a component, however many kinds there are).
enum class Drawn : uint8_t { Nothing, Mesh, Skinned, Line, Particles };

Drawn KindOf(Component* c) {
    thread_local TypeSlot<Drawn> slots[kTypeSlots] = {};
    return AnswerForType(slots, &typeid(*c), [c] {
        return dynamic_cast<MeshRenderer*>(c)          ? Drawn::Mesh
               : dynamic_cast<SkinnedMeshRenderer*>(c) ? Drawn::Skinned
               : dynamic_cast<LineRenderer*>(c)        ? Drawn::Line
               : dynamic_cast<ParticleSystem*>(c)      ? Drawn::Particles
                                                       : Drawn::Nothing;
    });
}

// The Collector's lists, kept from frame to frame so a frame reuses the
// room the last one grew instead of asking the heap again.
struct Scratch {
    std::unordered_map<const Transform*, Matrix4x4> worlds;
    std::vector<DrawCommand> triangles, outlines, transparent;
    std::vector<float> depths;                // of the transparent commands
    // Opaque commands that come from renderers: their mesh and list index,
    // side by side so the outlines' search reads no whole command.
    std::vector<std::pair<const Mesh*, size_t>> rendererItems;
    std::vector<size_t> transparentRenderers; // transparent ones that do
    std::vector<std::pair<float, size_t>> order;
    bool busy = false;

    void Clear() {
        worlds.clear();
        triangles.clear();
        outlines.clear();
        transparent.clear();
        depths.clear();
        rendererItems.clear();
        transparentRenderers.clear();
        order.clear();
    }
};

// Where a mesh lands on screen: the box around it and its middle's depth.
struct Placement {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    float centerDepth = 0.0f;
};

// One view's commands, gathered by pass and emitted in drawing order. The
// view's depth clear and its opaque meshes go straight into the list; the
// later passes wait in the scratch lists until Emit.
class Collector {
public:
    Collector(const View& view, DisplayList& list) : m_view(view), m_list(list) {
        thread_local Scratch kept;
        if (kept.busy) {
            m_own = std::make_unique<Scratch>();
            m_s = m_own.get();
        } else {
            m_s = &kept;
            kept.busy = true;
        }
        m_s->Clear();
        m_first = list.commands.size();
        DrawCommand& clear = list.commands.emplace_back();
        clear.kind = DrawKind::ClearDepth;
        clear.x = clear.viewX = m_view.pixels.x;
        clear.y = clear.viewY = m_view.pixels.y;
        clear.width = clear.viewWidth = m_view.pixels.width;
        clear.height = clear.viewHeight = m_view.pixels.height;
        clear.source = m_view.camera->gameObject() ? m_view.camera->gameObject()->name() : std::string();
    }
    ~Collector() {
        if (!m_emitted) {
            // Left by a failure: the list gets nothing of this view.
            m_list.commands.erase(m_list.commands.begin() + static_cast<std::ptrdiff_t>(m_first),
                                  m_list.commands.end());
        }
        m_s->Clear();
        if (!m_own) m_s->busy = false;
    }
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    void Renderer(const engine::Renderer* r, std::shared_ptr<const Mesh> mesh) {
        if (!mesh || mesh->vertices().empty() || !r->transform()) return;
        Look look;
        look.renderer = r;
        GameObject* owner = r->gameObject();
        static const std::string kNoName;
        MeshItem(std::move(mesh), WorldOf(r->transform()), look, -1, owner ? owner->name() : kNoName);
    }

    // Transform::localToWorldMatrix, with the parents' matrices worked out
    // once for the whole pass (siblings share them).
    Matrix4x4 WorldOf(const Transform* t) {
        Matrix4x4 local = t->localMatrix();
        const Transform* parent = t->parent();
        if (!parent) return local;
        auto found = m_s->worlds.find(parent);
        if (found == m_s->worlds.end()) found = m_s->worlds.emplace(parent, WorldOf(parent)).first;
        return found->second * local;
    }

    // An immediate draw of the standard look, one command per instance.
    void Immediate(const MeshDraw& draw) {
        Look look;
        look.material = draw.material.get();
        look.block = draw.properties ? &*draw.properties : nullptr;
        for (const Matrix4x4& model : draw.matrices) MeshItem(draw.mesh, model, look, draw.subMesh, draw.material->name());
    }

    // The outline fill of an immediate draw, one command per instance, around
    // the renderer of the same mesh at the same place (with its fill cut).
    void Outline(const MeshDraw& draw) {
        const Mesh* mesh = draw.mesh.get();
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
        for (const Matrix4x4& model : draw.matrices) {
            DrawCommand* owner = nullptr;
            for (const auto& [itemMesh, i] : m_s->rendererItems) {
                if (itemMesh != mesh) continue;
                DrawCommand& c = m_list.commands[i];
                if (SameMatrix(c.model, model)) {
                    owner = &c;
                    break;
                }
            }
            for (size_t i : m_s->transparentRenderers) {
                if (owner) break;
                DrawCommand& c = m_s->transparent[i];
                if (c.mesh.get() == mesh && SameMatrix(c.model, model)) owner = &c;
            }
            MeshSlot slot;
            slot.subMesh = mesh->subMeshCount() > 1 ? draw.subMesh : -1;
            slot.color = color;
            if (owner && !owner->slots.empty()) {
                slot.showFromX = owner->slots[0].showFromX;
                slot.showToX = owner->slots[0].showToX;
                if (owner->slots[0].subMesh != 0 && owner->slots[0].subMesh != -1) {
                    // The renderer hides its first slot: the outline shows uncut.
                    slot.showFromX = -1e30f;
                    slot.showToX = 1e30f;
                }
            }
            Placement at;
            if (!Place(*mesh, model, at)) continue;
            DrawCommand& cmd = m_s->outlines.emplace_back();
            Fill(cmd, draw.mesh, model, at, draw.material->name());
            cmd.pass = MeshPass::Outline;
            cmd.color = color;
            cmd.outlineWidth = width;
            cmd.slots.push_back(slot);
            if (owner) owner->outlined = true;
            // Pushed out by up to `width` pixels on every side.
            cmd.x -= width;
            cmd.y -= width;
            cmd.width += 2.0f * width;
            cmd.height += 2.0f * width;
        }
    }

    void Line(LineRenderer* r) {
        std::vector<Vector3> points = r->WorldPositions();
        if (points.size() < 2) return;
        if (r->loop) points.push_back(points.front());
        Color tint = r->ResolveColor(0, Material::kMainColor, Color::white());
        DrawCommand cmd = WorldTriangles(r->gameObject());
        size_t segments = points.size() - 1;
        for (size_t i = 0; i < segments; ++i) {
            float t0 = static_cast<float>(i) / static_cast<float>(segments);
            float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
            Vector3 ea = m_view.worldToEye.MultiplyPoint3x4(points[i]);
            Vector3 eb = m_view.worldToEye.MultiplyPoint3x4(points[i + 1]);
            if (!m_view.InFront(ea) || !m_view.InFront(eb)) continue;
            Vector3 a = Lifted(ea, 0.02f), b = Lifted(eb, 0.02f);
            float wa = (r->startWidth + (r->endWidth - r->startWidth) * t0) * r->widthMultiplier * m_view.Scale(ea.z);
            float wb = (r->startWidth + (r->endWidth - r->startWidth) * t1) * r->widthMultiplier * m_view.Scale(eb.z);
            float dx = b.x - a.x, dy = b.y - a.y;
            float len = std::sqrt(dx * dx + dy * dy);
            if (len < 1e-4f) continue;
            float nx = -dy / len, ny = dx / len;
            Color ca = Mul(Lerp(r->startColor, r->endColor, t0), tint);
            Color cb = Mul(Lerp(r->startColor, r->endColor, t1), tint);
            DrawVertex quad[4] = {{a.x + nx * wa * 0.5f, a.y + ny * wa * 0.5f, ca, a.z},
                                  {b.x + nx * wb * 0.5f, b.y + ny * wb * 0.5f, cb, b.z},
                                  {b.x - nx * wb * 0.5f, b.y - ny * wb * 0.5f, cb, b.z},
                                  {a.x - nx * wa * 0.5f, a.y - ny * wa * 0.5f, ca, a.z}};
            AddQuad(cmd, quad);
        }
        Finish(std::move(cmd));
    }

    void Particles(ParticleSystem* ps) {
        if (ps->particles().empty()) return;
        Color tint = ps->sharedMaterial() ? ps->sharedMaterial()->color() : Color::white();
        DrawCommand cmd = WorldTriangles(ps->gameObject());
        for (const ParticleSystem::Particle& p : ps->particles()) {
            Vector3 e = m_view.worldToEye.MultiplyPoint3x4(p.position);
            if (!m_view.InFront(e)) continue;
            Vector3 s = Lifted(e, 0.05f);
            float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            float size = p.size * (ps->sizeOverLifetime ? 1.0f - life : 1.0f) * m_view.Scale(e.z);
            if (size < 0.5f) continue;
            Color c = Mul(p.color, tint);
            float angle = p.rotation * Mathf::Deg2Rad;
            float h = size * 0.5f;
            // A chip: a slightly uneven four-sided flake.
            const float reach[4] = {1.0f, 0.7f, 0.9f, 0.6f};
            const Color cols[4] = {c, Shade(c, 0.8f), c, Shade(c, 1.15f)};
            DrawVertex quad[4];
            for (int k = 0; k < 4; ++k) {
                float a = angle + static_cast<float>(k) * Mathf::PI * 0.5f;
                quad[k] = {s.x + std::cos(a) * h * reach[k] * 1.4f, s.y + std::sin(a) * h * reach[k], cols[k], s.z};
            }
            AddQuad(cmd, quad);
        }
        Finish(std::move(cmd));
    }

    void Emit() {
        std::vector<DrawCommand>& out = m_list.commands;
        for (DrawCommand& c : m_s->triangles) out.push_back(std::move(c));
        for (DrawCommand& c : m_s->outlines) out.push_back(std::move(c));
        // Far to near by the middle of their boxes.
        auto& order = m_s->order;
        order.reserve(m_s->transparent.size());
        for (size_t i = 0; i < m_s->transparent.size(); ++i) order.emplace_back(m_s->depths[i], i);
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [depth, i] : order) out.push_back(std::move(m_s->transparent[i]));
        m_emitted = true;
    }

private:
    // The mesh's box on screen; false when the mesh lies wholly behind the
    // camera or off the viewport.
    bool Place(const Mesh& mesh, const Matrix4x4& model, Placement& at) const {
        Bounds local = mesh.bounds();
        Matrix4x4 modelToEye = m_view.worldToEye * model;
        Vector3 lo = local.min(), hi = local.max();
        float minX = Mathf::Infinity, maxX = -Mathf::Infinity, minY = Mathf::Infinity, maxY = -Mathf::Infinity;
        bool behind = false;
        at.centerDepth = modelToEye.MultiplyPoint3x4(local.center).z;
        // The corners as MultiplyPoint3x4 would place them, each product
        // worked out once for the four corners that share it (the sums run
        // in the same order, so the results are the same to the bit).
        const Matrix4x4& a = modelToEye;
        float px[3][2], py[3][2], pz[3][2];
        for (int r = 0; r < 3; ++r) {
            px[r][0] = a(r, 0) * lo.x;
            px[r][1] = a(r, 0) * hi.x;
            py[r][0] = a(r, 1) * lo.y;
            py[r][1] = a(r, 1) * hi.y;
            pz[r][0] = a(r, 2) * lo.z;
            pz[r][1] = a(r, 2) * hi.z;
        }
        float cx[8], cy[8], cz[8];
        for (int i = 0; i < 8; ++i) {
            const int ix = i & 1, iy = (i >> 1) & 1, iz = (i >> 2) & 1;
            cx[i] = px[0][ix] + py[0][iy] + pz[0][iz] + a(0, 3);
            cy[i] = px[1][ix] + py[1][iy] + pz[1][iz] + a(1, 3);
            cz[i] = px[2][ix] + py[2][iy] + pz[2][iz] + a(2, 3);
        }
        // View::Project of the corners four at a time (the same operations
        // lane by lane); those behind the camera are worked out and ignored.
        using Lanes = float __attribute__((vector_size(16)));
        float sx[8], sy[8];
        const Matrix4x4& proj = m_view.projection;
        const Rect& view = m_view.pixels;
        for (int h = 0; h < 8; h += 4) {
            Lanes ex, ey, ez;
            std::memcpy(&ex, cx + h, sizeof ex);
            std::memcpy(&ey, cy + h, sizeof ey);
            std::memcpy(&ez, cz + h, sizeof ez);
            const Lanes x = proj(0, 0) * ex, y = proj(1, 1) * ey;
            Lanes w = m_view.orthographic ? Lanes{1.0f, 1.0f, 1.0f, 1.0f} : ez;
            w = w == 0.0f ? Lanes{1e-6f, 1e-6f, 1e-6f, 1e-6f} : w;
            const Lanes lx = view.x + (0.5f + 0.5f * x / w) * view.width;
            const Lanes ly = view.y + (0.5f + 0.5f * y / w) * view.height;
            std::memcpy(sx + h, &lx, sizeof lx);
            std::memcpy(sy + h, &ly, sizeof ly);
        }
        for (int i = 0; i < 8; ++i) {
            if (!m_view.InFront(Vector3{cx[i], cy[i], cz[i]})) {
                behind = true;
                continue;
            }
            minX = std::min(minX, sx[i]);
            maxX = std::max(maxX, sx[i]);
            minY = std::min(minY, sy[i]);
            maxY = std::max(maxY, sy[i]);
        }
        if (!(minX <= maxX)) return false;  // wholly behind the camera
        const Rect& p = m_view.pixels;
        if (!behind) {
            if (maxX < p.x || minX > p.x + p.width || maxY < p.y || minY > p.y + p.height) return false;
        } else {
            // Reaching behind the camera, it may cover any part of the view.
            minX = p.x;
            maxX = p.x + p.width;
            minY = p.y;
            maxY = p.y + p.height;
        }
        at.x = minX;
        at.y = minY;
        at.width = maxX - minX;
        at.height = maxY - minY;
        return true;
    }

    // The command's camera, place and box on screen.
    void Fill(DrawCommand& cmd, std::shared_ptr<const Mesh> mesh, const Matrix4x4& model, const Placement& at,
              const std::string& source) const {
        cmd.kind = DrawKind::Mesh;
        cmd.mesh = std::move(mesh);
        cmd.model = model;
        cmd.view = m_view.worldToEye;
        cmd.projection = m_view.projection;
        cmd.viewX = m_view.pixels.x;
        cmd.viewY = m_view.pixels.y;
        cmd.viewWidth = m_view.pixels.width;
        cmd.viewHeight = m_view.pixels.height;
        cmd.eye = m_view.eye;
        cmd.x = at.x;
        cmd.y = at.y;
        cmd.width = at.width;
        cmd.height = at.height;
        cmd.source = source;
    }

    void MeshItem(std::shared_ptr<const Mesh> mesh, const Matrix4x4& model, const Look& look, int32_t onlySubMesh,
                  const std::string& source) {
        if (!mesh || mesh->vertices().empty()) return;
        const bool fromRenderer = look.renderer != nullptr;
        decltype(DrawCommand::slots) slots;
        Bounds local = mesh->bounds();
        int32_t subMeshes = std::max(1, mesh->subMeshCount());
        bool transparent = false;
        for (int32_t s = 0; s < subMeshes; ++s) {
            if (onlySubMesh >= 0 && s != onlySubMesh) continue;
            size_t slotIndex = onlySubMesh >= 0 ? 0 : static_cast<size_t>(s);
            MeshSlot slot;
            slot.subMesh = subMeshes > 1 ? s : -1;
            slot.color = look.ResolveColor(slotIndex, Material::kMainColor, Color::white());
            if (!(slot.color.a > 0.0f)) continue;
            if (!FillRange(local, look.ResolveFloat(slotIndex, MeshRenderer::kFillFromMinX, 1.0f),
                           look.ResolveFloat(slotIndex, MeshRenderer::kFillFromMaxX, 1.0f), slot.showFromX,
                           slot.showToX))
                continue;
            transparent = transparent || slot.color.a < 1.0f;
            slots.push_back(slot);
        }
        if (slots.empty()) return;
        Placement at;
        if (!Place(*mesh, model, at)) return;
        DrawCommand* cmd;
        if (transparent) {
            if (fromRenderer) m_s->transparentRenderers.push_back(m_s->transparent.size());
            cmd = &m_s->transparent.emplace_back();
            m_s->depths.push_back(at.centerDepth);
        } else {
            if (fromRenderer) m_s->rendererItems.emplace_back(mesh.get(), m_list.commands.size());
            cmd = &m_list.commands.emplace_back();
        }
        Fill(*cmd, std::move(mesh), model, at, source);
        cmd->pass = transparent ? MeshPass::Transparent : MeshPass::Opaque;
        cmd->color = slots[0].color;
        cmd->slots = std::move(slots);
    }

    DrawCommand WorldTriangles(GameObject* owner) {
        DrawCommand cmd;
        cmd.kind = DrawKind::Triangles;
        cmd.depthTested = true;
        cmd.source = owner ? owner->name() : std::string();
        return cmd;
    }

    // Eye point to screen, drawn `lift` world units nearer the camera (a line
    // on a surface stays above it).
    Vector3 Lifted(Vector3 e, float lift) const {
        Vector3 s = m_view.Project(e);
        Vector3 nearer = e;
        nearer.z = std::max(m_view.nearPlane * 1.0001f, e.z - lift);
        if (m_view.orthographic) nearer.z = e.z - lift;
        s.z = m_view.Project(nearer).z;
        return s;
    }

    static void AddQuad(DrawCommand& cmd, const DrawVertex* quad) {
        for (int k : {0, 1, 2, 0, 2, 3}) cmd.vertices.push_back(quad[k]);
    }

    void Finish(DrawCommand cmd) {
        if (cmd.vertices.empty()) return;
        float minX = cmd.vertices[0].x, maxX = minX, minY = cmd.vertices[0].y, maxY = minY;
        for (const DrawVertex& v : cmd.vertices) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        cmd.x = minX;
        cmd.y = minY;
        cmd.width = maxX - minX;
        cmd.height = maxY - minY;
        cmd.color = cmd.vertices[0].color;
        m_s->triangles.push_back(std::move(cmd));
    }

    const View& m_view;
    DisplayList& m_list;
    Scratch* m_s = nullptr;
    std::unique_ptr<Scratch> m_own;  // when a view is drawn while another one is
    size_t m_first = 0;              // where this view's commands begin in the list
    bool m_emitted = false;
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

void WorldRenderer::DrawView(DisplayList& list, const Camera& camera, const std::vector<MeshDraw>* draws) {
    if (!camera.transform()) return;
    View view;
    view.Set(camera);
    if (view.pixels.height <= 0.0f || view.pixels.width <= 0.0f) return;
    LayerMask mask(camera.cullingMask());
    Collector collector(view, list);
    // The drawable components in scene order (every object's components, in
    // creation order), found by a walk over the whole scene only when a
    // drawable came or went since the last one; each frame then looks at
    // those alone.
    struct Found {
        Component* component;
        Drawn kind;
        // A mesh renderer's mesh filter: the first of its object, as GetComponent finds it.
        const MeshFilter* filter;
    };
    struct Order {
        bool built = false;
        uint64_t added = 0;
        uint64_t removed = 0;
        std::vector<Found> items;
        std::vector<const Component*> gone;
    };
    thread_local Order order;
    const bool current = detail::DrawablesSince(order.added, order.removed, order.gone) && order.built;
    bool fresh = current;
    if (current && !order.gone.empty()) {
        // Only some went: drop them (compared by address, never touched). A
        // renderer whose filter went looks for its mesh afresh.
        std::sort(order.gone.begin(), order.gone.end());
        auto went = [&](const Component* c) { return std::binary_search(order.gone.begin(), order.gone.end(), c); };
        std::erase_if(order.items, [&](const Found& f) { return went(f.component); });
        for (const Found& f : order.items)
            if (f.filter && went(f.filter)) fresh = false;
    }
    if (!fresh) {
        order.items.clear();
        const std::vector<GameObject*>& objects = engine::detail::Lifecycle::Objects();
        for (GameObject* go : objects) {
            if (!go) continue;
            for (size_t k = 0; k < go->componentCount(); ++k) {
                Component* c = go->GetComponentAt(k);
                const Drawn kind = KindOf(c);
                if (kind == Drawn::Nothing) continue;
                const MeshFilter* filter = nullptr;
                if (kind == Drawn::Mesh)
                    for (size_t f = 0; f < go->componentCount() && !filter; ++f)
                        filter = ComponentCast<MeshFilter>(go->GetComponentAt(f));
                order.items.push_back({c, kind, filter});
            }
        }
        order.built = true;
    }
    const size_t drawables = order.items.size();
    for (size_t i = 0; i < drawables; ++i) {
        // The components and their objects lie all over the heap: ask for
        // the next ones early.
        if (i + 8 < drawables) __builtin_prefetch(order.items[i + 8].component);
        if (i + 4 < drawables) __builtin_prefetch(order.items[i + 4].component->gameObject());
        const Found& found = order.items[i];
        Component* c = found.component;
        GameObject* go = c->gameObject();
        if (!go || go->isTemplate() || !go->activeInHierarchy()) continue;
        if (!mask.Contains(go->layer())) continue;
        switch (found.kind) {
            case Drawn::Mesh: {
                auto* mr = static_cast<MeshRenderer*>(c);
                if (mr->isVisible()) collector.Renderer(mr, found.filter ? found.filter->sharedMesh() : nullptr);
                break;
            }
            case Drawn::Skinned: {
                auto* sr = static_cast<SkinnedMeshRenderer*>(c);
                if (sr->isVisible()) collector.Renderer(sr, sr->sharedMesh());
                break;
            }
            case Drawn::Line: {
                auto* lr = static_cast<LineRenderer*>(c);
                if (lr->isVisible()) collector.Line(lr);
                break;
            }
            case Drawn::Particles: {
                auto* ps = static_cast<ParticleSystem*>(c);
                if (ps->isActiveAndEnabled()) collector.Particles(ps);
                break;
            }
            case Drawn::Nothing: break;
        }
    }
    if (draws) {
        // Outlines last: they look for the renderer they go around.
        for (int outlines = 0; outlines < 2; ++outlines) {
            for (const MeshDraw& d : *draws) {
                if (!d.mesh || !d.material || !mask.Contains(d.layer)) continue;
                if (!d.allCameras && d.camera.get() != &camera) continue;
                const std::string& shader = d.material->shader();
                bool isOutline = shader == shaders::kOutlineFill;
                if (shader == shaders::kOutlineMask || isOutline != (outlines == 1)) continue;
                if (isOutline) collector.Outline(d);
                else collector.Immediate(d);
            }
        }
    }
    collector.Emit();
}

}  // namespace engine::render
