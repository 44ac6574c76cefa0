#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"

namespace engine::UI {
class RectTransform;
}

// A UI polyline through the places of a list of rectangle transforms: one
// quad of m_lineThickness per pair of consecutive points, in the graphic's
// colour. The mesh is kept as data (vertices in the graphic's local space,
// triangles as index triples) and drawn as one Triangles command; it follows
// the points wherever they move. Clipped like every graphic under a mask.
class UILineRenderer : public engine::UI::Graphic {
public:
    struct Vertex {
        engine::Vector3 position;
        engine::Color color;
        engine::Vector2 uv0;
    };
    struct Mesh {
        std::vector<Vertex> vertices;
        std::vector<int32_t> triangles;  // three indices per triangle
    };

    UILineRenderer() = default;
    UILineRenderer(const UILineRenderer&) = default;

    void SetPointTransforms(std::vector<engine::Handle<engine::UI::RectTransform>> points);
    const std::vector<engine::Handle<engine::UI::RectTransform>>& pointTransforms() const { return m_pointTransforms; }
    float lineThickness() const { return m_lineThickness; }
    void SetLineThickness(float thickness);
    // Points taken as they stand in world space instead of the graphic's own space.
    bool isWorldSpace() const { return m_isWorldSpace; }
    void SetIsWorldSpace(bool value);

    // Whether the points changed since the mesh was last built.
    bool meshDirty() const { return m_meshDirty; }
    // The mesh for the points' current places.
    const Mesh& GetMesh();
    // Builds the mesh into out (cleared first).
    void PopulateMesh(Mesh& out) const;

    void PopulateDrawCommands(const engine::UI::GraphicDrawContext& context,
                              std::vector<engine::render::DrawCommand>& out) const override;

private:
    std::vector<engine::Handle<engine::UI::RectTransform>> m_pointTransforms;
    float m_lineThickness = 6.0f;
    bool m_isWorldSpace = false;
    bool m_meshDirty = true;
    Mesh m_mesh;
};
