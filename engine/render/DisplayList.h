#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Vector4.h"
#include "engine/render/InlineVector.h"

namespace engine {
class Material;
class Mesh;
}

namespace engine::render {

// What one frame would draw, in drawing order. Coordinates are screen pixels
// with the origin at the bottom-left corner and y up, as pointer input is.
// The render phase fills it; the window draws it; headless runs keep it so
// tests can ask what was drawn where. Building it never changes game state.

enum class DrawKind : uint8_t {
    Rect,       // a filled rectangle, optionally rounded, with a vertical gradient
    Text,       // a run of text inside a box
    Triangles,  // coloured triangles (three vertices each)
    Line,       // a polyline of `points` with `thickness`
    Overlay,    // everything drawn so far inside the box, drawn again through `material`'s shader
    Mesh,       // a mesh through a camera, tested against and written to the depth buffer
    ClearDepth, // a camera's view begins: its viewport's depth starts afresh
};

// How a mesh command is drawn. Opaque ones need no order among themselves;
// outlines go after them, around the opaque meshes they belong to; the
// transparent ones come last, far to near.
enum class MeshPass : uint8_t { Opaque, Outline, Transparent };

// One sub-mesh's look: its colour (alpha included) and the stretch of the
// mesh's local x that shows (the fill amounts), both ends included.
struct MeshSlot {
    int32_t subMesh = 0;
    Color color;
    float showFromX = -1e30f;
    float showToX = 1e30f;
};

enum class TextAlign : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

enum class FontStyle : uint8_t { Normal, Bold };

struct DrawVertex {
    float x = 0.0f;
    float y = 0.0f;
    Color color;
    // Depth in the camera's clip range (-1 near .. 1 far) for world triangles.
    float z = 0.0f;
};

// The vertices of a triangles or line command. Copies share one array until
// one of them is changed, so a graphic can hand the same triangles to every
// frame's list without copying them; reads look like a vector's.
class VertexList {
public:
    using value_type = DrawVertex;
    using size_type = size_t;
    using iterator = DrawVertex*;
    using const_iterator = const DrawVertex*;

    VertexList() = default;
    VertexList(std::initializer_list<DrawVertex> vertices) { assign(vertices.begin(), vertices.end()); }
    VertexList(std::vector<DrawVertex> vertices) {
        if (!vertices.empty()) m_data = std::make_shared<std::vector<DrawVertex>>(std::move(vertices));
    }
    VertexList& operator=(std::initializer_list<DrawVertex> vertices) {
        assign(vertices.begin(), vertices.end());
        return *this;
    }

    size_t size() const { return m_data ? m_data->size() : 0; }
    bool empty() const { return size() == 0; }
    const DrawVertex* data() const { return m_data ? m_data->data() : nullptr; }
    const DrawVertex* begin() const { return data(); }
    const DrawVertex* end() const { return data() + size(); }
    const DrawVertex& operator[](size_t i) const { return (*m_data)[i]; }
    const DrawVertex& front() const { return m_data->front(); }
    const DrawVertex& back() const { return m_data->back(); }

    // Changes make the array this list's own first.
    DrawVertex* data() { return size() ? Own().data() : nullptr; }
    DrawVertex* begin() { return data(); }
    DrawVertex* end() { return data() + size(); }
    DrawVertex& operator[](size_t i) { return Own()[i]; }
    void push_back(const DrawVertex& v) { Own().push_back(v); }
    template <class... Args>
    DrawVertex& emplace_back(Args&&... args) { return Own().emplace_back(std::forward<Args>(args)...); }
    void insert(const DrawVertex* at, std::initializer_list<DrawVertex> vertices) {
        const auto offset = at - begin();
        std::vector<DrawVertex>& own = Own();
        own.insert(own.begin() + offset, vertices);
    }
    void reserve(size_t n) { Own().reserve(n); }
    void resize(size_t n) { Own().resize(n); }
    void clear() { m_data.reset(); }
    template <class It>
    void assign(It first, It last) {
        m_data.reset();
        if (first != last) m_data = std::make_shared<std::vector<DrawVertex>>(first, last);
    }

private:
    std::vector<DrawVertex>& Own() {
        if (!m_data) m_data = std::make_shared<std::vector<DrawVertex>>();
        else if (m_data.use_count() > 1) m_data = std::make_shared<std::vector<DrawVertex>>(*m_data);
        return *m_data;
    }

    std::shared_ptr<std::vector<DrawVertex>> m_data;
};

struct DrawCommand {
    DrawKind kind = DrawKind::Rect;

    // Box of the shape or text, in screen pixels (x, y = bottom-left corner).
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // Fill colour (top colour when `gradient` is set), alpha already multiplied
    // by every enclosing canvas group.
    Color color;
    bool gradient = false;
    Color bottomColor;       // used when `gradient` is set
    float cornerRadius = 0.0f;
    float outlineWidth = 0.0f;  // 0: no outline
    Color outlineColor;
    float shadowSize = 0.0f;    // soft shadow below the shape; 0: none
    Color shadowColor;
    // Horizontal fill of a filled image, 0..1 (1: whole box).
    float fillAmount = 1.0f;

    // Text runs.
    std::string text;
    float fontSize = 0.0f;  // pixels
    FontStyle fontStyle = FontStyle::Normal;
    TextAlign align = TextAlign::MiddleCenter;
    bool wrap = false;

    // Triangles and lines.
    VertexList vertices;
    float thickness = 0.0f;
    // World triangles (lines, particles): tested against the depth buffer.
    bool depthTested = false;

    // Meshes: the mesh, where it stands, the camera's view (world to eye, x
    // right, y up, z forward) and projection (eye to clip), the viewport the
    // clip space maps to (screen pixels), the eye's position in the world (w
    // 0: a direction toward the eye, for orthographic views) and the looks of
    // its sub-meshes. Outlines push the mesh out by `outlineWidth` pixels
    // along its smoothed normals in `color`. `x`, `y`, `width`, `height` hold
    // the box around the mesh on screen (the whole viewport for a mesh that
    // reaches behind the camera).
    std::shared_ptr<const engine::Mesh> mesh;
    MeshPass pass = MeshPass::Opaque;
    bool outlined = false;  // an opaque mesh an outline goes around
    Matrix4x4 model;
    Matrix4x4 view;
    Matrix4x4 projection;
    float viewX = 0.0f;
    float viewY = 0.0f;
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    Vector4 eye;
    // Most meshes have one or two sub-meshes: those looks stay in the command.
    InlineVector<MeshSlot, 4> slots;

    // Overlays: the material as it was when the pass ran, and the frame's
    // time in seconds for effects that move.
    std::shared_ptr<const Material> material;
    float time = 0.0f;

    // Clip rectangle (screen pixels); width <= 0 means no clipping.
    float clipX = 0.0f;
    float clipY = 0.0f;
    float clipWidth = 0.0f;
    float clipHeight = 0.0f;

    // Name of the scene object that asked for the command, for tests and logs.
    std::string source;
};

struct DisplayList {
    int screenWidth = 0;
    int screenHeight = 0;
    // Background the window clears to before drawing the commands.
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<DrawCommand> commands;

    void Clear() {
        commands.clear();
    }
};

}  // namespace engine::render
