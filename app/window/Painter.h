#pragma once

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/window/FontLocator.h"
#include "app/window/GlyphAtlas.h"
#include "app/window/ShapeMesh.h"
#include "engine/render/DisplayList.h"

namespace engine {
class Mesh;
}

namespace app {

// Draws a display list through OpenGL 3.3 core into the bound framebuffer:
// meshes from vertex buffers kept per mesh (uploaded again only when the
// mesh's revision changes), opaque ones instanced per mesh and sub-mesh
// through the depth buffer, outlines and transparent meshes after them;
// screen shapes batched into as few draws as clip changes allow, rounded,
// outlined and shadowed by signed distance in the shader; text from a glyph
// atlas; overlays through a copy of what was drawn so far. The picture is
// composed in a framebuffer of its own that outlives the frame: a frame draws
// again only where a command changed, came or went since the last one, then
// the whole picture is copied to the target. The list's screen size is
// stretched to the target's size. Needs a current context.
class Painter {
public:
    // Finds the system fonts itself.
    Painter();
    explicit Painter(FontFiles fonts);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Whether the shaders compiled; a painter that is not ready draws nothing.
    bool ready() const { return m_ready; }
    // Clears to the list's colour and draws every command in order; does not
    // present. A target that keeps its picture from one paint to the next
    // (and is not drawn into by others) is drawn into straight, without the
    // painter's own framebuffer; stats() tells which part changed.
    void Paint(const engine::render::DisplayList& list, int width, int height, bool targetKeeps = false);
    bool HasFont() const { return m_glyphs.HasFont(); }
    const GlyphAtlas& glyphs() const { return m_glyphs; }

    struct Stats {
        int drawCalls = 0;          // in the last frame
        size_t redrawnPixels = 0;   // pixels the last frame drew again
        size_t drawnCommands = 0;   // screen shapes, texts and overlays it drew again
        int redrawnX = 0, redrawnY = 0, redrawnWidth = 0, redrawnHeight = 0;  // that part (target pixels, y up)
        size_t meshBuffers = 0;  // distinct mesh contents held on the GPU
        uint64_t uploads = 0;    // mesh uploads since the start
    };
    const Stats& stats() const { return m_stats; }

private:
    struct Frame;
    struct ShapeVertex {
        float x, y, z;
        float r, g, b, a;
        float px, py, hx, hy;
        float radius, band, mode, unused;
    };
    // Vertex and index buffers, one per distinct content: meshes built alike
    // (every tile, every floor cell) share one and draw as instances of it.
    struct GpuBuffer {
        GLuint vbo = 0;
        GLuint ibo = 0;
        std::vector<std::pair<uint32_t, uint32_t>> ranges;  // per sub-mesh: first index, count
        uint32_t total = 0;
        uint64_t lastUse = 0;
    };
    struct GpuMesh {
        std::weak_ptr<const engine::Mesh> mesh;
        uint64_t revision = 0;
        bool directions = false;
        GpuBuffer* buffer = nullptr;
        uint64_t lastUse = 0;
    };
    // A pixel box of the target, x0..x1 by y0..y1 (ends excluded).
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
        void Add(const Box& o) {
            if (o.Empty()) return;
            if (Empty()) {
                *this = o;
                return;
            }
            x0 = std::min(x0, o.x0);
            y0 = std::min(y0, o.y0);
            x1 = std::max(x1, o.x1);
            y1 = std::max(y1, o.y1);
        }
        bool Touches(const Box& o) const {
            return !Empty() && !o.Empty() && o.x0 < x1 && x0 < o.x1 && o.y0 < y1 && y0 < o.y1;
        }
        bool Holds(const Box& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
        Box Within(const Box& o) const {
            Box b{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
            return b.Empty() ? Box{} : b;
        }
    };
    struct Clip {
        bool on = false;
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Clip& o) const {
            return on == o.on && (!on || (x == o.x && y == o.y && w == o.w && h == o.h));
        }
    };

