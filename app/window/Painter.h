#pragma once

#include <epoxy/gl.h>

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
// atlas; overlays through a copy of what was drawn so far. A frame that
// starts like the last one starts from the picture kept of that start; one
// that ends like the last one lays the picture of that end, kept in a layer,
// over the rest. The list's screen size is stretched to the target's size.
// Needs a current context.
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
    // Clears to the list's colour and draws every command in order; does not present.
    void Paint(const engine::render::DisplayList& list, int width, int height);
    bool HasFont() const { return m_glyphs.HasFont(); }
    const GlyphAtlas& glyphs() const { return m_glyphs; }

    struct Stats {
        int drawCalls = 0;       // in the last frame
        size_t keptCommands = 0; // commands the last frame took from the kept picture
        size_t layerCommands = 0; // commands the last frame took from the layer
        uint64_t layerBuilds = 0; // times the layer was drawn afresh since the start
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
    void Push(const ShapeVertex& v) { m_batch.push_back(v); }
    void Quad(float x0, float y0, float x1, float y1, const float* colorBottom, const float* colorTop, float cx,
              float cy, float hx, float hy, float radius, float band, float mode);
    void AddShapeMesh(const ShapeMesh& mesh, const Frame& frame);
    void DrawRect(const engine::render::DrawCommand& command, const Frame& frame);
    void DrawText(const engine::render::DrawCommand& command, const Frame& frame);
    void DrawTriangles(const engine::render::DrawCommand& command, const Frame& frame);
    void DrawLine(const engine::render::DrawCommand& command, const Frame& frame);
    void DrawOverlay(const engine::render::DrawCommand& command, const Frame& frame);
    void ClearDepth(const engine::render::DrawCommand& command, const Frame& frame);
    // Meshes: a run of commands seen through the same camera.
    size_t DrawMeshes(const std::vector<engine::render::DrawCommand>& commands, size_t first, const Frame& frame);
    GpuBuffer* Upload(const std::shared_ptr<const engine::Mesh>& mesh, bool directions);
    void ReleaseUnused();
    bool ClipOf(const engine::render::DrawCommand& command, const Frame& frame, Clip& clip) const;
    void ApplyClip(const Clip& clip);

    // The kept picture: what the first m_keptCount commands of an earlier
    // frame drew, which a later frame with the same first commands starts from.
    static uint64_t Fingerprint(const engine::render::DrawCommand& command);
    void EnsureKept(int width, int height);
    void Keep(size_t count);
    // The layer: what a run of commands at the end of an earlier frame drew
    // over a clear background, laid over a later frame ending in the same run.
    static bool Layerable(const engine::render::DrawCommand& command);
    void EnsureLayer(int width, int height);
    void DrawCommands(const std::vector<engine::render::DrawCommand>& commands, size_t from, size_t to, size_t keepAt,
                      const Frame& frame);
    void Composite();

    bool m_ready = false;
    GlyphAtlas m_glyphs;
    GLuint m_shapeProgram = 0, m_glyphProgram = 0, m_meshProgram = 0, m_rippleProgram = 0;
    GLint m_shapeTarget = -1, m_glyphTarget = -1;
    GLint m_meshView = -1, m_meshProj = -1, m_meshOutline = -1, m_meshViewport = -1, m_meshEye = -1,
          m_meshLight = -1, m_meshAmbient = -1;
    GLuint m_shapeVao = 0, m_shapeVbo = 0;
    GLuint m_meshVao = 0, m_instanceVbo = 0;
    GLuint m_rippleVao = 0, m_rippleVbo = 0;
    GLuint m_sceneTexture = 0;
    int m_sceneWidth = 0, m_sceneHeight = 0;
    std::vector<ShapeVertex> m_batch;
    Clip m_clip;
    Clip m_batchClip;
    bool m_batchDepth = false;
    bool m_batchGlyphs = false;
    GLint m_target = 0;  // the framebuffer painted into
    GLuint m_keptFramebuffer = 0, m_keptColor = 0;
    int m_keptWidth = 0, m_keptHeight = 0;
    size_t m_keptCount = 0;  // 0: nothing kept
    std::vector<uint64_t> m_fingerprints, m_previous;
    GLuint m_layerProgram = 0, m_layerVao = 0;
    GLuint m_layerFramebuffer = 0, m_layerColor = 0;
    int m_layerWidth = 0, m_layerHeight = 0;
    uint64_t m_layerKey = 0;  // 0: nothing held
    ShapeMesh m_shapeMesh;
    std::vector<SDL_Vertex> m_corners;
    GlyphAtlas::Block m_block;
    std::unordered_map<const engine::Mesh*, GpuMesh> m_meshes;
    std::unordered_map<uint64_t, GpuBuffer> m_buffers;  // by content
    std::vector<float> m_instances;
    std::vector<float> m_rippleVertices;
    std::vector<float> m_vertexScratch;
    std::vector<uint32_t> m_indexScratch;
    uint64_t m_frame = 0;
    Stats m_stats;
    int m_width = 0, m_height = 0;
};

}  // namespace app
