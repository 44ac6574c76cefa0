/*
 * Turns UTF-8 text into textured quads, keeping each rasterised glyph in one single-channel
 * texture that is filled row by row. Layout finds a face for the size and style, fetches glyphs
 * and kerning through it, breaks lines, and writes quads once every glyph is in place. Two open
 * fonts are shared by all faces and resized on demand, so font calls for a face go through Sized
 * first. When the texture is full, Layout returns Full, and Clear makes room at the price of all
 * earlier layouts. The GL context must be current for construction, layout and destruction.
 */
#include "app/window/GlyphAtlas.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/debug/Debugger.h"

namespace app {

namespace {

using ZUDiru::Debugging::Debugger;

constexpr size_t kMaxFaces = 24;
constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 300;
// Rows the texture starts with; it doubles as glyphs need room.
constexpr int kFirstRows = 128;

// An unreadable file gives an empty string, which Load treats as failure.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream data;
    if (in) data << in.rdbuf();
    return data.str();
}

// The next code point of UTF-8 text; a broken sequence gives U+FFFD for its first byte.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t c = byte(i);
    // Trailing bytes announced by the lead byte, or -1 for a byte that cannot lead: 0xC3 >> 5 is
    // 6, so one more follows.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra == 0) {
        ++i;
        return c;
    }
    // The last trailing byte would sit at i + extra, which must still lie inside the string.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits; C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    uint32_t cp = extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
    for (int k = 1; k <= extra; ++k) {
        uint8_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Steps over the lead byte alone, so the byte that broke the sequence is read afresh:
            // C3 41 gives U+FFFD, then 'A'.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace

// Maps the file read-only, or reads it into memory when it cannot be opened, sized or mapped. An
// empty file ends in the second way too and returns false.
bool GlyphAtlas::FontData::Load(const std::string& path) {
    Release();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && info.st_size > 0) {
        void* at = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            data = at;
            size = static_cast<size_t>(info.st_size);
            mapped = true;
        }
    }
    // A mapping outlives its descriptor, so closing here is fine in either case.
    if (fd >= 0) ::close(fd);
    if (!mapped) {
        copy = ReadFile(path);
        // Points into copy, which must stay untouched while a font reads from it.
        data = copy.data();
        size = copy.size();
    }
    return size > 0;
}

// Unmapping needs the old data and size, so it comes before the resets. Calling it again does
// nothing more.
void GlyphAtlas::FontData::Release() {
    if (mapped) ::munmap(const_cast<void*>(data), size);
    mapped = false;
    copy.clear();
    data = nullptr;
    size = 0;
}

// Any failure leaves m_ready false, and Layout then answers NoFont. Early returns after TTF_Init
// call TTF_Quit themselves, since the destructor does so just for a ready atlas.
GlyphAtlas::GlyphAtlas(FontFiles fonts, int size) : m_files(std::move(fonts)), m_size(std::max(size, 64)) {
    if (!m_files.found()) {
        Debugger::Warning("Window: no font found (looked for DejaVuSans.ttf in TT_FONT_DIR and the system font "
                          "folders; install fonts-dejavu-core); text is not drawn");
        return;
    }
    if (TTF_Init() != 0) {
        Debugger::Warning(std::string("Window: the font library did not start (") + TTF_GetError() +
                          "); text is not drawn");
        return;
    }
    // A bold file that cannot be read is not fatal: clearing its path makes FaceFor embolden the
    // regular face.
    if (!m_files.bold.empty() && !m_boldData.Load(m_files.bold)) m_files.bold.clear();
    if (!m_regularData.Load(m_files.regular)) {
        Debugger::Warning("Window: cannot read font " + m_files.regular + "; text is not drawn");
        m_boldData.Release();
        TTF_Quit();
        return;
    }
    m_height = std::min(kFirstRows, m_size);
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    std::vector<uint8_t> empty(static_cast<size_t>(m_size) * static_cast<size_t>(m_height), 0);
    // Rows are single bytes without padding; the default alignment of 4 would misread widths that
    // are not a multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, m_size, m_height, 0, GL_RED, GL_UNSIGNED_BYTE, empty.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_ready = true;
    Debugger::Log("Window: fonts " + m_files.regular + (m_files.bold.empty() ? "" : " and " + m_files.bold));
}

// Fonts read from the FontData bytes and belong to the library, so they close before either goes
// away.
GlyphAtlas::~GlyphAtlas() {
    for (Font* font : {&m_regular, &m_bold})
        if (font->font) TTF_CloseFont(font->font);
    if (m_texture) glDeleteTextures(1, &m_texture);
    if (m_ready) TTF_Quit();
}

