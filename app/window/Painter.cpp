/*
 * Paints display lists with OpenGL, drawing again just the boxes of the picture whose commands
 * changed since the last frame. Paint compares command fingerprints and extents with those kept
 * from the frame before, merges the differences into a few damage boxes and replays the list
 * inside each box under a scissor. Flat shapes, lines and glyphs collect in one vertex batch, sent
 * out when the clip, depth test or program changes; runs of meshes are drawn instanced, and
 * overlays read back what is already painted. The batch has to be flushed before other drawing,
 * clearing or copying, or the list's order is lost. The context used at construction must be
 * current.
 */
#include "app/window/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "app/window/GlShaders.h"
#include "core/debug/Debugger.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/WorldRenderer.h"
#include "engine/render/pipeline/BuiltinShaders.h"

namespace app {

namespace {

using engine::render::DrawCommand;
using engine::render::DrawKind;
using engine::render::DrawVertex;
using engine::render::MeshPass;
using engine::render::TextAlign;

// Shadows sit a little below their shape, as if lit from above.
constexpr float kShadowDrop = 0.35f;
// Taken by PlaceText when a command's fontSize is zero, negative or not finite. It is in list
// units, so it is scaled to the target like a given size.
constexpr float kDefaultFontSize = 24.0f;
// Floats per mesh instance: 16 for the model matrix, 4 for the colour and 2 for showFromX and
// showToX, 22 in all. DrawMeshes writes them and points attributes 3 to 8 at them by the same
// offsets, so both sides must change together.
constexpr int kInstanceFloats = 22;
// Floats per mesh vertex: 3 of position, 4 of colour, 3 of outline direction. Upload writes this
// layout and DrawMeshes reads it at float offsets 0, 3 and 7.
constexpr int kMeshVertexFloats = 10;
// Mesh buffers not drawn for this many frames are let go.
constexpr uint64_t kKeepFrames = 300;

// Travels to the shaders as a float in each ShapeVertex, so the numbers have to agree with the
// shader sources. It lets fills, outlines, shadows and plain triangles share one program and one
// draw call.
enum Mode { kPlain = 0, kFill = 1, kBand = 2, kShadow = 3, kGlyph = 4 };

bool Finite(float v) { return std::isfinite(v); }

MeshColor ToMesh(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

// A point's own colour, or the command's when the point left it unset.
const engine::Color& PointColor(const DrawVertex& v, const DrawCommand& command) {
    // All four channels at zero mean "unset", so a point cannot ask for transparent black:
    // {0,0,0,0} turns into the command's colour. A point meant to be invisible needs some other
    // channel set, such as {1,1,1,0}.
    const engine::Color& c = v.color;
    bool unset = c.r == 0.0f && c.g == 0.0f && c.b == 0.0f && c.a == 0.0f;
    return unset ? command.color : c;
}

// True when two mesh commands can share one DrawMeshes run. The viewport and the clip count as
// part of the camera because a run sets them once, from its first command. Matrices are compared
// bit by bit, so a tiny difference splits the run, which costs a draw call but not correctness.
bool SameCamera(const DrawCommand& a, const DrawCommand& b) {
    return std::memcmp(a.view.m, b.view.m, sizeof(a.view.m)) == 0 &&
           std::memcmp(a.projection.m, b.projection.m, sizeof(a.projection.m)) == 0 && a.viewX == b.viewX &&
           a.viewY == b.viewY && a.viewWidth == b.viewWidth && a.viewHeight == b.viewHeight &&
           a.clipX == b.clipX && a.clipY == b.clipY && a.clipWidth == b.clipWidth && a.clipHeight == b.clipHeight;
}

void Lerp(const float* a, const float* b, float t, float* out) {
    for (int k = 0; k < 4; ++k) out[k] = a[k] + (b[k] - a[k]) * t;
}

}  // namespace

// List-to-target mapping for one frame (both y up).
struct Painter::Frame {
    // Target pixels per list unit, across and up.
    float sx = 1.0f;
    float sy = 1.0f;
    float scale = 1.0f;  // for lengths that do not have an axis (radii, widths, font sizes)
    int width = 0;
    int height = 0;
};

Painter::Painter() : Painter(LocateFonts()) {}

// Compiles the programs, looks up their uniforms and builds the vertex arrays. When any program
// fails to build it returns early with m_ready still false, and Paint then does nothing.
Painter::Painter(FontFiles fonts) : m_glyphs(std::move(fonts)) {
    m_shapeProgram = BuildProgram("shape", kShapeVertexShader, kShapeFragmentShader);
    m_glyphProgram = BuildProgram("glyph", kShapeVertexShader, kGlyphFragmentShader);
    m_meshProgram = BuildProgram("mesh", kMeshVertexShader, kMeshFragmentShader);
    m_rippleProgram = BuildProgram("ripple", kRippleVertexShader, kRippleFragmentShader);
    if (!m_shapeProgram || !m_glyphProgram || !m_meshProgram || !m_rippleProgram) return;
    m_shapeView = glGetUniformLocation(m_shapeProgram, "uView");
    m_glyphView = glGetUniformLocation(m_glyphProgram, "uView");
    m_rippleView = glGetUniformLocation(m_rippleProgram, "uView");
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    // The smaller of the two viewport limits, so a single margin can serve both axes in Paint.
    m_maxViewport = std::max(0, std::min(dims[0], dims[1]));
    glUseProgram(m_glyphProgram);
    // Sampler units are set once here: the glyph atlas on unit 0 and the copied scene on unit 1.
    // DrawOverlay can therefore bind the scene without displacing the atlas.
    glUniform1i(glGetUniformLocation(m_glyphProgram, "uGlyphs"), 0);
    m_meshView = glGetUniformLocation(m_meshProgram, "uView");
    m_meshProj = glGetUniformLocation(m_meshProgram, "uProj");
    m_meshOutline = glGetUniformLocation(m_meshProgram, "uOutline");
    m_meshViewport = glGetUniformLocation(m_meshProgram, "uViewport");
    m_meshEye = glGetUniformLocation(m_meshProgram, "uEye");
    m_meshLight = glGetUniformLocation(m_meshProgram, "uLight");
    m_meshAmbient = glGetUniformLocation(m_meshProgram, "uAmbient");
    glUseProgram(m_rippleProgram);
    glUniform1i(glGetUniformLocation(m_rippleProgram, "uScene"), 1);

    glGenVertexArrays(1, &m_shapeVao);
    glGenBuffers(1, &m_shapeVbo);
    glBindVertexArray(m_shapeVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_shapeVbo);
    // The attributes read runs of consecutive floats in ShapeVertex: position (3), colour (4),
    // then four from px and four from radius. Reordering or inserting fields inside one of these
    // runs changes what the shaders receive.
    const GLsizei stride = sizeof(ShapeVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, px)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, radius)));

    glGenVertexArrays(1, &m_meshVao);
    glGenBuffers(1, &m_instanceVbo);
    glBindVertexArray(m_meshVao);
    // Only enabling and divisors are fixed here. The pointers are set for each group in
    // DrawMeshes, because the vertex buffer and the instance offset differ from group to group.
    // Attributes 3 to 8 advance once per instance, 0 to 2 once per vertex.
    for (GLuint a = 0; a <= 8; ++a) glEnableVertexAttribArray(a);
    for (GLuint a = 3; a <= 8; ++a) glVertexAttribDivisor(a, 1);

    glGenVertexArrays(1, &m_rippleVao);
    glGenBuffers(1, &m_rippleVbo);
    glBindVertexArray(m_rippleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_rippleVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    m_ready = true;
}

// Frees the GL objects, so the context must still be current. When the last frame was painted
// straight into the caller's framebuffer, ReleaseCanvas leaves that one alone.
Painter::~Painter() {
    for (auto& [key, buffer] : m_buffers) {
        glDeleteBuffers(1, &buffer.vbo);
        glDeleteBuffers(1, &buffer.ibo);
    }
    GLuint buffers[] = {m_shapeVbo, m_instanceVbo, m_rippleVbo};
    glDeleteBuffers(3, buffers);
    GLuint arrays[] = {m_shapeVao, m_meshVao, m_rippleVao};
    glDeleteVertexArrays(3, arrays);
    if (m_sceneTexture) glDeleteTextures(1, &m_sceneTexture);
    ReleaseCanvas();
    for (GLuint p : {m_shapeProgram, m_glyphProgram, m_meshProgram, m_rippleProgram})
        if (p) glDeleteProgram(p);
}

