#pragma once

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/render/DisplayList.h"

namespace app::testing {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// An offscreen target for the painter: a software renderer on a plain
// surface, so no display is needed.
class PaintCanvas {
public:
    PaintCanvas(int width, int height) {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (m_surface) m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    }
    ~PaintCanvas() {
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_surface) SDL_FreeSurface(m_surface);
    }
    PaintCanvas(const PaintCanvas&) = delete;
    PaintCanvas& operator=(const PaintCanvas&) = delete;

    SDL_Renderer* renderer() const { return m_renderer; }
    SDL_Surface* surface() const { return m_surface; }
    int width() const { return m_surface->w; }
    int height() const { return m_surface->h; }

    // Pixels in SDL's orientation: (0, 0) is the top-left corner.
    Rgba At(int x, int y) {
        SDL_RenderFlush(m_renderer);
        Uint32 pixel = static_cast<Uint32*>(m_surface->pixels)[y * (m_surface->pitch / 4) + x];
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel, m_surface->format, &r, &g, &b, &a);
        return {r, g, b, a};
    }

    bool SaveBmp(const std::string& path) {
        SDL_RenderFlush(m_renderer);
        return SDL_SaveBMP(m_surface, path.c_str()) == 0;
    }

private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
};

inline bool Near(Rgba got, Rgba want, int tolerance = 6) {
    auto close = [&](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b);
}

inline std::string Show(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

inline engine::render::DrawCommand RectCommand(float x, float y, float w, float h, engine::Color color) {
    engine::render::DrawCommand c;
    c.kind = engine::render::DrawKind::Rect;
    c.x = x;
    c.y = y;
    c.width = w;
    c.height = h;
    c.color = color;
    return c;
}

}  // namespace app::testing
