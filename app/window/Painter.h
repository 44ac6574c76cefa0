#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "app/window/FontLocator.h"
#include "app/window/ShapeMesh.h"
#include "app/window/TextCache.h"
#include "engine/render/DisplayList.h"

namespace app {

// Draws a display list with an SDL renderer: shapes as anti-aliased
// triangles, text through SDL2_ttf. The list's screen size is stretched to the
// renderer's output size, and its y-up coordinates are turned to SDL's y-down.
class Painter {
public:
    // Finds the system fonts itself.
    explicit Painter(SDL_Renderer* renderer);
    Painter(SDL_Renderer* renderer, FontFiles fonts);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears to the list's colour and draws every command in order; does not present.
    void Paint(const engine::render::DisplayList& list);
    bool HasFont() const { return m_text.HasFont(); }
    const TextCache& textCache() const { return m_text; }

private:
    struct Frame;
    void DrawRect(const engine::render::DrawCommand& command, const Frame& frame);
    void DrawText(const engine::render::DrawCommand& command, const Frame& frame);
    void DrawTriangles(const engine::render::DrawCommand& command, const Frame& frame);
    void DrawLine(const engine::render::DrawCommand& command, const Frame& frame);
    // Draws `source` (what was drawn before the overlay) onto the current
    // target through the overlay's effect.
    void DrawOverlay(const engine::render::DrawCommand& command, const Frame& frame, SDL_Texture* source);
    // The two offscreen images frames with overlays are drawn into, in the
    // output's size; false when the renderer cannot draw into textures.
    bool EnsureLayers(int width, int height);
    // False when the command's clip rectangle leaves nothing to draw.
    bool ApplyClip(const engine::render::DrawCommand& command, const Frame& frame);
    void Submit();

    SDL_Renderer* m_renderer = nullptr;
    TextCache m_text;
    ShapeMesh m_mesh;
    std::vector<SDL_Vertex> m_corners;
    bool m_clipping = false;
    SDL_Rect m_clip{};
    SDL_Texture* m_layers[2] = {nullptr, nullptr};
    int m_layerWidth = 0;
    int m_layerHeight = 0;
    std::vector<SDL_Vertex> m_grid;
    std::vector<int> m_gridIndices;
    std::vector<SDL_Vertex> m_glow;
    std::vector<int> m_glowIndices;
};

}  // namespace app