// Paints the list into the framebuffer bound on entry and leaves that framebuffer bound. With
// targetKeeps the caller promises that the target still holds the last picture, so changes are
// drawn straight into it; otherwise they go to an own canvas that is copied over whole. It runs in
// order: find what changed, turn that into damage boxes, replay the list in each box, then store
// this frame's fingerprints and extents for the next comparison.
void Painter::Paint(const engine::render::DisplayList& list, int width, int height, bool targetKeeps) {
    if (!m_ready || width <= 0 || height <= 0) return;
    ++m_frame;
    m_stats.drawCalls = 0;
    m_stats.drawnCommands = 0;
    m_width = width;
    m_height = height;
    Frame frame;
    frame.width = width;
    frame.height = height;
    // A list without a screen size is taken to be in target pixels, which gives a factor of 1 on
    // that axis.
    float listWidth = list.screenWidth > 0 ? static_cast<float>(list.screenWidth) : static_cast<float>(width);
    float listHeight = list.screenHeight > 0 ? static_cast<float>(list.screenHeight) : static_cast<float>(height);
    frame.sx = static_cast<float>(width) / listWidth;
    frame.sy = static_cast<float>(height) / listHeight;
    // A 720 x 1280 list on a 1440 x 1920 target gives sx = 2, sy = 1.5 and scale = 1.5. Taking the
    // smaller one keeps radii and text inside shapes that were stretched unevenly.
    frame.scale = std::min(frame.sx, frame.sy);
    // As wide again as the target on every side, as far as the driver allows.
    m_margin = std::clamp((m_maxViewport - std::max(width, height)) / 2, 0, std::max(width, height));

    // The caller's framebuffer is remembered because the canvas is bound over it while painting.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_target);
    bool fresh = false;
    if (targetKeeps) {
        // The target holds the last picture itself (its own size, unless it changed).
        fresh = !m_direct || m_directWidth != width || m_directHeight != height;
        // Must come before m_direct is set: ReleaseCanvas returns early in direct mode, and the
        // own canvas would then stay allocated while its name is overwritten below.
        ReleaseCanvas();
        m_direct = true;
        m_directWidth = width;
        m_directHeight = height;
        m_canvasFramebuffer = static_cast<GLuint>(m_target);
    } else {
        // In direct mode the name belonged to the caller's framebuffer. Clearing it makes
        // EnsureCanvas create an own one instead of attaching its storage to the caller's.
        if (m_direct) m_canvasFramebuffer = 0;
        // EnsureCanvas stands first in the condition so that it runs even when m_direct alone
        // would already make the picture fresh.
        fresh = EnsureCanvas(width, height) || m_direct;
        m_direct = false;
    }
    const auto& commands = list.commands;
    // Hash of what affects the whole picture: target size, list size and clear colour. A change in
    // any of them forces a full redraw, since it moves or recolours pixels that no single command
    // accounts for.
    uint64_t head = 1469598103934665603ull;
    for (uint64_t v : {uint64_t(width), uint64_t(height), uint64_t(list.screenWidth), uint64_t(list.screenHeight)})
        head = (head ^ v) * 1099511628211ull;
    for (float f : {list.clearColor.r, list.clearColor.g, list.clearColor.b, list.clearColor.a}) {
        uint32_t bits;
        // Floats are hashed by their bits, so any change of value is noticed, however small.
        std::memcpy(&bits, &f, sizeof(bits));
        head = (head ^ bits) * 1099511628211ull;
    }
    // An opaque rectangle over the whole screen hides all drawn before it.
    const float listW = static_cast<float>(list.screenWidth > 0 ? list.screenWidth : width);
    const float listH = static_cast<float>(list.screenHeight > 0 ? list.screenHeight : height);
    // Index of the last such rectangle, or 0 when there is none, which also means "start at the
    // first command". Commands before it are neither hashed nor measured nor drawn.
    size_t hiddenBefore = 0;
    for (size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        // Each test rules out a rectangle that could let something show through: a transparent end
        // of the gradient, round corners, a partial fill or a clip. The comparison is made in list
        // units, before any scaling.
        if (c.kind == DrawKind::Rect && c.color.a >= 1.0f && (!c.gradient || c.bottomColor.a >= 1.0f) &&
            c.cornerRadius <= 0.0f && !(c.fillAmount < 1.0f) && !(c.clipWidth > 0.0f) && c.x <= 0.0f && c.y <= 0.0f &&
            c.x + c.width >= listW && c.y + c.height >= listH)
            hiddenBefore = i;
    }

    // The canvas keeps the last frame's picture. Only the pixels that a
    // changed, added or removed command covers (then or now) are drawn again,
    // every command that reaches them in order, under a scissor.
    const size_t n = commands.size(), old = m_previous.size();
    // A full redraw is needed when the canvas holds no usable picture or the hash above differs.
    // Otherwise the sizes are the same as last frame, which is what keeps the stored extents
    // valid.
    const bool full = fresh || head != m_previousHead;
    // What was feathered for another size does not fit this one.
    if (head != m_previousHead) m_feathered.clear();
    // Where command i stood in the last frame (the list may have grown or
    // shrunk between an unchanged start and an unchanged end).
    m_fingerprints.resize(n);
    // Meshes seen through one camera come in runs: its view is hashed once a run.
    const DrawCommand* cameraOf = nullptr;
    uint64_t camera = 0;
    for (size_t i = 0; i < n; ++i) {
        const DrawCommand& c = commands[i];
        if (i < hiddenBefore) {
            // Zero marks a hidden command. Hidden in both frames it compares as unchanged; when
            // the covering rectangle goes away its real fingerprint differs from zero and its
            // place is drawn again.
            m_fingerprints[i] = 0;
            continue;
        }
        if (c.kind == DrawKind::Mesh &&
            (!cameraOf || !SameCamera(*cameraOf, c) || std::memcmp(&cameraOf->eye, &c.eye, sizeof(c.eye)) != 0)) {
            camera = CameraPrint(c);
            cameraOf = &c;
        }
        m_fingerprints[i] = Fingerprint(c, camera);
    }
    size_t prefix = 0, suffix = 0;
    // Matching the two ends keeps an insertion from shifting everything after it. With old A B C D
    // and new A B X C D, prefix is 2 and suffix is 2, so only X is new.
    if (n != old && !full) {
        while (prefix < n && prefix < old && m_fingerprints[prefix] == m_previous[prefix]) ++prefix;
        // Both bounds leave out the prefix, so no command is matched twice. For old A A and new A
        // A A the prefix takes both old entries and the suffix stays 0.
        while (suffix < n - prefix && suffix < old - prefix &&
               m_fingerprints[n - 1 - suffix] == m_previous[old - 1 - suffix])
            ++suffix;
    }
    // Lists of equal length are compared place by place. Otherwise an index in the suffix is
    // counted from the end: in the example above, C at new index 3 maps to 3 - 5 + 4 = 2. SIZE_MAX
    // means the command had no place in the last frame.
    auto before = [&](size_t i) -> size_t {  // old index, or SIZE_MAX
        if (full) return SIZE_MAX;
        if (n == old) return i;
        if (i < prefix) return i;
        if (i >= n - suffix) return i - n + old;
        return SIZE_MAX;
    };
    m_extents.resize(n);
    // The damage is kept as a few boxes, so two small changes far apart (a
    // hand below the board, a ripple on it) cost two small boxes, not the
    // whole rectangle between them.
    std::vector<Box>& parts = m_parts;
    parts.clear();
    auto damage = [&](const Box& box) {
        if (!box.Empty()) parts.push_back(box);
    };
    for (size_t i = 0; i < n; ++i) {
        const size_t j = before(i);
        const bool same = j != SIZE_MAX && m_fingerprints[i] == m_previous[j];
        // An unchanged command reuses its stored extent, which saves laying its text or ring out
        // again. The extents are read later by DrawCommands and DrawMeshes under the same index as
        // the command.
        m_extents[i] = same ? m_previousExtents[j] : (i < hiddenBefore ? Box{} : ExtentOf(commands[i], frame));
        if (!same) {
            damage(m_extents[i]);
            // The old place counts as well as the new one, or a command that moved would leave its
            // former picture behind.
            if (j != SIZE_MAX) damage(m_previousExtents[j]);
        }
    }
    // Old commands between the two unchanged ends have no counterpart now, so the pixels they
    // covered must be repainted from what lies beneath.
    if (!full && n != old)
        for (size_t j = prefix; j + suffix < old; ++j) damage(m_previousExtents[j]);
    if (full) parts.assign(1, Box{0, 0, width, height});
    MergeParts(parts);
    // An overlay reads the picture around it: where that is drawn again,
    // so is the overlay, and all it reads is drawn again before it.
    for (bool grown = true; grown && !parts.empty();) {
        // Repeats until nothing grows, because a box enlarged for one overlay may now reach part
        // of another. A pass goes round again only after some box took in an overlay it did not
        // yet hold, so the loop ends.
        grown = false;
        for (size_t i = 0; i < n; ++i) {
            if (commands[i].kind != DrawKind::Overlay || m_extents[i].Empty()) continue;
            for (Box& part : parts) {
                if (part.Touches(m_extents[i]) && !part.Holds(m_extents[i])) {
                    part.Add(m_extents[i]);
                    grown = true;
                }
            }
        }
        if (grown) MergeParts(parts);
    }
    Box total;
    size_t redrawn = 0;
    for (Box& part : parts) {
        // Extents may reach beyond the target; trimming them here keeps the pixel counts and the
        // scissor inside it.
        part = part.Within(Box{0, 0, width, height});
        if (part.Empty()) continue;
        total.Add(part);
        redrawn += size_t(part.x1 - part.x0) * size_t(part.y1 - part.y0);
    }
    m_stats.redrawnPixels = redrawn;
    m_stats.redrawnX = total.x0;
    m_stats.redrawnY = total.y0;
    m_stats.redrawnWidth = total.Empty() ? 0 : total.x1 - total.x0;
    m_stats.redrawnHeight = total.Empty() ? 0 : total.y1 - total.y0;
    // Each box is a complete small repaint with its own clear and replay of the list. When nothing
    // changed there are no boxes, and only the copy to the target below remains.
    for (const Box& part : parts) {
        if (part.Empty()) continue;
        m_damage = part;
        glBindFramebuffer(GL_FRAMEBUFFER, m_canvasFramebuffer);
        glViewport(0, 0, width, height);
        // ApplyClip clamps widths to zero or more, so the width of -1 matches no real clip and the
        // next call is sure to set the scissor for this part.
        m_applied = Clip{true, -1, -1, -1, -1};  // nothing applied yet
        // Sets the scissor to the part before glClear, which obeys it. Without this the clear
        // would wipe the pixels that are meant to stay.
        ApplyClip(Clip{});
        // glClear also obeys the write masks, and earlier drawing may have left depth or stencil
        // writes off.
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        const engine::Color& clear = list.clearColor;
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glClearDepth(1.0);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_BLEND);
        // Alpha is blended with a source factor of one so that an opaque picture stays opaque: 0.5
        // over 1 gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_glyphs.texture());
        m_batch.clear();
        m_batchClip = Clip{};
        m_batchDepth = false;
        m_batchGlyphs = false;
        // Starts at the later of two covers: the rectangle that hides the whole screen and the one
        // that hides just this part. The covering command itself is still drawn.
        DrawCommands(commands, std::max(hiddenBefore, CoveredBefore(commands, part, frame)), n, frame);
        Flush();
        glBindVertexArray(0);
    }
    // What the present step shows: the box around every part drawn again.
    m_damage = total;
    // Must run before the swap below, since it looks entries up by this frame's m_fingerprints.
    KeepFeathered(commands);
    // Swapping keeps both vectors' storage for the next frame. What lands in m_fingerprints is
    // stale and is overwritten before it is read.
    m_previous.swap(m_fingerprints);
    m_previousExtents.swap(m_extents);
    m_previousHead = head;
    // The scissor also limits glBlitFramebuffer, so it has to be off for the whole canvas to reach
    // the target. It is off for the caller as well.
    glDisable(GL_SCISSOR_TEST);
    if (m_direct) {
        ReleaseUnused();
        m_stats.meshBuffers = m_buffers.size();
        return;
    }
    // The whole picture goes to the target.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_canvasFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(m_target));
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_target));
    ReleaseUnused();
    m_stats.meshBuffers = m_buffers.size();
}

