/*
 * Builds a quad for each pair of neighbouring points and hands the result out as a mesh or as a
 * draw command. Both ways run PopulateMesh, which reads the points' places anew each time. The
 * setters raise the dirty flag and GetMesh lowers it, but building never waits for it. Drawing
 * uses a mesh of its own and leaves the stored one and the flag alone.
 */
#include "presentation/uitools/UILineRenderer.h"

#include <cmath>
#include <utility>

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

void UILineRenderer::SetPointTransforms(std::vector<engine::Handle<engine::UI::RectTransform>> points) {
    m_pointTransforms = std::move(points);
    m_meshDirty = true;
}

void UILineRenderer::SetLineThickness(float thickness) {
    m_lineThickness = thickness;
    m_meshDirty = true;
}

void UILineRenderer::SetIsWorldSpace(bool value) {
    m_isWorldSpace = value;
    m_meshDirty = true;
}

// Rebuilds on each call, whatever the flag says. The reference is to the stored mesh, so the next
// call replaces what it shows.
const UILineRenderer::Mesh& UILineRenderer::GetMesh() {
    PopulateMesh(m_mesh);
    m_meshDirty = false;
    return m_mesh;
}

void UILineRenderer::PopulateMesh(Mesh& out) const {
    out.vertices.clear();
    out.triangles.clear();
    const engine::Transform* own = transform();
    // Gives a point's place in the plane of the mesh. Without a transform of its own the graphic
    // takes the world place as it is.
    auto place = [this, own](const engine::Handle<engine::UI::RectTransform>& point) {
        const engine::Vector3 world = point->transform()->position();
        engine::Vector3 p{world.x, world.y, 0.0f};
        if (!m_isWorldSpace && own) {
            p = own->InverseTransformPoint(p);
            p.z = 0.0f;
        }
        return engine::Vector2{p.x, p.y};
    };
    const float half = m_lineThickness / 2.0f;
    const engine::Color colour = color();
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list. No point or a
    // single one gives an empty mesh.
    for (size_t i = 0; i + 1 < m_pointTransforms.size(); ++i) {
        // A point gone (destroyed) leaves a gap instead of breaking the line.
        if (!m_pointTransforms[i] || !m_pointTransforms[i + 1]) continue;
        const engine::Vector2 first = place(m_pointTransforms[i]);
        const engine::Vector2 second = place(m_pointTransforms[i + 1]);
        const engine::Vector2 d{second.x - first.x, second.y - first.y};
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // Points that coincide have no direction; the zero vector avoids dividing by zero and
        // gives a quad without area.
        const engine::Vector2 dir = length <= 0.00001f ? engine::Vector2{} : engine::Vector2{d.x / length, d.y / length};
        // The direction turned a quarter, half the thickness long. With thickness 6, a line from
        // (0, 0) to (10, 0) has the offset (0, -3), so its corners are (0, -3), (0, 3), (10, -3)
        // and (10, 3).
        const engine::Vector2 offset{dir.y * half, -dir.x * half};
        // Taken from the vertices already there and not from i, since a skipped pair adds none.
        const int32_t k = static_cast<int32_t>(out.vertices.size());
        for (const engine::Vector2& p : {engine::Vector2{first.x + offset.x, first.y + offset.y},
                                         engine::Vector2{first.x - offset.x, first.y - offset.y},
                                         engine::Vector2{second.x + offset.x, second.y + offset.y},
                                         engine::Vector2{second.x - offset.x, second.y - offset.y}})
            out.vertices.push_back({{p.x, p.y, 0.0f}, colour, {0.0f, 0.0f}});
        // Both triangles share the diagonal from k + 1 to k + 2.
        for (int32_t index : {k, k + 1, k + 2, k + 1, k + 2, k + 3}) out.triangles.push_back(index);
    }
}

void UILineRenderer::PopulateDrawCommands(const engine::UI::GraphicDrawContext& context,
                                          std::vector<engine::render::DrawCommand>& out) const {
    Mesh mesh;
    PopulateMesh(mesh);
    if (mesh.triangles.empty()) return;
    engine::render::DrawCommand cmd = context.MakeCommand(engine::render::DrawKind::Triangles, context.screenRect);
    const engine::Color tinted = context.Fade(engine::UI::MultiplyColor(color(), tint()));
    cmd.color = tinted;
    // The command takes no indices here: shared corners are written out again, six vertices per
    // quad.
    cmd.vertices.reserve(mesh.triangles.size());
    for (int32_t index : mesh.triangles) {
        const Vertex& v = mesh.vertices[static_cast<size_t>(index)];
        const engine::Vector2 screen = context.LocalToScreen({v.position.x, v.position.y});
        cmd.vertices.push_back({screen.x, screen.y, context.Fade(engine::UI::MultiplyColor(v.color, tint()))});
    }
    out.push_back(std::move(cmd));
}
