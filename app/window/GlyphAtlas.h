#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/FontLocator.h"
#include "engine/render/DisplayList.h"

typedef struct _TTF_Font TTF_Font;

namespace app {

// Glyphs rendered once by SDL2_ttf per (face, pixel size) into one
// single-channel texture, and texts laid out from them: kerning, line breaks
// at '\n' and, given a width, between words. When the texture is full it is
// cleared and fills again with what is drawn from then on. Needs a current
// OpenGL context.
class GlyphAtlas {
public:
    enum class LineAlign { Left, Center, Right };
    // One glyph's square in the block (pixels from the block's top-left
    // corner, y down) and in the texture (texels, y down).
    struct Quad {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    struct Block {
        std::vector<Quad> quads;
        float width = 0.0f;
        float height = 0.0f;
    };
    enum class Result { Done, NoFont, Full };

    explicit GlyphAtlas(FontFiles fonts, int size = 1024);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    bool HasFont() const { return m_ready; }
    // Full: the texture has no room left for a glyph the text needs (Clear, then lay out again).
    Result Layout(const std::string& text, int pixelSize, engine::render::FontStyle style, int wrapWidth,
                  LineAlign align, Block& out);
    void Clear();
    GLuint texture() const { return m_texture; }
    size_t glyphCount() const { return m_glyphCount; }
    size_t faceCount() const { return m_faces.size(); }

private:
    struct Glyph {
        bool stored = false;  // has pixels in the texture
        int left = 0, top = 0, width = 0, height = 0;  // offset from the pen and the line's top
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int advance = 0;
    };
    struct Face {
        int size = 0;
        int style = 0;
        TTF_Font* font = nullptr;
        int lineSkip = 0;
        int height = 0;
        std::unordered_map<uint32_t, Glyph> glyphs;
    };
    Face* FaceFor(int pixelSize, engine::render::FontStyle style);
    // Null when the texture is full.
    const Glyph* GlyphFor(Face& face, uint32_t codepoint);

    FontFiles m_files;
    bool m_ready = false;
    std::string m_regularData;
    std::string m_boldData;
    std::list<Face> m_faces;  // most recently used first
    GLuint m_texture = 0;
    int m_size = 0;
    int m_penX = 1, m_penY = 1, m_rowHeight = 0;
    size_t m_glyphCount = 0;
    std::vector<uint8_t> m_scratch;
};

}  // namespace app