// Boxes that overlap become one; past kMaxDamageParts, the two whose joint
// box adds the least area are joined.
void Painter::MergeParts(std::vector<Box>& parts) {
    // Computed in 64 bits: ExtentOf clamps most edges to 1e8 either way, so a box can be 2e8 on a
    // side and its area far beyond an int.
    auto area = [](const Box& b) { return b.Empty() ? int64_t{0} : int64_t(b.x1 - b.x0) * int64_t(b.y1 - b.y0); };
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < parts.size() && !merged; ++i)
            for (size_t j = i + 1; j < parts.size() && !merged; ++j)
                if (parts[i].Touches(parts[j]) || parts[i].Holds(parts[j]) || parts[j].Holds(parts[i])) {
                    // One pair is joined per pass, then the search starts over: the erase shifts
                    // the indices, and the larger box may now overlap one that was checked before.
                    parts[i].Add(parts[j]);
                    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
        // When a pair was just joined this goes round again; when no boxes overlap and few enough
        // are left, the loop ends here.
        if (merged || parts.size() <= kMaxDamageParts) continue;
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j) {
                Box joined = parts[i];
                joined.Add(parts[j]);
                // The extra pixels the join would repaint. Two 10 x 10 boxes with a gap of 10
                // between them join to 30 x 10, which costs 300 - 200 = 100.
                const int64_t growth = area(joined) - area(parts[i]) - area(parts[j]);
                if (growth < best) {
                    best = growth;
                    bi = i;
                    bj = j;
                }
            }
        parts[bi].Add(parts[bj]);
        // bj is greater than bi, so this erase leaves the enlarged box at bi in place. The outer
        // loop then checks it for new overlaps.
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(bj));
        merged = true;
    }
}

// The box, in target pixels with y up, outside which a command changes nothing. It may be too
// large, at the price of extra painting, but not too small: pixels outside it are not repainted
// when the command changes. Whoever lets a draw method reach further must widen its case here too.
// Empty means the command draws nothing.
Painter::Box Painter::ExtentOf(const DrawCommand& c, const Frame& frame) {
    auto scaled = [&](float x0, float y0, float x1, float y1, float margin) {
        float l = x0 * frame.sx - margin, b = y0 * frame.sy - margin;
        float r = x1 * frame.sx + margin, t = y1 * frame.sy + margin;
        // Finite coordinates can still overflow when scaled; the whole target is then the one
        // answer that cannot miss a pixel.
        if (!Finite(l) || !Finite(b) || !Finite(r) || !Finite(t)) return Box{0, 0, frame.width, frame.height};
        // Clamped before the cast, because converting a float outside the range of int is
        // undefined. Lower edges round down and upper edges round up, so partly covered pixels are
        // included.
        auto down = [](float v) { return static_cast<int>(std::floor(std::clamp(v, -1.0e8f, 1.0e8f))); };
        auto up = [](float v) { return static_cast<int>(std::ceil(std::clamp(v, -1.0e8f, 1.0e8f))); };
        return Box{down(l), down(b), up(r), up(t)};
    };
    auto points = [&](float margin) {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const DrawVertex& v : c.vertices) {
            // Points that are not finite are left out, as DrawTriangles and DrawLine skip the
            // pieces that use them. With no point left, x0 stays above x1 and the box comes out
            // empty.
            if (!Finite(v.x) || !Finite(v.y)) continue;
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y);
            y1 = std::max(y1, v.y);
        }
        return x0 <= x1 ? scaled(x0, y0, x1, y1, margin) : Box{};
    };
    const bool boxFinite = Finite(c.x) && Finite(c.y) && Finite(c.width) && Finite(c.height);
    Box box;
    switch (c.kind) {
        case DrawKind::Rect: {
            if (!boxFinite) return Box{};
            float blur = c.shadowSize > 0.0f && Finite(c.shadowSize) ? c.shadowSize * frame.scale : 0.0f;
            // Below the shape the shadow reaches its blur plus its drop, 1.35 times the blur, and
            // the margin is applied on all sides for simplicity. A 20-pixel shadow gives 20 * 1.35
            // + 2 = 29 pixels; the 2 covers the smoothed rim.
            box = scaled(c.x, c.y, c.x + c.width, c.y + c.height, blur * (1.0f + kShadowDrop) + 2.0f);
            break;
        }
        case DrawKind::Text: {
            if (!boxFinite) return Box{};
            float x = 0.0f, y = 0.0f;
            // The same placement DrawText uses, so the measured box matches the glyphs drawn. It
            // leaves the layout in m_block, whose y runs down, hence the flip below.
            if (!PlaceText(c, frame, x, y)) return Box{};
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (const GlyphAtlas::Quad& q : m_block.quads) {
                x0 = std::min(x0, x + q.x0);
                x1 = std::max(x1, x + q.x1);
                y0 = std::min(y0, y - q.y1);
                y1 = std::max(y1, y - q.y0);
            }
            if (!(x0 <= x1)) return Box{};
            box = Box{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                      static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
            break;
        }
        case DrawKind::Triangles:
            if (!boxFinite) return Box{};
            box = points(2.0f);
            break;
        case DrawKind::Line: {
            if (!boxFinite) return Box{};
            float thickness = Finite(c.thickness) && c.thickness > 0.0f ? c.thickness : 1.0f;
            // Half the thickness lies on each side of the line; the 2 pixels more leave room for
            // the feathered edge.
            box = points(thickness * frame.scale * 0.5f + 2.0f);
            break;
        }
        case DrawKind::Mesh:
            // DrawCommands hands meshes on without checking their box, so one with an unusable box
            // may still draw and has to count as covering the whole target.
            if (!boxFinite) return Box{0, 0, frame.width, frame.height};
            box = scaled(c.x, c.y, c.x + c.width, c.y + c.height, 2.0f);
            break;
        case DrawKind::Overlay: {
            // The ring it draws and what it reads around it.
            box = RippleRing(c, frame);
            if (box.Empty()) return box;
            return Box{box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1};  // it draws through no clip of its own
        }
        case DrawKind::ClearDepth: return Box{};  // changes no colour
    }
    Clip clip;
    // A clip that lets nothing through makes the extent empty, just as the draw itself is skipped.
    if (!ClipOf(c, frame, clip)) return Box{};
    if (clip.on) box = box.Within(Box{clip.x, clip.y, clip.x + clip.w, clip.y + clip.h});
    return box;
}

void Painter::ReleaseCanvas() {
    if (m_direct) return;  // the framebuffer named is the target's
    if (m_canvasFramebuffer) glDeleteFramebuffers(1, &m_canvasFramebuffer);
    GLuint renderbuffers[] = {m_canvasColor, m_canvasDepth};
    glDeleteRenderbuffers(2, renderbuffers);
    m_canvasFramebuffer = m_canvasColor = m_canvasDepth = 0;
    m_canvasWidth = m_canvasHeight = 0;
}

// Index to start drawing from inside this box. It searches from the end, so the first hit hides
// the most; 0 means nothing covers the box and the whole list counts.
size_t Painter::CoveredBefore(const std::vector<DrawCommand>& commands, const Box& damage, const Frame& frame) {
    // The last opaque rectangle that covers the whole part drawn again hides
    // everything before it there.
    for (size_t i = commands.size(); i-- > 0;) {
        const DrawCommand& c = commands[i];
        if (c.kind != DrawKind::Rect || !(c.color.a >= 1.0f) || (c.gradient && !(c.bottomColor.a >= 1.0f)) ||
            c.fillAmount < 1.0f || !Finite(c.x) || !Finite(c.y) || !Finite(c.width) || !Finite(c.height))
            continue;
        Clip clip;
        if (!ClipOf(c, frame, clip)) continue;
        if (clip.on && !Box{clip.x, clip.y, clip.x + clip.w, clip.y + clip.h}.Holds(damage)) continue;
        float radius = Finite(c.cornerRadius) ? std::max(c.cornerRadius, 0.0f) * frame.scale : 0.0f;
        // Inside the rounded corners and the smoothed edge.
        const float inset = radius + 1.0f;
        // The inset leaves out the corner radius and the softened outermost pixel. A rectangle
        // exactly as large as the screen starts at 1 here and so does not cover a box touching the
        // edge at 0; Paint's own whole-screen test handles that one.
        const float left = c.x * frame.sx + inset, bottom = c.y * frame.sy + inset;
        const float right = (c.x + c.width) * frame.sx - inset, top = (c.y + c.height) * frame.sy - inset;
        if (left <= static_cast<float>(damage.x0) && bottom <= static_cast<float>(damage.y0) &&
            right >= static_cast<float>(damage.x1) && top >= static_cast<float>(damage.y1))
            return i;
    }
    return 0;
}

// Makes the canvas fit the target and answers whether its storage is new. New storage has
// undefined contents, so the caller must then repaint everything. A resize reuses the object names
// and replaces only the storage.
bool Painter::EnsureCanvas(int width, int height) {
    if (m_canvasFramebuffer && m_canvasWidth == width && m_canvasHeight == height) return false;
    if (!m_canvasFramebuffer) glGenFramebuffers(1, &m_canvasFramebuffer);
    if (!m_canvasColor) glGenRenderbuffers(1, &m_canvasColor);
    if (!m_canvasDepth) glGenRenderbuffers(1, &m_canvasDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_canvasColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_canvasDepth);
    // Meshes need the depth bits and their outlines the stencil bits.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_canvasFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_canvasColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_canvasDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_target));
    m_canvasWidth = width;
    m_canvasHeight = height;
    return true;
}

