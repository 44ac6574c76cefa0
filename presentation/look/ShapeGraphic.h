#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"

namespace Look {

// Filled outlines drawn as triangles: tilted planks, stars, cogs, crosses,
// anything a rounded rectangle cannot be. Points are canvas units relative
// to the centre of the object's rectangle; each outline must be star-shaped
// around its own centroid (it is filled as a fan from there). The fill runs
// from `top` at the outline's highest point to `bottom` at its lowest, and
// is tinted by the graphic's colour. Shapes draw in the order added.
class ShapeGraphic : public engine::UI::Graphic {
public:
    struct Shape {
        std::vector<engine::Vector2> points;
        engine::Color top;
        engine::Color bottom;
        // A band: points alternate outer and inner edge, filled as quads.
        bool band = false;
    };

    ShapeGraphic() { SetRaycastTarget(false); }
    ShapeGraphic(const ShapeGraphic&) = default;

    void AddShape(std::vector<engine::Vector2> points, engine::Color top, engine::Color bottom);
    void AddShape(std::vector<engine::Vector2> points, engine::Color colour) { AddShape(std::move(points), colour, colour); }
    // A curved band of the given thickness along a circle, from startDegrees to
    // endDegrees (counter-clockwise from the right), with round ends.
    void AddArc(engine::Vector2 centre, float radius, float thickness, float startDegrees, float endDegrees,
                engine::Color colour, int segments = 24);
    // A band given as alternating outer and inner points (closed by repeating the first pair).
    void AddBand(std::vector<engine::Vector2> points, engine::Color colour) {
        m_shapes.push_back({std::move(points), colour, colour, true});
        ++m_revision;
    }
    void Clear() {
        m_shapes.clear();
        ++m_revision;
    }
    const std::vector<Shape>& shapes() const { return m_shapes; }

    void PopulateDrawCommands(const engine::UI::GraphicDrawContext& context,
                              std::vector<engine::render::DrawCommand>& out) const override;

    // Outlines.
    // A rectangle with rounded corners, turned by angleDegrees about its centre.
    static std::vector<engine::Vector2> RoundedRect(engine::Vector2 centre, engine::Vector2 size, float radius,
                                                    float angleDegrees = 0.0f, int cornerSegments = 6);
    static std::vector<engine::Vector2> Circle(engine::Vector2 centre, float radius, int segments = 40);
    static std::vector<engine::Vector2> Star(engine::Vector2 centre, float outer, float inner, int points = 5);
    // A cog wheel with square-ish teeth.
    static std::vector<engine::Vector2> Cog(engine::Vector2 centre, float outer, float inner, int teeth = 8);
    // Every point moved by offset.
    static std::vector<engine::Vector2> Offset(std::vector<engine::Vector2> points, engine::Vector2 offset);

private:
    void Build(const engine::UI::GraphicDrawContext& context, std::vector<engine::render::DrawCommand>& out) const;

    std::vector<Shape> m_shapes;
    uint64_t m_revision = 0;
    // The commands of the last frame, given again while nothing they came from changed.
    struct Built {
        bool valid = false;
        uint64_t revision = 0;
        engine::Color tint;
        engine::UI::GraphicDrawContext context;
        std::vector<engine::render::DrawCommand> commands;
    };
    mutable Built m_built;
};

}  // namespace Look
