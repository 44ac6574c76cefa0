#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace app {

// A box in target pixels, y down (SDL's orientation).
struct PixelBox {
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float right() const { return left + width; }
    float bottom() const { return top + height; }
};

// A straight-alpha colour, channels 0..1.
struct MeshColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// Triangles for SDL_RenderGeometry, built in target pixels. Shapes get a
// one-pixel feathered rim, which is what makes curves and slanted edges look
// smooth: SDL's rasteriser has no anti-aliasing of its own.
class ShapeMesh {
public:
    void Clear();
    bool Empty() const { return m_indices.empty(); }
    const std::vector<SDL_Vertex>& vertices() const { return m_vertices; }
    const std::vector<int>& indices() const { return m_indices; }

    // Corner segments for a radius so that the arc strays under a quarter pixel.
    static int SegmentsFor(float radius);

    // A filled rounded box; `top`/`bottom` give a vertical gradient (same colour for none).
    void AddRoundedBox(const PixelBox& box, float radius, MeshColor top, MeshColor bottom);
    // A band of `width` inside the box's edge.
    void AddRoundedOutline(const PixelBox& box, float radius, float width, MeshColor color);
    // A soft blurred copy of the box, fading out over `blur` pixels around its edge.
    void AddSoftShadow(const PixelBox& box, float radius, float blur, MeshColor color);
    // One thick segment with feathered long sides.
    void AddSegment(float x0, float y0, float x1, float y1, float thickness, MeshColor c0, MeshColor c1);
    // A filled, feathered disc.
    void AddDisc(float cx, float cy, float radius, MeshColor color);
    // A raw triangle, as given.
    void AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    // Triangles (three vertices each) with a one-pixel feather along the outer
    // edges of the mesh; edges two triangles share stay as they are.
    void AddFeatheredTriangles(const std::vector<SDL_Vertex>& corners);

    // Cuts every triangle at x = maxX, keeping what lies left of it.
    void ClipRight(float maxX);

private:
    struct Ring {
        std::vector<SDL_FPoint> points;
    };

    // The box's outline grown by `offset` pixels (shrunk when negative), clockwise.
    static void Contour(const PixelBox& box, float radius, float offset, int segments, Ring& out);
    int AddVertex(float x, float y, MeshColor color);
    // Colour at a given y between the box's top and bottom colours.
    struct Gradient {
        float top = 0.0f;
        float bottom = 0.0f;
        MeshColor topColor;
        MeshColor bottomColor;
        MeshColor At(float y, float alphaScale) const;
    };
    void FillRing(const Ring& ring, float cx, float cy, const Gradient& g, float alphaScale);
    void Band(const Ring& outer, float outerAlpha, const Ring& inner, float innerAlpha, const Gradient& g);

    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    // Scratch for feathering: every edge by its snapped ends, and which are outer.
    struct Edge {
        long ax, ay, bx, by;
        uint32_t index;  // triangle corner it starts at
    };
    std::vector<Edge> m_edges;
    std::vector<uint8_t> m_outer;
};

}  // namespace app