// Turns a command's clip into target pixels. False means nothing of the command can show and it
// should be skipped; true with clip.on unset means it has no clip, which is how a width that is
// zero, negative or NaN is read.
bool Painter::ClipOf(const DrawCommand& command, const Frame& frame, Clip& clip) const {
    clip = Clip{};
    if (!(command.clipWidth > 0.0f)) return true;
    if (!Finite(command.clipX) || !Finite(command.clipY) || !Finite(command.clipHeight)) return false;
    auto round = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -1.0e8f, 1.0e8f))); };
    // Both edges are rounded, not the width, so clips that meet in the list also meet in pixels.
    // At scale 1, x 10.4 and width 5.2 give 10 to 16, and a neighbour starting at 15.6 begins at
    // 16 with no gap.
    int left = round(command.clipX * frame.sx);
    int right = round((command.clipX + command.clipWidth) * frame.sx);
    int bottom = round(command.clipY * frame.sy);
    int top = round((command.clipY + command.clipHeight) * frame.sy);
    if (right <= left || top <= bottom) return false;
    clip = {true, left, bottom, right - left, top - bottom};
    return true;
}

void Painter::ApplyClip(const Clip& clip) {
    // Every draw stays inside the part of the picture drawn again.
    Box box = m_damage;
    if (clip.on) box = box.Within(Box{clip.x, clip.y, clip.x + clip.w, clip.y + clip.h});
    // Boxes that do not meet would give a negative size, which glScissor rejects. A zero size
    // simply draws nothing.
    Clip applied{true, box.x0, box.y0, std::max(0, box.x1 - box.x0), std::max(0, box.y1 - box.y0)};
    // Skips the GL calls when the scissor already stands. This holds only as long as scissor boxes
    // are set through here, because m_applied is the sole record of them.
    if (applied == m_applied) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(applied.x, applied.y, applied.w, applied.h);
    m_applied = applied;
}

// Opens a batch for shapes with this clip, depth test and program, or keeps the open one when all
// three agree. The flush comes before the fields change, because Flush draws with the state stored
// in them.
void Painter::UseShapes(const Clip& clip, bool depthTested, bool glyphs) {
    if (!m_batch.empty() && clip == m_batchClip && depthTested == m_batchDepth && glyphs == m_batchGlyphs) return;
    Flush();
    m_batchClip = clip;
    m_batchDepth = depthTested;
    m_batchGlyphs = glyphs;
}

// Draws commands from up to to, in order, inside m_damage. It relies on m_extents and
// m_fingerprints being filled for this frame under the same indices.
void Painter::DrawCommands(const std::vector<DrawCommand>& commands, size_t from, size_t to, const Frame& frame) {
    auto drawable = [](const DrawCommand& c) {
        return Finite(c.x) && Finite(c.y) && Finite(c.width) && Finite(c.height);
    };
    for (size_t i = from; i < to;) {
        const DrawCommand& command = commands[i];
        if (command.kind == DrawKind::Mesh) {
            // The shapes batched so far come earlier in the list, so they must reach the canvas
            // before the meshes do.
            Flush();
            i = DrawMeshes(commands, i, frame);
            continue;
        }
        // From here on i is already the next command, which is why the extent and the fingerprint
        // are read at i - 1.
        ++i;
        if (!drawable(command)) continue;
        if (command.kind == DrawKind::ClearDepth) {
            // Handled before the damage test: its extent is empty, as it changes no colour, yet
            // later depth-tested drawing in this part depends on it.
            ClearDepth(command, frame);
            continue;
        }
        // What lies wholly outside the part drawn again is already there.
        if (!m_damage.Touches(m_extents[i - 1])) continue;
        ++m_stats.drawnCommands;
        if (command.kind == DrawKind::Overlay) {
            DrawOverlay(command, frame);
            continue;
        }
        Clip clip;
        if (!ClipOf(command, frame, clip)) continue;
        // Text needs the glyph program and depth-tested triangles another depth state, so a change
        // between these kinds ends the batch even under the same clip.
        UseShapes(clip, command.kind == DrawKind::Triangles && command.depthTested, command.kind == DrawKind::Text);
        switch (command.kind) {
            case DrawKind::Rect: DrawRect(command, frame); break;
            case DrawKind::Text: DrawText(command, frame); break;
            case DrawKind::Triangles:
            case DrawKind::Line: DrawFeathered(command, m_fingerprints[i - 1], frame); break;
            default: break;
        }
    }
}


namespace {

// Eight bytes a step: a frame fingerprints every command it draws.
void Mix(uint64_t& h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    auto word = [&](uint64_t w) {
        // Multiplication carries differences only upwards in the word; the shift and xor below
        // bring the high bits back down before the next word comes in.
        h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
    };
    for (; size >= 8; p += 8, size -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        word(w);
    }
    if (size > 0) {
        uint64_t w = 0;
        std::memcpy(&w, p, size);
        // The last 1 to 7 bytes are padded with zeros, so their count goes into the top byte.
        // Without it "ab" and "ab" followed by a zero byte would hash alike.
        word(w ^ (uint64_t(size) << 56));
    }
}

}  // namespace

// Hashes the matrices and the eye once for a run of meshes. The viewport and clip are missing here
// because Fingerprint mixes them in with the other fields.
uint64_t Painter::CameraPrint(const DrawCommand& c) {
    uint64_t h = 1469598103934665603ull;
    Mix(h, c.view.m, sizeof(c.view.m));
    Mix(h, c.projection.m, sizeof(c.projection.m));
    Mix(h, &c.eye, sizeof(c.eye));
    return h;
}

// Hash of what decides how a command looks; Paint redraws a command when this value changes. A new
// field that affects drawing has to be mixed in here, or changing it leaves the old picture on the
// screen. camera is used for meshes only.
uint64_t Painter::Fingerprint(const DrawCommand& c, uint64_t camera) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t size) { Mix(h, data, size); };
    auto value = [&](const auto& v) { mix(&v, sizeof(v)); };
    value(c.kind);
    if (c.kind == DrawKind::Overlay) {
        // What an overlay draws: nothing for an effect the window does not
        // know; the ripple by its settings and the time.
        const engine::Material* m = c.material.get();
        if (!m || m->shader() != engine::render::shaders::kRippleOverlay) return h;
        for (const char* property : {"_Size", "_Progress", "_ArcWidth", "_ArcStart", "_Speed", "_Magnification"})
            value(m->GetFloat(property));
        value(m->HasVector("_AspectRatio") ? m->GetVector("_AspectRatio") : engine::Vector4{});
        for (float f : {c.x, c.y, c.width, c.height, c.time}) value(f);
        return h;
    }
    const float fields[] = {c.x, c.y, c.width, c.height, c.cornerRadius, c.outlineWidth, c.shadowSize,
                            c.fillAmount, c.fontSize, c.thickness, c.clipX, c.clipY, c.clipWidth, c.clipHeight,
                            c.time, c.viewX, c.viewY, c.viewWidth, c.viewHeight};
    mix(fields, sizeof(fields));
    for (const engine::Color& col : {c.color, c.bottomColor, c.outlineColor, c.shadowColor}) mix(&col, sizeof(col));
    uint8_t flags[] = {uint8_t(c.gradient), uint8_t(c.fontStyle), uint8_t(c.align), uint8_t(c.wrap),
                       uint8_t(c.depthTested), uint8_t(c.pass), uint8_t(c.outlined)};
    mix(flags, sizeof(flags));
    mix(c.text.data(), c.text.size());
    uint64_t n = c.vertices.size();
    value(n);
    if (n) mix(c.vertices.data(), n * sizeof(DrawVertex));
    const void* material = c.material.get();
    value(material);
    if (c.kind == DrawKind::Mesh) {
        const void* mesh = c.mesh.get();
        // A mesh counts by its address and revision, not by its vertices, which keeps this cheap.
        // An edit that leaves the revision alone goes unnoticed.
        value(mesh);
        uint64_t revision = c.mesh ? c.mesh->revision() : 0;
        value(revision);
        mix(c.model.m, sizeof(c.model.m));
        value(camera);
        for (const engine::render::MeshSlot& slot : c.slots) mix(&slot, sizeof(slot));
    }
    return h;
}

// Mesa's software rasteriser has no guard band: a triangle with a corner
// outside the viewport sends its whole draw down a slow clipping path, and
// screen shapes often reach a little past the edge (dims over the whole
// screen, bars, shadows). So they are drawn through a viewport wider than the
// target by a margin on every side; the scissor keeps the pixels inside.
void Painter::UseWideViewport(GLint location) {
    const int m = m_margin;
    glViewport(-m, -m, m_width + 2 * m, m_height + 2 * m);
    // Tells the shader the same rectangle as the viewport, so vertices stay in target pixels
    // whatever the margin. With a margin of 1280 on a 720-pixel-wide target the viewport runs from
    // -1280 for 3280 pixels, and x = 0 still lands on the first column.
    glUniform4f(location, static_cast<float>(-m), static_cast<float>(-m), static_cast<float>(m_width + 2 * m),
                static_cast<float>(m_height + 2 * m));
}

// Into the bound array buffer: its storage is made again only to grow, so a
// frame's draws do not allocate.
void Painter::Stream(size_t& capacity, const void* data, size_t bytes) {
    // capacity must be the one kept for the buffer now bound. Growth at least doubles it: from
    // 1000 bytes a need of 1200 gives 2000, while a need of 5000 gives 5000.
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Draws the collected triangles in one call and empties the batch; with nothing collected it does
// nothing and can be called freely. It changes the scissor, program, viewport and vertex array, so
// callers set their own state after it.
void Painter::Flush() {
    if (m_batch.empty()) return;
    ApplyClip(m_batchClip);
    if (m_batchDepth) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Such triangles are hidden by meshes in front of them but do not hide one another. Depth
        // writes stay off afterwards, so code that clears or writes depth has to turn them on
        // itself.
        glDepthMask(GL_FALSE);
    }
    glUseProgram(m_batchGlyphs ? m_glyphProgram : m_shapeProgram);
    UseWideViewport(m_batchGlyphs ? m_glyphView : m_shapeView);
    glBindVertexArray(m_shapeVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_shapeVbo);
    Stream(m_shapeCapacity, m_batch.data(), m_batch.size() * sizeof(ShapeVertex));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_batch.size()));
    ++m_stats.drawCalls;
    if (m_batchDepth) glDisable(GL_DEPTH_TEST);
    m_batch.clear();
}

