/*
 * Draws text through SDL_ttf into textures and hands them out again while they stay cached. Get
 * builds a key from what shapes the pixels and looks it up in m_index; on a miss it takes a font
 * from Font, renders, puts the run at the front of m_runs and lets Trim drop old runs from the
 * back. m_runs owns the textures, m_index holds iterators into it and m_pixels is the sum of its
 * pixel counts, so the three must change together. Without a usable font, Get answers an empty
 * run.
 */
#include "app/window/TextCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/debug/Debugger.h"

namespace app {

namespace {

using ZUDiru::Debugging::Debugger;

constexpr size_t kMaxFonts = 24;
constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 400;

// Get returns a reference, so its early exits need an object that outlives the call.
const TextCache::Run kNothing{};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream data;
    if (in) data << in.rdbuf();
    return data.str();
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontFiles fonts, size_t maxRuns, size_t maxPixels)
    : m_renderer(renderer), m_files(std::move(fonts)), m_maxRuns(std::max<size_t>(maxRuns, 1)),
      m_maxPixels(maxPixels) {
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
    m_regularData = ReadFile(m_files.regular);
    if (!m_files.bold.empty()) m_boldData = ReadFile(m_files.bold);
    // An empty path tells Font to derive bold from the regular file, whether no bold file was
    // found or it could not be read.
    if (m_boldData.empty()) m_files.bold.clear();
    if (m_regularData.empty()) {
        Debugger::Warning("Window: cannot read font " + m_files.regular + "; text is not drawn");
        m_files = {};
        // m_ttfReady is still false, so the destructor will not balance TTF_Init; it has to happen
        // here.
        TTF_Quit();
        return;
    }
    m_ttfReady = true;
    // If the query fails the limit stays 0, which Get takes as no known limit.
    SDL_RendererInfo info{};
    if (m_renderer && SDL_GetRendererInfo(m_renderer, &info) == 0)
        m_maxTextureSize = std::min(info.max_texture_width, info.max_texture_height);
    Debugger::Log("Window: fonts " + m_files.regular + (m_files.bold.empty() ? "" : " and " + m_files.bold));
}

// The textures belong to the renderer, so the cache must be destroyed before it. Fonts are closed
// while the library is still running.
TextCache::~TextCache() {
    for (CachedRun& cached : m_runs)
        if (cached.run.texture) SDL_DestroyTexture(cached.run.texture);
    for (auto& font : m_fonts) TTF_CloseFont(font.second);
    if (m_ttfReady) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, engine::render::FontStyle style) {
    const std::pair<int, int> key{pixelSize, static_cast<int>(style)};
    for (auto it = m_fonts.begin(); it != m_fonts.end(); ++it) {
        if (it->first != key) continue;
        m_fonts.splice(m_fonts.begin(), m_fonts, it);
        return it->second;
    }
    const bool bold = style == engine::render::FontStyle::Bold;
    const bool ownBold = bold && !m_files.bold.empty();
    const std::string& path = ownBold ? m_files.bold : m_files.regular;
    const std::string& data = ownBold ? m_boldData : m_regularData;
    // The stream reads m_regularData or m_boldData in place, so those strings must not change
    // while a font is open. The 1 passed below makes SDL_ttf close the stream together with the
    // font.
    SDL_RWops* stream = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
    if (!font) {
        Debugger::Warning("Window: cannot open font " + path + " (" + TTF_GetError() + ")");
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (bold && m_files.bold.empty()) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    m_fonts.emplace_front(key, font);
    if (m_fonts.size() > kMaxFonts) {
        // Cached runs are finished pixels and no longer need their font. The font returned is at
        // the front, so it is not the one closed.
        TTF_CloseFont(m_fonts.back().second);
        m_fonts.pop_back();
    }
    return font;
}

const TextCache::Run& TextCache::Get(const std::string& text, int pixelSize, engine::render::FontStyle style,
                                     int wrapWidth, LineAlign align) {
    if (!HasFont() || text.empty() || !m_renderer) return kNothing;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    wrapWidth = std::max(wrapWidth, 0);
    // The text goes last because it may contain '/' itself; the numbers before it cannot, so
    // different requests get different keys. Centred "Play" at 24 pixels with style value 0 and no
    // wrapping gives 24/0/0/1/Play.
    std::string key = std::to_string(pixelSize) + '/' + std::to_string(static_cast<int>(style)) + '/' +
                      std::to_string(wrapWidth) + '/' + std::to_string(static_cast<int>(align)) + '/' + text;
    if (auto found = m_index.find(key); found != m_index.end()) {
        m_runs.splice(m_runs.begin(), m_runs, found->second);
        return found->second->run;
    }

    // A failed render is stored too, with a null texture and 0 pixels, so the same text is not
    // tried again on every call while its entry lasts.
    CachedRun cached;
    cached.key = key;
    if (TTF_Font* font = Font(pixelSize, style)) {
        // Set before each render, since runs with different alignments share one font.
        TTF_SetFontWrappedAlign(font, align == LineAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == LineAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                   : TTF_WRAPPED_ALIGN_RIGHT);
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
        if (surface) {
            bool tooLarge = m_maxTextureSize > 0 && (surface->w > m_maxTextureSize || surface->h > m_maxTextureSize);
            if (tooLarge) {
                if (!m_warnedTooLarge)
                    Debugger::Warning("Window: a text run is larger than the renderer's textures and is not drawn");
                m_warnedTooLarge = true;
            } else if (SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface)) {
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                cached.run = {texture, surface->w, surface->h};
                cached.pixels = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h);
            }
            SDL_FreeSurface(surface);
        }
    }
    m_pixels += cached.pixels;
    m_runs.push_front(std::move(cached));
    // Taken after the push, as the iterator must point at the node inside the list; a later splice
    // to the front keeps it valid.
    m_index[m_runs.front().key] = m_runs.begin();
    Trim();
    return m_runs.front().run;
}

void TextCache::Trim() {
    // The newest run always stays, however large.
    while (m_runs.size() > 1 && (m_runs.size() > m_maxRuns || m_pixels > m_maxPixels)) {
        CachedRun& last = m_runs.back();
        if (last.run.texture) SDL_DestroyTexture(last.run.texture);
        m_pixels -= last.pixels;
        // The key lives in the node, so the index entry has to go before the node does.
        m_index.erase(last.key);
        m_runs.pop_back();
    }
}

}  // namespace app
