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
// at '\n' and, given a width, between words. The texture is as wide as the
// given size and grows in height as glyphs come, up to a square; when that is
// full it is cleared and fills again with what is drawn from then on. Needs a
// current OpenGL context.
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
    int textureHeight() const { return m_height; }

private:
    struct Glyph {
        bool stored = false;  // has pixels in the texture
        int left = 0, top = 0, width = 0, height = 0;  // offset from the pen and the line's top
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int advance = 0;
    };
    // One open font per style, set to whichever size is asked of it: each
    // open font holds FreeType's tables and SDL_ttf's glyph cache.
    struct Font {
        TTF_Font* font = nullptr;
        int size = 0;
    };
    struct Face {
        int size = 0;
        int style = 0;
        Font* font = nullptr;
        int lineSkip = 0;
        int height = 0;
        std::unordered_map<uint32_t, Glyph> glyphs;
        std::unordered_map<uint64_t, int> kerning;  // by pair of code points
    };
    // A font file read through a read-only mapping: only the parts used are in memory.
    struct FontData {
        FontData() = default;
        FontData(const FontData&) = delete;
        FontData& operator=(const FontData&) = delete;
        ~FontData() { Release(); }
        const void* data = nullptr;
        size_t size = 0;
        bool mapped = false;
        std::string copy;  // where the file cannot be mapped
        bool Load(const std::string& path);
        void Release();
    };
    Face* FaceFor(int pixelSize, engine::render::FontStyle style);
    TTF_Font* Sized(Face& face);
    // Null when the texture is full.
    const Glyph* GlyphFor(Face& face, uint32_t codepoint);
    int Kerning(Face& face, uint32_t previous, uint32_t codepoint);
    // Makes room for rows down to `bottom` (texels); false when it cannot grow that far.
    bool Grow(int bottom);

    FontFiles m_files;
    bool m_ready = false;
    FontData m_regularData;
    FontData m_boldData;
    Font m_regular, m_bold;
    std::list<Face> m_faces;  // most recently used first
    GLuint m_texture = 0;
    int m_size = 0;    // width, and the most height
    int m_height = 0;  // rows so far
    int m_penX = 1, m_penY = 1, m_rowHeight = 0;
    size_t m_glyphCount = 0;
    std::vector<uint8_t> m_scratch;
};

}  // namespace app