// Adds a rectangle as two triangles, with the colour running from colorBottom to colorTop. The
// quad is only the area to shade; the shape inside it is given by its centre, half sizes and
// radius, in target pixels. That is why callers can pass a quad larger than the shape for a soft
// rim, or cut one off without bending the shape.
void Painter::Quad(float x0, float y0, float x1, float y1, const float* colorBottom, const float* colorTop, float cx,
                   float cy, float hx, float hy, float radius, float band, float mode) {
    auto vertex = [&](float x, float y, const float* c) {
        // Position relative to the shape's centre, from which the shader can work out the distance
        // to the edge at each pixel.
        return ShapeVertex{x, y, 0.0f, c[0], c[1], c[2], c[3], x - cx, y - cy, hx, hy, radius, band, mode, 0.0f};
    };
    ShapeVertex a = vertex(x0, y0, colorBottom), b = vertex(x1, y0, colorBottom);
    ShapeVertex c = vertex(x1, y1, colorTop), d = vertex(x0, y1, colorTop);
    Push(a);
    Push(b);
    Push(c);
    Push(a);
    Push(c);
    Push(d);
}

// Adds up to three layers: shadow, fill, outline. They share a batch and blend in the order they
// are added, so this order puts the outline on top.
void Painter::DrawRect(const DrawCommand& command, const Frame& frame) {
    if (command.width <= 0.0f || command.height <= 0.0f) return;
    float fill = Finite(command.fillAmount) ? std::clamp(command.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (fill <= 0.0f) return;
    float left = command.x * frame.sx, bottom = command.y * frame.sy;
    float w = command.width * frame.sx, h = command.height * frame.sy;
    float right = left + w, top = bottom + h;
    // A partial fill cuts the quads at a vertical line: left 100, width 200 and a fill of 0.25
    // stop at 150. The huge value stands for no cut, as the minimum with the right edge then picks
    // the edge.
    float cut = fill < 1.0f ? left + w * fill : 1e30f;
    float radius = Finite(command.cornerRadius) ? std::max(command.cornerRadius, 0.0f) * frame.scale : 0.0f;
    // A radius beyond half the shorter side has no meaning: a 100 x 40 box asked for 30 gets 20,
    // which makes its ends half circles.
    radius = std::min(radius, 0.5f * std::min(w, h));
    const float cx = (left + right) * 0.5f, cy = (bottom + top) * 0.5f;

    if (command.shadowSize > 0.0f && Finite(command.shadowSize) && command.shadowColor.a > 0.0f) {
        float blur = command.shadowSize * frame.scale;
        // A 20-pixel blur lowers the shadow by 7 pixels. ExtentOf counts on the same factor.
        float drop = blur * kShadowDrop;
        const float c[4] = {command.shadowColor.r, command.shadowColor.g, command.shadowColor.b, command.shadowColor.a};
        Quad(left - blur, bottom - drop - blur, std::min(right + blur, cut), top - drop + blur, c, c, cx, cy - drop,
             w * 0.5f, h * 0.5f, radius, blur, kShadow);
    }
    // The gradient runs from the top colour at the top edge to the bottom
    // colour at the bottom edge; the one-pixel rim outside takes the end colours.
    const engine::Color& tc = command.color;
    const engine::Color& bc = command.gradient ? command.bottomColor : command.color;
    const float topColor[4] = {tc.r, tc.g, tc.b, tc.a};
    const float bottomColor[4] = {bc.r, bc.g, bc.b, bc.a};
    const float pad = 1.0f;
    if (command.gradient) {
        // Split at the edges so the colour stays flat over the rim.
        float lo[4], hi[4];
        Lerp(bottomColor, topColor, 0.0f, lo);
        Lerp(bottomColor, topColor, 1.0f, hi);
        Quad(left - pad, bottom - pad, std::min(right + pad, cut), bottom, lo, lo, cx, cy, w * 0.5f, h * 0.5f, radius,
             0.0f, kFill);
        Quad(left - pad, bottom, std::min(right + pad, cut), top, lo, hi, cx, cy, w * 0.5f, h * 0.5f, radius, 0.0f,
             kFill);
        Quad(left - pad, top, std::min(right + pad, cut), top + pad, hi, hi, cx, cy, w * 0.5f, h * 0.5f, radius, 0.0f,
             kFill);
    } else {
        Quad(left - pad, bottom - pad, std::min(right + pad, cut), top + pad, topColor, topColor, cx, cy, w * 0.5f,
             h * 0.5f, radius, 0.0f, kFill);
    }
    if (command.outlineWidth > 0.0f && Finite(command.outlineWidth) && command.outlineColor.a > 0.0f) {
        const engine::Color& oc = command.outlineColor;
        const float c[4] = {oc.r, oc.g, oc.b, oc.a};
        Quad(left - pad, bottom - pad, std::min(right + pad, cut), top + pad, c, c, cx, cy, w * 0.5f, h * 0.5f, radius,
             command.outlineWidth * frame.scale, kBand);
    }
}

// Spreads an indexed mesh out into single vertices, because the batch is drawn without indices,
// and brings colours from 0..255 to 0..1.
void Painter::AddShapeMesh(const ShapeMesh& mesh, const Frame& frame) {
    const auto& vertices = mesh.vertices();
    const float height = static_cast<float>(frame.height);
    for (int index : mesh.indices()) {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) continue;
        const SDL_Vertex& v = vertices[static_cast<size_t>(index)];
        // ShapeMesh works y down; the target is y up.
        Push(ShapeVertex{v.position.x, height - v.position.y, 0.0f, v.color.r / 255.0f, v.color.g / 255.0f,
                         v.color.b / 255.0f, v.color.a / 255.0f, 0, 0, 0, 0, 0, 0, kPlain, 0});
    }
}

// Tells which commands have their smoothed edges built on the CPU and are therefore worth keeping
// in m_feathered. Depth-tested triangles get no feather and are cheap to make again.
bool Painter::Feathered(const DrawCommand& c) {
    return (c.kind == DrawKind::Triangles && !c.depthTested) || c.kind == DrawKind::Line;
}

void Painter::DrawFeathered(const DrawCommand& command, uint64_t fingerprint, const Frame& frame) {
    if (!Feathered(command)) {
        DrawTriangles(command, frame);
        return;
    }
    // Feathering runs on the CPU: what a command made is kept while the
    // command stays as it is, for the other parts drawn again this frame and
    // for the frames after.
    auto [it, fresh] = m_feathered.try_emplace(fingerprint);
    it->second.used = m_frame;
    std::vector<ShapeVertex>& made = it->second.vertices;
    if (fresh) {
        // The first time, the command draws into the batch as usual, and what it added after this
        // mark is copied out. This needs the batch to stay unflushed in between, which holds
        // because neither DrawLine nor DrawTriangles flushes.
        const size_t start = m_batch.size();
        if (command.kind == DrawKind::Line)
            DrawLine(command, frame);
        else
            DrawTriangles(command, frame);
        made.assign(m_batch.begin() + static_cast<std::ptrdiff_t>(start), m_batch.end());
        return;
    }
    m_batch.insert(m_batch.end(), made.begin(), made.end());
}

// Also marks entries whose commands lay outside the damage and were not drawn this frame, so a
// still shape keeps its vertices until it changes or leaves the list.
void Painter::KeepFeathered(const std::vector<DrawCommand>& commands) {
    if (m_feathered.empty()) return;
    // What a command still in the list made stays; the rest goes.
    for (size_t i = 0; i < commands.size(); ++i) {
        if (!Feathered(commands[i])) continue;
        auto it = m_feathered.find(m_fingerprints[i]);
        if (it != m_feathered.end()) it->second.used = m_frame;
    }
    std::erase_if(m_feathered, [&](const auto& entry) { return entry.second.used != m_frame; });
}

// Reads the points three at a time and ignores one or two left over. A triangle with a coordinate
// that is not finite is dropped whole.
void Painter::DrawTriangles(const DrawCommand& command, const Frame& frame) {
    const auto& points = command.vertices;
    if (command.depthTested) {
        // World triangles: the depth buffer decides what shows; no feather.
        for (size_t i = 0; i + 2 < points.size(); i += 3) {
            bool finite = true;
            for (size_t k = 0; k < 3; ++k)
                finite = finite && Finite(points[i + k].x) && Finite(points[i + k].y) && Finite(points[i + k].z);
            if (!finite) continue;
            for (size_t k = 0; k < 3; ++k) {
                const DrawVertex& p = points[i + k];
                const engine::Color& c = PointColor(p, command);
                // Depth is held within -1 to 1, the range that is not clipped away, so a triangle
                // slightly too near or too far is still drawn.
                Push(ShapeVertex{p.x * frame.sx, p.y * frame.sy, std::clamp(p.z, -1.0f, 1.0f), c.r, c.g, c.b, c.a, 0,
                                 0, 0, 0, 0, 0, kPlain, 0});
            }
        }
        return;
    }
    m_shapeMesh.Clear();
    m_corners.clear();
    const float height = static_cast<float>(frame.height);
    for (size_t i = 0; i + 2 < points.size(); i += 3) {
        SDL_Vertex corners[3];
        bool finite = true;
        for (size_t k = 0; k < 3; ++k) {
            const DrawVertex& p = points[i + k];
            finite = finite && Finite(p.x) && Finite(p.y);
            const engine::Color& c = PointColor(p, command);
            auto byte = [](float v) {
                // Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. A NaN fails the
                // comparison and becomes 0, which avoids an undefined cast.
                return static_cast<Uint8>(v >= 0.0f ? std::min(v, 1.0f) * 255.0f + 0.5f : 0.0f);
            };
            // Flipped to y down for ShapeMesh; AddShapeMesh flips it back.
            corners[k].position = {p.x * frame.sx, height - p.y * frame.sy};
            corners[k].color = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
            corners[k].tex_coord = {0.0f, 0.0f};
        }
        if (finite) m_corners.insert(m_corners.end(), corners, corners + 3);
    }
    m_shapeMesh.AddFeatheredTriangles(m_corners);
    AddShapeMesh(m_shapeMesh, frame);
}

