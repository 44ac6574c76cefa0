#pragma once

#include <SDL.h>

#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "app/window/FontLocator.h"
#include "engine/render/DisplayList.h"

typedef struct _TTF_Font TTF_Font;

namespace app {

// Fonts per (pixel size, style) and rendered runs of text as white textures,
// tinted when drawn, so a fading or recoloured label keeps its texture. Both
// caches are bounded and drop their least recently used entries.
class TextCache {
public:
    struct Run {
        SDL_Texture* texture = nullptr;  // null: nothing to draw
        int width = 0;
        int height = 0;
    };
    enum class LineAlign { Left, Center, Right };

    TextCache(SDL_Renderer* renderer, FontFiles fonts, size_t maxRuns = 256, size_t maxPixels = 16u << 20);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool HasFont() const { return m_ttfReady && m_files.found(); }
    // The text rendered at `pixelSize`; lines break at `wrapWidth` pixels (0: only at line breaks).
    const Run& Get(const std::string& text, int pixelSize, engine::render::FontStyle style, int wrapWidth,
                   LineAlign align);
    size_t runCount() const { return m_runs.size(); }

private:
    struct CachedRun {
        std::string key;
        Run run;
        size_t pixels = 0;
    };
    TTF_Font* Font(int pixelSize, engine::render::FontStyle style);
    void Trim();

    SDL_Renderer* m_renderer = nullptr;
    FontFiles m_files;
    bool m_ttfReady = false;
    size_t m_maxRuns;
    size_t m_maxPixels;
    size_t m_pixels = 0;
    int m_maxTextureSize = 0;
    std::list<CachedRun> m_runs;  // most recently used first
    std::unordered_map<std::string, std::list<CachedRun>::iterator> m_index;
    std::list<std::pair<std::pair<int, int>, TTF_Font*>> m_fonts;  // most recently used first
    bool m_warnedTooLarge = false;
    // The font files, read once: each size opens from memory.
    std::string m_regularData;
    std::string m_boldData;
};

}  // namespace app