    // Shapes
    void UseShapes(const Clip& clip, bool depthTested, bool glyphs);
    void Flush();
    // A viewport past the target's edges, and the program's uniform that maps to it.
    void UseWideViewport(GLint location);
    static void Stream(size_t& capacity, const void* data, size_t bytes);
    void Push(const ShapeVertex& v) { m_batch.push_back(v); }
    void Quad(float x0, float y0, float x1, float y1, const float* colorBottom, const float* colorTop, float cx,
              float cy, float hx, float hy, float radius, float band, float mode);
    void AddShapeMesh(const ShapeMesh& mesh, const Frame& frame);
    void DrawRect(const engine::render::DrawCommand& command, const Frame& frame);
    void DrawText(const engine::render::DrawCommand& command, const Frame& frame);
    // Lays the text out into m_block; x, y: where the block's top-left corner goes.
    bool PlaceText(const engine::render::DrawCommand& command, const Frame& frame, float& x, float& y);
    void DrawTriangles(const engine::render::DrawCommand& command, const Frame& frame);
    // Triangles and lines, feathered once while the command stays the same.
    static bool Feathered(const engine::render::DrawCommand& command);
    void DrawFeathered(const engine::render::DrawCommand& command, uint64_t fingerprint, const Frame& frame);
    // Lets go of what no command in the list made.
    void KeepFeathered(const std::vector<engine::render::DrawCommand>& commands);
    void DrawLine(const engine::render::DrawCommand& command, const Frame& frame);
    void DrawOverlay(const engine::render::DrawCommand& command, const Frame& frame);
    // The ripple's ring into m_rippleVertices; returns the pixels it reads (and draws).
    Box RippleRing(const engine::render::DrawCommand& command, const Frame& frame);
    void ClearDepth(const engine::render::DrawCommand& command, const Frame& frame);
    // Meshes: a run of commands seen through the same camera.
    size_t DrawMeshes(const std::vector<engine::render::DrawCommand>& commands, size_t first, const Frame& frame);
    GpuBuffer* Upload(const std::shared_ptr<const engine::Mesh>& mesh, bool directions);
    void ReleaseUnused();
    bool ClipOf(const engine::render::DrawCommand& command, const Frame& frame, Clip& clip) const;
    void ApplyClip(const Clip& clip);

    // camera: CameraPrint of a mesh's camera (its view, projection and eye).
    static uint64_t Fingerprint(const engine::render::DrawCommand& command, uint64_t camera);
    static uint64_t CameraPrint(const engine::render::DrawCommand& command);
    // The pixels a command can touch (conservative), clip included.
    Box ExtentOf(const engine::render::DrawCommand& command, const Frame& frame);
    // True when the canvas was made afresh (its picture is undefined).
    bool EnsureCanvas(int width, int height);
    void ReleaseCanvas();
    // Where drawing may start: commands before an opaque rectangle over the
    // whole part drawn again cannot show there.
    size_t CoveredBefore(const std::vector<engine::render::DrawCommand>& commands, const Box& damage,
                         const Frame& frame);
    void DrawCommands(const std::vector<engine::render::DrawCommand>& commands, size_t from, size_t to,
                      const Frame& frame);

    bool m_ready = false;
    GlyphAtlas m_glyphs;
    GLuint m_shapeProgram = 0, m_glyphProgram = 0, m_meshProgram = 0, m_rippleProgram = 0;
    GLint m_shapeView = -1, m_glyphView = -1, m_rippleView = -1;
    int m_maxViewport = 0;
    int m_margin = 0;  // how far past the target's edges screen shapes may reach unclipped
    GLint m_meshView = -1, m_meshProj = -1, m_meshOutline = -1, m_meshViewport = -1, m_meshEye = -1,
          m_meshLight = -1, m_meshAmbient = -1;
    GLuint m_shapeVao = 0, m_shapeVbo = 0;
    GLuint m_meshVao = 0, m_instanceVbo = 0;
    GLuint m_rippleVao = 0, m_rippleVbo = 0;
    size_t m_shapeCapacity = 0, m_instanceCapacity = 0, m_rippleCapacity = 0;  // bytes of their buffers' storage
    GLuint m_sceneTexture = 0;
    int m_sceneWidth = 0, m_sceneHeight = 0;
    std::vector<ShapeVertex> m_batch;
    Clip m_batchClip;
    bool m_batchDepth = false;
    bool m_batchGlyphs = false;
    GLint m_target = 0;  // the framebuffer the picture goes to
    GLuint m_canvasFramebuffer = 0, m_canvasColor = 0, m_canvasDepth = 0;
    int m_canvasWidth = 0, m_canvasHeight = 0;
    bool m_direct = false;  // painting straight into a target that keeps its picture
    int m_directWidth = 0, m_directHeight = 0;
    // This frame's and the last frame's commands: fingerprints and extents.
    std::vector<uint64_t> m_fingerprints, m_previous;
    std::vector<Box> m_extents, m_previousExtents;
    uint64_t m_previousHead = 0;
    Box m_damage;   // the part of the picture being drawn again (then the box around all parts)
    std::vector<Box> m_parts;  // this frame's parts drawn again
    static constexpr size_t kMaxDamageParts = 4;
    static void MergeParts(std::vector<Box>& parts);
    Clip m_applied; // the scissor set
    ShapeMesh m_shapeMesh;
    std::vector<SDL_Vertex> m_corners;
    GlyphAtlas::Block m_block;
    std::unordered_map<const engine::Mesh*, GpuMesh> m_meshes;
    std::unordered_map<uint64_t, GpuBuffer> m_buffers;  // by content
    struct FeatheredShape {
        std::vector<ShapeVertex> vertices;
        uint64_t used = 0;
    };
    std::unordered_map<uint64_t, FeatheredShape> m_feathered;  // by the command's fingerprint
    std::vector<float> m_instances;
    std::vector<float> m_rippleVertices;
    std::vector<float> m_vertexScratch;
    std::vector<uint32_t> m_indexScratch;
    uint64_t m_frame = 0;
    Stats m_stats;
    int m_width = 0, m_height = 0;
};

}  // namespace app