// Makes the texture at least bottom rows high, or returns false past the m_size limit. From 128
// rows, a bottom of 300 doubles to 256, then 512.
bool GlyphAtlas::Grow(int bottom) {
    if (bottom <= m_height) return true;
    if (bottom > m_size) return false;
    int rows = m_height;
    while (rows < bottom) rows = std::min(rows * 2, m_size);
    // The rows so far keep their place, so glyphs laid out before stay valid.
    std::vector<uint8_t> pixels(static_cast<size_t>(m_size) * static_cast<size_t>(rows), 0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Read back first, because glTexImage2D replaces the storage. The old rows fill the start of
    // the buffer and the new ones stay zero.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, m_size, rows, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    m_height = rows;
    return true;
}

// Forgets the glyphs and restarts packing, while the texture keeps its size. Quads and Glyph
// pointers obtained earlier are invalid afterwards, since their texels get reused.
void GlyphAtlas::Clear() {
    for (Face& face : m_faces) face.glyphs.clear();  // kerning stays: it does not live in the texture
    m_penX = m_penY = 1;
    m_rowHeight = 0;
    m_glyphCount = 0;
}

// Returns the cached face for a size and style, or makes one; null means the font could not be
// opened or sized. The list runs from most to least recently used, so a hit moves to the front,
// and splicing keeps its address.
GlyphAtlas::Face* GlyphAtlas::FaceFor(int pixelSize, engine::render::FontStyle style) {
    const int styleKey = static_cast<int>(style);
    for (auto it = m_faces.begin(); it != m_faces.end(); ++it) {
        if (it->size != pixelSize || it->style != styleKey) continue;
        if (it != m_faces.begin()) m_faces.splice(m_faces.begin(), m_faces, it);
        return &m_faces.front();
    }
    const bool bold = style == engine::render::FontStyle::Bold;
    const bool ownBold = bold && !m_files.bold.empty();
    // Emboldened text has its own Font even when it reads the regular file, so the style set below
    // does not leak into regular text.
    Font& font = bold ? m_bold : m_regular;
    if (!font.font) {
        const FontData& data = ownBold ? m_boldData : m_regularData;
        // The stream reads the bytes in place, so data must outlive the font; the 1 below lets
        // SDL_ttf close the stream itself.
        SDL_RWops* stream = SDL_RWFromConstMem(data.data, static_cast<int>(data.size));
        font.font = stream ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
        if (!font.font) {
            Debugger::Warning(std::string("Window: cannot open font ") + (ownBold ? m_files.bold : m_files.regular) +
                              ": " + TTF_GetError());
            return nullptr;
        }
        font.size = pixelSize;
        if (bold && !ownBold) TTF_SetFontStyle(font.font, TTF_STYLE_BOLD);
        TTF_SetFontHinting(font.font, TTF_HINTING_LIGHT);
    }
    // The least recently used face goes; its glyphs stay in the texture unused until the next clear.
    if (m_faces.size() >= kMaxFaces) m_faces.pop_back();
    Face face;
    face.size = pixelSize;
    face.style = styleKey;
    face.font = &font;
    if (!Sized(face)) return nullptr;
    face.lineSkip = TTF_FontLineSkip(font.font);
    face.height = TTF_FontHeight(font.font);
    m_faces.push_front(std::move(face));
    return &m_faces.front();
}

// Faces of different sizes share one TTF_Font, so it may still be set for another face. Measuring
// or rendering without this call would use that other size.
TTF_Font* GlyphAtlas::Sized(Face& face) {
    Font& font = *face.font;
    if (font.size != face.size) {
        if (TTF_SetFontSize(font.font, face.size) != 0) {
            Debugger::Warning(std::string("Window: cannot size the font: ") + TTF_GetError());
            return nullptr;
        }
        font.size = face.size;
    }
    return font.font;
}

int GlyphAtlas::Kerning(Face& face, uint32_t previous, uint32_t codepoint) {
    // The order of the pair matters: 'A' then 'V' is 0x41 in the high half and 0x56 in the low, a
    // different key from 'V' then 'A'.
    const uint64_t pair = (static_cast<uint64_t>(previous) << 32) | codepoint;
    auto found = face.kerning.find(pair);
    if (found != face.kerning.end()) return found->second;
    TTF_Font* font = Sized(face);
    int kerning = font ? TTF_GetFontKerningSizeGlyphs32(font, previous, codepoint) : 0;
    face.kerning.emplace(pair, kerning);
    return kerning;
}

// Returns the cached glyph or rasterises and packs a new one. Null means that the texture is full;
// nothing is cached then, so the glyph can be tried again after Clear. Layout holds on to the
// returned pointers while more glyphs are added, so the map must keep its elements' addresses.
const GlyphAtlas::Glyph* GlyphAtlas::GlyphFor(Face& face, uint32_t codepoint) {
    auto found = face.glyphs.find(codepoint);
    if (found != face.glyphs.end()) return &found->second;
    TTF_Font* font = Sized(face);
    if (!font) return &face.glyphs.emplace(codepoint, Glyph{}).first->second;
    Glyph glyph;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
    glyph.advance = advance;
    SDL_Surface* rendered = nullptr;
    // Spaces, control codes and characters the font lacks get no picture, just the advance found
    // above.
    if (codepoint > 32 && TTF_GlyphIsProvided32(font, codepoint))
        rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (rendered) {
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (surface && SDL_LockSurface(surface) == 0) {
            // Only the inked part goes into the texture.
            int left = surface->w, right = -1, top = surface->h, bottom = -1;
            for (int y = 0; y < surface->h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                    static_cast<size_t>(y) * surface->pitch);
                for (int x = 0; x < surface->w; ++x) {
                    // In ARGB8888 the top byte is alpha, which holds the glyph's coverage; 0 means
                    // no ink.
                    if ((row[x] >> 24) == 0) continue;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            // Without ink, right is still -1 and the glyph stays unstored. The bounds are
            // inclusive: left 2 and right 9 make a width of 8.
            if (right >= left) {
                int w = right - left + 1, h = bottom - top + 1;
                // Too big for even an empty texture. It is cached without a picture, because null
                // would report Full again after every Clear.
                if (w + 2 > m_size || h + 2 > m_size) {
                    SDL_UnlockSurface(surface);
                    SDL_FreeSurface(surface);
                    face.glyphs.emplace(codepoint, glyph);
                    return &face.glyphs[codepoint];
                }
                // Starts a new row when the glyph and its gap do not fit: at size 64, pen 50 and
                // width 14 need 65. The row height so far decides how far down the next row
                // begins.
                if (m_penX + w + 1 > m_size) {
                    m_penX = 1;
                    m_penY += m_rowHeight + 1;
                    m_rowHeight = 0;
                }
                if (!Grow(m_penY + h + 1)) {
                    SDL_UnlockSurface(surface);
                    SDL_FreeSurface(surface);
                    return nullptr;
                }
                // Packed without row padding, to match the unpack alignment of 1; the surface's
                // own rows are stepped by pitch.
                m_scratch.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
                for (int y = 0; y < h; ++y) {
                    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                        static_cast<size_t>(y + top) * surface->pitch);
                    for (int x = 0; x < w; ++x)
                        m_scratch[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(row[x + left] >> 24);
                }
                glBindTexture(GL_TEXTURE_2D, m_texture);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexSubImage2D(GL_TEXTURE_2D, 0, m_penX, m_penY, w, h, GL_RED, GL_UNSIGNED_BYTE, m_scratch.data());
                glyph.stored = true;
                // Offsets of the ink within the rendered surface; Layout adds them to the pen and
                // the line's top.
                glyph.left = left;
                glyph.top = top;
                glyph.width = w;
                glyph.height = h;
                // Texels, not 0 to 1 fractions, so these stay correct when Grow adds rows.
                glyph.u0 = static_cast<float>(m_penX);
                glyph.v0 = static_cast<float>(m_penY);
                glyph.u1 = static_cast<float>(m_penX + w);
                glyph.v1 = static_cast<float>(m_penY + h);
                m_penX += w + 1;
                m_rowHeight = std::max(m_rowHeight, h);
                ++m_glyphCount;
            }
            SDL_UnlockSurface(surface);
        }
        if (surface) SDL_FreeSurface(surface);
    }
    return &face.glyphs.emplace(codepoint, glyph).first->second;
}

// Works in whole pixels, with y running down from the block's top. Except on Done, out has no
// quads and zero size, so after Full the caller can Clear and lay the text out again.
GlyphAtlas::Result GlyphAtlas::Layout(const std::string& text, int pixelSize, engine::render::FontStyle style,
                                      int wrapWidth, LineAlign align, Block& out) {
    out.quads.clear();
    out.width = out.height = 0.0f;
    if (!m_ready) return Result::NoFont;
    Face* face = FaceFor(std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize), style);
    if (!face) return Result::NoFont;
    // Code points by line; each glyph's pen position within its line.
    struct Placed {
        const Glyph* glyph;
        int x;
    };
    struct Line {
        std::vector<Placed> glyphs;
        int width = 0;
    };
    // Starts with one line, so empty text still gets the height of one line.
    std::vector<Line> lines(1);
    size_t i = 0;
    uint32_t previous = 0;
    // Where the current word began on the current line (index into its glyphs, pen x).
    size_t wordStart = 0;
    int wordX = 0;
    int pen = 0;
    while (i < text.size()) {
        uint32_t cp = NextCodepoint(text, i);
        // Dropped, so "\r\n" breaks the line once.
        if (cp == '\r') continue;
        if (cp == '\n') {
            lines.back().width = pen;
            lines.emplace_back();
            pen = 0;
            previous = 0;
            wordStart = 0;
            wordX = 0;
            continue;
        }
        if (cp == '\t') cp = ' ';
        const Glyph* g = GlyphFor(*face, cp);
        if (!g) return Result::Full;
        // 0 means no left neighbour, as at the start or after a newline.
        if (previous) pen += Kerning(*face, previous, cp);
        Line* line = &lines.back();
        // Spaces do not trigger a wrap; they may hang past the edge, and the next word starts
        // after them.
        if (cp == ' ') {
            line->glyphs.push_back({g, pen});
            pen += g->advance;
            wordStart = line->glyphs.size();
            wordX = pen;
            previous = cp;
            continue;
        }
        // Tests the wider of advance and inked edge, so overhanging ink counts too. Requiring a
        // glyph on the line puts at least one on each wrapped line, however small wrapWidth is. A
        // width of 0 or less turns wrapping off.
        if (wrapWidth > 0 && pen + std::max(g->advance, g->left + g->width) > wrapWidth && !line->glyphs.empty()) {
            // Break before the word; a word wider than the line breaks where it must.
            Line next;
            if (wordStart > 0) {
                // Moves the unfinished word to the new line's start: glyphs at 60 and 68 with the
                // pen at 76 become 0 and 8 with the pen at 16.
                int shift = wordX;
                for (size_t k = wordStart; k < line->glyphs.size(); ++k)
                    next.glyphs.push_back({line->glyphs[k].glyph, line->glyphs[k].x - shift});
                line->glyphs.resize(wordStart);
                pen -= shift;
            } else {
                // No space to break at, so the line keeps its glyphs and the current one opens the
                // next line.
                pen = 0;
            }
            // The spaces the line ended with do not count.
            int end = 0;
            for (const Placed& p : line->glyphs)
                if (p.glyph->stored) end = std::max(end, p.x + p.glyph->advance);
            line->width = end;
            lines.push_back(std::move(next));
            // push_back may move the lines in memory, so the pointer is taken again.
            line = &lines.back();
            wordStart = 0;
            wordX = 0;
        }
        line->glyphs.push_back({g, pen});
        pen += g->advance;
        previous = cp;
    }
    // Unlike a wrapped line, the last one counts its trailing spaces, as does a line ended by
    // '\n'.
    lines.back().width = pen;
    int blockWidth = 0;
    for (const Line& line : lines) blockWidth = std::max(blockWidth, line.width);
    out.width = static_cast<float>(blockWidth);
    // Line skip separates the tops, and the last line adds its own height: three lines with skip
    // 19 and height 20 give 58.
    out.height = static_cast<float>(face->lineSkip * static_cast<int>(lines.size() - 1) + face->height);
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        // Aligned within the widest line, not wrapWidth. Centring 61 in 100 gives 39 / 2 = 19, cut
        // to a whole pixel to keep glyphs on the pixel grid.
        int offset = align == LineAlign::Left ? 0
                     : align == LineAlign::Center ? (blockWidth - line.width) / 2
                                                  : blockWidth - line.width;
        int top = static_cast<int>(l) * face->lineSkip;
        for (const Placed& p : line.glyphs) {
            if (!p.glyph->stored) continue;
            Quad q;
            q.x0 = static_cast<float>(offset + p.x + p.glyph->left);
            q.y0 = static_cast<float>(top + p.glyph->top);
            q.x1 = q.x0 + static_cast<float>(p.glyph->width);
            q.y1 = q.y0 + static_cast<float>(p.glyph->height);
            q.u0 = p.glyph->u0;
            q.v0 = p.glyph->v0;
            q.u1 = p.glyph->u1;
            q.v1 = p.glyph->v1;
            out.quads.push_back(q);
        }
    }
    return Result::Done;
}

}  // namespace app