// Draws a strip of segments through the points, each shaded from the colour of one point to that
// of the next. Fewer than two points draw nothing, and a segment with an unusable end is left out
// while the others remain.
void Painter::DrawLine(const DrawCommand& command, const Frame& frame) {
    const auto& points = command.vertices;
    if (points.size() < 2) return;
    float thickness = Finite(command.thickness) && command.thickness > 0.0f ? command.thickness : 1.0f;
    thickness *= frame.scale;
    const float height = static_cast<float>(frame.height);
    auto X = [&](float x) { return x * frame.sx; };
    auto Y = [&](float y) { return height - y * frame.sy; };
    m_shapeMesh.Clear();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const DrawVertex& a = points[i];
        const DrawVertex& b = points[i + 1];
        if (!Finite(a.x) || !Finite(a.y) || !Finite(b.x) || !Finite(b.y)) continue;
        m_shapeMesh.AddSegment(X(a.x), Y(a.y), X(b.x), Y(b.y), thickness, ToMesh(PointColor(a, command)),
                               ToMesh(PointColor(b, command)));
        // Round joins fill the wedge between segments.
        if (i > 0 && thickness > 1.5f) m_shapeMesh.AddDisc(X(a.x), Y(a.y), thickness * 0.5f, ToMesh(PointColor(a, command)));
    }
    AddShapeMesh(m_shapeMesh, frame);
}

// Lays the text out into m_block and answers where the block's top-left corner goes, in target
// pixels with y up. ExtentOf and DrawText both use it, so measured and drawn places agree. False
// means there is nothing to draw: no text, no visible colour, no font, or a text the glyph texture
// cannot hold even when empty.
bool Painter::PlaceText(const DrawCommand& command, const Frame& frame, float& x, float& y) {
    if (command.text.empty() || command.color.a <= 0.0f || !m_glyphs.HasFont()) return false;
    float size = command.fontSize > 0.0f && Finite(command.fontSize) ? command.fontSize : kDefaultFontSize;
    // A font size of 24 at scale 1.5 is rendered at 36 pixels. The cap keeps a huge scale from
    // asking for glyphs of any size.
    int pixelSize = static_cast<int>(std::lround(std::min(size * frame.scale, 1000.0f)));
    float left = command.x * frame.sx, bottom = command.y * frame.sy;
    float w = command.width * frame.sx, h = command.height * frame.sy;
    float top = bottom + h;

    // The alignment values count row by row, three to a row: value 5 gives column 2 and row 1,
    // right and middle.
    int column = static_cast<int>(command.align) % 3;  // left, centre, right
    int row = static_cast<int>(command.align) / 3;     // upper, middle, lower
    auto lineAlign = column == 0 ? GlyphAtlas::LineAlign::Left
                     : column == 1 ? GlyphAtlas::LineAlign::Center
                                   : GlyphAtlas::LineAlign::Right;
    // Zero stands for no wrapping, so a wrapped box narrower than one pixel still passes 1.
    int wrapWidth = command.wrap ? std::max(1, static_cast<int>(std::floor(w))) : 0;
    GlyphAtlas::Result result = m_glyphs.Layout(command.text, pixelSize, command.fontStyle, wrapWidth, lineAlign, m_block);
    if (result == GlyphAtlas::Result::Full) {
        // What is batched still reads the old glyphs: draw it before the atlas starts afresh.
        Flush();
        m_glyphs.Clear();
        result = m_glyphs.Layout(command.text, pixelSize, command.fontStyle, wrapWidth, lineAlign, m_block);
    }
    if (result != GlyphAtlas::Result::Done) return false;
    float bw = m_block.width, bh = m_block.height;
    x = column == 0 ? left : column == 1 ? left + (w - bw) * 0.5f : left + w - bw;
    y = row == 0 ? top : row == 1 ? top - (h - bh) * 0.5f : bottom + bh;  // the block's top edge
    // Whole pixels keep the glyphs as crisp as they were rendered.
    x = std::round(x);
    y = std::round(y);
    return true;
}

// Adds one textured square per glyph, in the command's colour. UseShapes must have opened a glyph
// batch before.
void Painter::DrawText(const DrawCommand& command, const Frame& frame) {
    float x = 0.0f, y = 0.0f;
    if (!PlaceText(command, frame, x, y)) return;
    const engine::Color& c = command.color;
    for (const GlyphAtlas::Quad& q : m_block.quads) {
        float x0 = x + q.x0, x1 = x + q.x1, y0 = y - q.y1, y1 = y - q.y0;
        auto vertex = [&](float px, float py, float u, float v) {
            return ShapeVertex{px, py, 0.0f, c.r, c.g, c.b, c.a, u, v, 0, 0, 0, 0, kGlyph, 0};
        };
        // The block and the texture both run y down while the target runs y up, so the lower edge
        // y0 takes v1 and the upper edge y1 takes v0.
        ShapeVertex a = vertex(x0, y0, q.u0, q.v1), b = vertex(x1, y0, q.u1, q.v1);
        ShapeVertex d = vertex(x1, y1, q.u1, q.v0), e = vertex(x0, y1, q.u0, q.v0);
        Push(a);
        Push(b);
        Push(d);
        Push(a);
        Push(d);
        Push(e);
    }
}

// Clears depth and stencil inside the camera's view rectangle, cut to its clip and to the part
// being drawn, so what comes next is not hidden by earlier meshes. The flush comes first because
// batched depth-tested triangles still need the old depth.
void Painter::ClearDepth(const DrawCommand& command, const Frame& frame) {
    Flush();
    Clip clip;
    if (!ClipOf(command, frame, clip)) return;
    int left = static_cast<int>(std::lround(command.viewX * frame.sx));
    int bottom = static_cast<int>(std::lround(command.viewY * frame.sy));
    int right = static_cast<int>(std::lround((command.viewX + command.viewWidth) * frame.sx));
    int top = static_cast<int>(std::lround((command.viewY + command.viewHeight) * frame.sy));
    if (clip.on) {
        left = std::max(left, clip.x);
        bottom = std::max(bottom, clip.y);
        right = std::min(right, clip.x + clip.w);
        top = std::min(top, clip.y + clip.h);
    }
    if (right <= left || top <= bottom) return;
    ApplyClip(Clip{true, left, bottom, right - left, top - bottom});
    // A flushed depth-tested batch leaves depth writes off, and glClear would then leave the depth
    // as it was.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Finds or makes the GPU buffers for a mesh; null when it has no valid triangle. There are two
// levels: m_meshes remembers which buffer a mesh object uses, and m_buffers is keyed by content,
// so equal meshes share one buffer. With directions the vertices also carry the direction an
// outline is pushed along.
Painter::GpuBuffer* Painter::Upload(const std::shared_ptr<const engine::Mesh>& meshPtr, bool directions) {
    const engine::Mesh& mesh = *meshPtr;
    GpuMesh& gpu = m_meshes[&mesh];
    gpu.lastUse = m_frame;
    // The map is keyed by address, which a new mesh may take over from a destroyed one, so the
    // weak pointer must still lead to this very mesh. A missing buffer, a new revision or a first
    // request for directions leads to a rebuild.
    bool same = gpu.buffer && !gpu.mesh.expired() && gpu.mesh.lock() == meshPtr && gpu.revision == mesh.revision() &&
                (!directions || gpu.directions);
    if (same) {
        gpu.buffer->lastUse = m_frame;
        return gpu.buffer->total > 0 ? gpu.buffer : nullptr;
    }
    gpu.mesh = meshPtr;
    gpu.revision = mesh.revision();
    // Once a mesh needed directions it keeps them, so drawing it plain and outlined in one frame
    // does not rebuild it back and forth.
    gpu.directions = directions || gpu.directions;
    const auto& vertices = mesh.vertices();
    const auto& colors = mesh.colors();
    const size_t n = vertices.size();
    std::vector<engine::Vector3> dirs;
    if (gpu.directions) {
        // The fourth texture channel may hold ready-made directions. It is used only when it has
        // one entry per vertex; otherwise they are computed.
        const auto& stored = mesh.uvs(3);
        if (stored.size() == n) {
            // A zero entry means "no smoothed normal here": the vertex's own normal.
            const auto& normals = mesh.normals();
            dirs.resize(n);
            for (size_t i = 0; i < n; ++i) {
                engine::Vector3 d{stored[i].x, stored[i].y, stored[i].z};
                if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f && i < normals.size()) d = normals[i];
                dirs[i] = d;
            }
        } else {
            dirs = mesh.SmoothedNormals();
        }
    }
    m_vertexScratch.resize(n * kMeshVertexFloats);
    for (size_t i = 0; i < n; ++i) {
        float* out = &m_vertexScratch[i * kMeshVertexFloats];
        out[0] = vertices[i].x;
        out[1] = vertices[i].y;
        out[2] = vertices[i].z;
        engine::Color c = i < colors.size() ? colors[i] : engine::Color::white();
        out[3] = c.r;
        out[4] = c.g;
        out[5] = c.b;
        out[6] = c.a;
        engine::Vector3 d = i < dirs.size() ? dirs[i] : engine::Vector3::zero();
        out[7] = d.x;
        out[8] = d.y;
        out[9] = d.z;
    }
    const auto& tris = mesh.triangles();
    m_indexScratch.clear();
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    int32_t subMeshes = std::max(1, mesh.subMeshCount());
    for (int32_t s = 0; s < subMeshes; ++s) {
        auto [start, count] = subMeshes > 1 ? mesh.SubMeshRange(s) : std::pair<size_t, size_t>{0, tris.size()};
        uint32_t first = static_cast<uint32_t>(m_indexScratch.size());
        for (size_t i = start; i + 3 <= start + count && i + 2 < tris.size(); i += 3) {
            int32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
            // A triangle pointing outside the vertices is dropped, since the GPU would read beyond
            // the buffer.
            if (a < 0 || b < 0 || c < 0 || size_t(a) >= n || size_t(b) >= n || size_t(c) >= n) continue;
            m_indexScratch.insert(m_indexScratch.end(), {uint32_t(a), uint32_t(b), uint32_t(c)});
        }
        // Ranges refer to the filtered indices, not the mesh's own. If two sub-meshes have 6
        // indices each and the first loses a triangle, they become (0, 3) and (3, 6).
        ranges.emplace_back(first, static_cast<uint32_t>(m_indexScratch.size()) - first);
    }
    // The content's key: its vertices, indices and sub-mesh ranges.
    const std::string_view vertexBytes(reinterpret_cast<const char*>(m_vertexScratch.data()),
                                       m_vertexScratch.size() * sizeof(float));
    const std::string_view indexBytes(reinterpret_cast<const char*>(m_indexScratch.data()),
                                      m_indexScratch.size() * sizeof(uint32_t));
    uint64_t key = std::hash<std::string_view>()(vertexBytes);
    key ^= std::hash<std::string_view>()(indexBytes) + 0x9e3779b97f4a7c15ull + (key << 6) + (key >> 2);
    for (auto [first, count] : ranges) key = key * 1099511628211ull ^ (uint64_t(first) << 32 | count);
    auto [found, fresh] = m_buffers.try_emplace(key);
    GpuBuffer& buffer = found->second;
    buffer.lastUse = m_frame;
    gpu.buffer = &buffer;
    // Known content needs no upload. Empty content is remembered too, so such a mesh is not gone
    // through again every frame.
    if (!fresh) return buffer.total > 0 ? &buffer : nullptr;
    ++m_stats.uploads;
    buffer.ranges = std::move(ranges);
    buffer.total = static_cast<uint32_t>(m_indexScratch.size());
    glGenBuffers(1, &buffer.vbo);
    glGenBuffers(1, &buffer.ibo);
    // The index buffer binding below is stored in the bound vertex array, so without this line it
    // would change whichever array was bound before.
    glBindVertexArray(m_meshVao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertexScratch.size() * sizeof(float)),
                 m_vertexScratch.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_indexScratch.size() * sizeof(uint32_t)),
                 m_indexScratch.data(), GL_STATIC_DRAW);
    return buffer.total > 0 ? &buffer : nullptr;
}

// Drops mesh entries and GPU buffers that have gone unused, looking once in 60 frames. A buffer
// last used in frame 10 is due from frame 311 on and goes in frame 360.
void Painter::ReleaseUnused() {
    if (m_frame % 60 != 0) return;
    std::erase_if(m_meshes, [&](const auto& entry) {
        return entry.second.mesh.expired() || entry.second.lastUse + kKeepFrames < m_frame;
    });
    for (auto it = m_buffers.begin(); it != m_buffers.end();) {
        if (it->second.lastUse + kKeepFrames < m_frame) {
            // Entries keep plain pointers into m_buffers, so those that name this buffer are
            // cleared before it goes. Upload treats a null buffer as not uploaded.
            for (auto& [mesh, gpu] : m_meshes)
                if (gpu.buffer == &it->second) gpu.buffer = nullptr;
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = m_buffers.erase(it);
        } else {
            ++it;
        }
    }
}

// Draws the run of meshes starting at first that share a camera, and answers the index after it,
// also when nothing could be drawn, so the caller moves on. It collects instances into groups,
// lays them out in one buffer, draws the groups pass by pass and then restores the state flat
// shapes expect.
size_t Painter::DrawMeshes(const std::vector<DrawCommand>& commands, size_t first, const Frame& frame) {
    const DrawCommand& head = commands[first];
    size_t end = first + 1;
    while (end < commands.size() && commands[end].kind == DrawKind::Mesh && SameCamera(commands[end], head)) ++end;
    Clip clip;
    if (!ClipOf(head, frame, clip)) return end;
    if (!(head.viewWidth > 0.0f) || !(head.viewHeight > 0.0f)) return end;
    ApplyClip(clip);
    const float vx = head.viewX * frame.sx, vy = head.viewY * frame.sy;
    const float vw = head.viewWidth * frame.sx, vh = head.viewHeight * frame.sy;
    // Exactly the camera's rectangle, not the widened one the flat shapes use, because the
    // projection is meant for this area.
    glViewport(static_cast<GLint>(std::lround(vx)), static_cast<GLint>(std::lround(vy)),
               static_cast<GLsizei>(std::lround(vw)), static_cast<GLsizei>(std::lround(vh)));
    glUseProgram(m_meshProgram);
    glUniformMatrix4fv(m_meshView, 1, GL_FALSE, head.view.m);
    glUniformMatrix4fv(m_meshProj, 1, GL_FALSE, head.projection.m);
    glUniform2f(m_meshViewport, std::max(vw, 1.0f), std::max(vh, 1.0f));
    glUniform4f(m_meshEye, head.eye.x, head.eye.y, head.eye.z, head.eye.w);
    engine::Vector3 light = engine::render::WorldRenderer::LightDirection();
    glUniform3f(m_meshLight, light.x, light.y, light.z);
    glUniform1f(m_meshAmbient, engine::render::WorldRenderer::kAmbient);
    glBindVertexArray(m_meshVao);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_STENCIL_TEST);

    // Draw groups: one instanced draw per mesh, sub-mesh, winding and pass.
    struct Group {
        GpuBuffer* gpu;
        uint32_t firstIndex, count;
        bool mirrored;
        bool outlined;
        MeshPass pass;
        float outline;
        size_t firstInstance = 0;
        size_t instances = 0;
    };
    // Transparent and outline groups keep the list's order.
    std::vector<Group> groups;
    struct Pending {
        size_t group;
        const DrawCommand* command;
        const engine::render::MeshSlot* slot;
    };
    std::vector<Pending> pending;
    for (size_t i = first; i < end; ++i) {
        const DrawCommand& c = commands[i];
        if (!c.mesh || c.slots.empty() || !m_damage.Touches(m_extents[i])) continue;
        const bool outline = c.pass == MeshPass::Outline;
        if (outline && !(c.outlineWidth > 0.0f)) continue;
        GpuBuffer* gpu = Upload(c.mesh, outline);
        if (!gpu) continue;
        // A negative determinant means the model matrix mirrors the mesh, which turns its
        // triangles' winding round. It is part of the group because the front face is set per
        // draw.
        const bool mirrored = c.model.determinant() < 0.0f;
        for (const engine::render::MeshSlot& slot : c.slots) {
            uint32_t firstIndex = 0, count = gpu->total;
            if (slot.subMesh >= 0) {
                if (static_cast<size_t>(slot.subMesh) >= gpu->ranges.size()) continue;
                firstIndex = gpu->ranges[static_cast<size_t>(slot.subMesh)].first;
                count = gpu->ranges[static_cast<size_t>(slot.subMesh)].second;
            }
            if (count == 0) continue;
            size_t g = groups.size();
            // Only opaque instances may join an earlier group, since the depth buffer settles what
            // is in front whatever the order. Blended ones depend on order, so each gets a group
            // of its own.
            if (c.pass == MeshPass::Opaque) {
                for (size_t k = 0; k < groups.size(); ++k) {
                    const Group& o = groups[k];
                    if (o.pass == MeshPass::Opaque && o.gpu == gpu && o.firstIndex == firstIndex && o.count == count &&
                        o.mirrored == mirrored && o.outlined == c.outlined) {
                        g = k;
                        break;
                    }
                }
            }
            if (g == groups.size())
                groups.push_back({gpu, firstIndex, count, mirrored, c.outlined, c.pass,
                                  outline ? c.outlineWidth * frame.scale : 0.0f, 0, 0});
            ++groups[g].instances;
            pending.push_back({g, &c, &slot});
        }
    }
    // Instances laid out group after group.
    size_t at = 0;
    for (Group& g : groups) {
        // Groups of 2, 3 and 1 instances start at 0, 2 and 5. The count goes back to zero because
        // the next loop uses it as a write position and so counts it up again.
        g.firstInstance = at;
        at += g.instances;
        g.instances = 0;
    }
    m_instances.resize(at * kInstanceFloats);
    for (const Pending& p : pending) {
        Group& g = groups[p.group];
        float* out = &m_instances[(g.firstInstance + g.instances++) * kInstanceFloats];
        std::memcpy(out, p.command->model.m, 16 * sizeof(float));
        // An outline has one colour for the whole command, while the other passes take the colour
        // of each slot.
        const engine::Color& color = p.command->pass == MeshPass::Outline ? p.command->color : p.slot->color;
        out[16] = color.r;
        out[17] = color.g;
        out[18] = color.b;
        out[19] = color.a;
        out[20] = p.slot->showFromX;
        out[21] = p.slot->showToX;
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    Stream(m_instanceCapacity, m_instances.data(), m_instances.size() * sizeof(float));
    // Opaque first (they fill the depth buffer and mark what outlines go
    // around), then outlines, then the transparent ones far to near.
    std::vector<size_t> order(groups.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        // The numeric order of MeshPass is the drawing order. The sort is stable, so groups within
        // a pass keep the order of the list.
        return static_cast<int>(groups[a].pass) < static_cast<int>(groups[b].pass);
    });
    const GLsizei stride = kInstanceFloats * sizeof(float);
    int state = -1;
    for (size_t k : order) {
        const Group& g = groups[k];
        int want = static_cast<int>(g.pass);
        if (want != state) {
            state = want;
            if (g.pass == MeshPass::Opaque) {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            } else {
                glEnable(GL_BLEND);
                // Blended meshes are tested against depth but do not write it, so one transparent
                // mesh does not cut away another drawn after it.
                glDepthMask(GL_FALSE);
            }
            glUniform1f(m_meshOutline, 0.0f);
        }
        if (g.pass == MeshPass::Opaque) {
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            // Only outlined meshes write the mark 1 into the stencil; for the others the mask of
            // zero turns the write off.
            glStencilMask(g.outlined ? 0xFF : 0x00);
        } else if (g.pass == MeshPass::Outline) {
            // Draws only where no mark stands, so the enlarged mesh shows as a rim around the
            // outlined ones and not over them.
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            glStencilMask(0x00);
            glUniform1f(m_meshOutline, g.outline);
        } else {
            glStencilFunc(GL_ALWAYS, 0, 0xFF);
            glStencilMask(0x00);
        }
        // Clockwise is the front for ordinary meshes and the reverse for mirrored ones; with the
        // wrong choice culling would show the inside.
        glFrontFace(g.mirrored ? GL_CCW : GL_CW);
        glBindBuffer(GL_ARRAY_BUFFER, g.gpu->vbo);
        const GLsizei vstride = kMeshVertexFloats * sizeof(float);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vstride, nullptr);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, vstride, reinterpret_cast<void*>(3 * sizeof(float)));
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, vstride, reinterpret_cast<void*>(7 * sizeof(float)));
        glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
        // OpenGL 3.3 has no draw call with a first instance, so the pointers are moved instead. A
        // group starting at instance 2 begins at 2 * 22 * 4 = 176 bytes, with its colour at 176 +
        // 64 = 240.
        const size_t base = g.firstInstance * kInstanceFloats * sizeof(float);
        for (GLuint a = 0; a < 4; ++a)
            glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 16 * sizeof(float)));
        glVertexAttribPointer(8, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 20 * sizeof(float)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.gpu->ibo);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(g.count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<size_t>(g.firstIndex) * sizeof(uint32_t)),
                                static_cast<GLsizei>(g.instances));
        ++m_stats.drawCalls;
    }
    // Back to what the flat shapes rely on: no depth, culling or stencil test, and blending on.
    // The masks are opened as well, so a later clear takes effect.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glEnable(GL_BLEND);
    glViewport(0, 0, frame.width, frame.height);
    return end;
}

// Builds the triangles of the ripple's lit arc in m_rippleVertices and answers the box of pixels
// they draw to or read from. ExtentOf uses the box for damage and DrawOverlay builds the ring
// again before drawing, because the vector holds just the last ring made. An empty box means there
// is nothing to draw, even if vertices were collected.
Painter::Box Painter::RippleRing(const DrawCommand& command, const Frame& frame) {
    m_rippleVertices.clear();
    const engine::Material* material = command.material.get();
    // An effect we do not know leaves the image as it was.
    if (!material || material->shader() != engine::render::shaders::kRippleOverlay) return Box{};
    float left = command.x * frame.sx, bottom = command.y * frame.sy;
    float w = command.width * frame.sx, h = command.height * frame.sy;
    if (!(w > 0.0f) || !(h > 0.0f) || !Finite(left) || !Finite(bottom) || !Finite(w) || !Finite(h)) return Box{};
    // Only the ring's lit arc changes the picture: its triangles are drawn,
    // and the part of the picture they read from copied.
    engine::Vector4 aspect = material->HasVector("_AspectRatio") ? material->GetVector("_AspectRatio")
                                                                 : engine::Vector4{1, 1, 0, 0};
    const float ax = aspect.x > 0.0f ? aspect.x : 1.0f, ay = aspect.y > 0.0f ? aspect.y : 1.0f;
    const float size = std::max(material->GetFloat("_Size"), 1e-4f);
    const float progress = material->GetFloat("_Progress");
    const float arcWidth = material->GetFloat("_ArcWidth");
    if (!(arcWidth > 0.0f) || !(progress + size > 0.0f)) return Box{};
    constexpr float kTwoPi = 6.28318531f;
    constexpr float kTurnsPerSecond = 0.04f;  // as in the shader
    const bool whole = arcWidth >= 1.0f;
    // The arc's first angle, turning with time. A start of 0.25 at speed 1 and time 5 stands at
    // 0.25 + 5 * 0.04 = 0.45 of a turn. A whole ring has no start to follow.
    const float from = whole ? 0.0f
                             : kTwoPi * (material->GetFloat("_ArcStart") +
                                         command.time * material->GetFloat("_Speed") * kTurnsPerSecond);
    const float span = whole ? kTwoPi : kTwoPi * arcWidth;
    // 96 segments make a full circle, so a quarter arc gets 24; very short arcs still get 4.
    const int segments = std::clamp(static_cast<int>(std::ceil(span / kTwoPi * 96.0f)), 4, 96);
    const float inner = std::max(0.0f, progress - size);
    // Straight segments cut inside the circle between their ends, so the outer corners are pushed
    // out until the middle of each side touches it. For a full ring of radius 0.5 that is 0.5 /
    // cos(0.0327), about 0.5003, plus a small reserve.
    const float outer = (progress + size) / std::cos(span / static_cast<float>(segments) * 0.5f) + 0.002f;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    auto point = [&](float radius, float angle) {
        // Radii are fractions of the overlay's box, measured from its centre. With an aspect of 1,
        // radius 0.5 at angle 0 lands on the right edge: (0.5 + 0.5) * w.
        float x = left + (radius * std::cos(angle) / ax + 0.5f) * w;
        float y = bottom + (radius * std::sin(angle) / ay + 0.5f) * h;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        return std::pair<float, float>{x, y};
    };
    for (int k = 0; k < segments; ++k) {
        float a0 = from + span * static_cast<float>(k) / static_cast<float>(segments);
        float a1 = from + span * static_cast<float>(k + 1) / static_cast<float>(segments);
        auto p0 = point(inner, a0), p1 = point(outer, a0), p2 = point(outer, a1), p3 = point(inner, a1);
        for (const auto& p : {p0, p1, p2, p0, p2, p3}) {
            m_rippleVertices.push_back(p.first);
            m_rippleVertices.push_back(p.second);
        }
    }
    // The bend reads up to the magnification away.
    const float reach = std::abs(material->GetFloat("_Magnification")) * std::max(w, h) + 2.0f;
    if (!Finite(minX) || !Finite(maxX) || !Finite(minY) || !Finite(maxY) || !Finite(reach)) return Box{};
    // The ring is first cut to the overlay's box, since nothing is drawn outside it, and then
    // widened by the reach. A magnification of 0.05 on a 1280-pixel box reads 64 + 2 = 66 pixels
    // further out.
    Box read{static_cast<int>(std::floor(std::max(minX, left) - reach)),
             static_cast<int>(std::floor(std::max(minY, bottom) - reach)),
             static_cast<int>(std::ceil(std::min(maxX, left + w) + reach)),
             static_cast<int>(std::ceil(std::min(maxY, bottom + h) + reach))};
    return read.Within(Box{0, 0, frame.width, frame.height});
}

// Copies the part of the picture the ripple reads into a texture, then draws the ring over the
// canvas from that copy. Paint has already widened the damage to hold the whole area read, so the
// copy contains this frame's pixels and not a mix with the last one.
void Painter::DrawOverlay(const DrawCommand& command, const Frame& frame) {
    const Box read = RippleRing(command, frame);
    if (read.Empty() || m_rippleVertices.empty()) return;
    const engine::Material* material = command.material.get();
    float left = command.x * frame.sx, bottom = command.y * frame.sy;
    float w = command.width * frame.sx, h = command.height * frame.sy;
    // Commands still in the batch belong beneath the ripple and must be on the canvas before it is
    // copied.
    Flush();
    glActiveTexture(GL_TEXTURE1);
    // The texture is as large as the target, so a pixel has the same place in both, and its
    // storage is made again only when the size changes.
    if (!m_sceneTexture || m_sceneWidth != frame.width || m_sceneHeight != frame.height) {
        if (!m_sceneTexture) glGenTextures(1, &m_sceneTexture);
        glBindTexture(GL_TEXTURE_2D, m_sceneTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, frame.width, frame.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m_sceneWidth = frame.width;
        m_sceneHeight = frame.height;
    }
    engine::Vector4 aspect = material->HasVector("_AspectRatio") ? material->GetVector("_AspectRatio")
                                                                 : engine::Vector4{1, 1, 0, 0};
    const float ax = aspect.x > 0.0f ? aspect.x : 1.0f, ay = aspect.y > 0.0f ? aspect.y : 1.0f;
    const int x0 = read.x0, y0 = read.y0, x1 = read.x1, y1 = read.y1;
    glBindTexture(GL_TEXTURE_2D, m_sceneTexture);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_canvasFramebuffer);
    // Copies just the box that is read, to the same position. The rest of the texture may hold
    // older pictures, which the ring does not reach.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x0, y0, x1 - x0, y1 - y0);
    // Nothing outside the overlay's own box.
    ApplyClip(Clip{true, static_cast<int>(std::floor(left)), static_cast<int>(std::floor(bottom)),
                   static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))});
    glUseProgram(m_rippleProgram);
    UseWideViewport(m_rippleView);
    auto set = [&](const char* name, float v) { glUniform1f(glGetUniformLocation(m_rippleProgram, name), v); };
    glUniform2f(glGetUniformLocation(m_rippleProgram, "uTarget"), static_cast<float>(frame.width),
                static_cast<float>(frame.height));
    glUniform4f(glGetUniformLocation(m_rippleProgram, "uArea"), left, bottom, w, h);
    glUniform2f(glGetUniformLocation(m_rippleProgram, "uAspect"), ax, ay);
    set("uSize", material->GetFloat("_Size"));
    set("uProgress", material->GetFloat("_Progress"));
    set("uArcWidth", material->GetFloat("_ArcWidth"));
    set("uArcStart", material->GetFloat("_ArcStart"));
    set("uSpeed", material->GetFloat("_Speed"));
    set("uMagnification", material->GetFloat("_Magnification"));
    set("uTime", command.time);
    glBindVertexArray(m_rippleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_rippleVbo);
    Stream(m_rippleCapacity, m_rippleVertices.data(), m_rippleVertices.size() * sizeof(float));
    // The ripple's pixels replace what is there, as they are made from the copy of the picture and
    // blending would mix in the unbent one.
    glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_rippleVertices.size() / 2));
    ++m_stats.drawCalls;
    glEnable(GL_BLEND);
    // Later glyph batches expect unit 0 to be active with the atlas bound.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_glyphs.texture());
}

}  // namespace app
