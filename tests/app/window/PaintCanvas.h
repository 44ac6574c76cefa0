/*
 * Lets tests paint without a window and look at the resulting pixels. The constructor leaves its
 * context current and its framebuffer bound, ready for painting; Read then copies the picture into
 * memory, and the pixel getters and SavePpm work from that copy alone. A new paint is therefore
 * not seen until Read is called again. The free functions compare and print colours and build a
 * simple rectangle command.
 */
#pragma once

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/DisplayList.h"

namespace app::testing {

// Channels are ints, not bytes, so differences can go negative without wrapping and values print
// as numbers.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// An offscreen OpenGL 3.3 core target for the painter: a surfaceless EGL
// context on Mesa's software driver drawing into a framebuffer object, so no
// display is needed. Pixels are read back after each paint.
class PaintCanvas {
public:
    // Each failure stores a message and returns with m_ready still false, so callers must check
    // ready() before painting. The destructor copes with a half-built canvas.
    PaintCanvas(int width, int height) : m_width(width), m_height(height) {
        m_display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr)) {
            m_error = "no surfaceless EGL display";
            return;
        }
        if (!eglBindAPI(EGL_OPENGL_API)) {
            m_error = "EGL has no desktop OpenGL";
            return;
        }
        const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                        EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        // A matching config is optional: without one the context is created with
        // EGL_NO_CONFIG_KHR, which is enough because no EGL surface is ever drawn to.
        if (!eglChooseConfig(m_display, configAttribs, &config, 1, &count) || count < 1) config = nullptr;
        const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                         EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                         EGL_NONE};
        m_context = eglCreateContext(m_display, config ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
        if (m_context == EGL_NO_CONTEXT || !eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context)) {
            m_error = "no OpenGL 3.3 core context";
            return;
        }
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glGenRenderbuffers(2, m_renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_renderbuffers[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_renderbuffers[1]);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            m_error = "incomplete framebuffer";
            return;
        }
        m_ready = true;
    }
    ~PaintCanvas() {
        // OpenGL deletes act on the current context, so this one is made current again in case
        // another took its place. It is released before being destroyed, because EGL puts off
        // destroying a context that is still current.
        if (m_context != EGL_NO_CONTEXT) {
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context);
            if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
            if (m_renderbuffers[0]) glDeleteRenderbuffers(2, m_renderbuffers);
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(m_display, m_context);
        }
        // The display stays up for the process: terminating it unloads the
        // driver, whose few lasting allocations would then read as leaks.
    }
    // A copy would delete the same OpenGL objects and context twice.
    PaintCanvas(const PaintCanvas&) = delete;
    PaintCanvas& operator=(const PaintCanvas&) = delete;

    bool ready() const { return m_ready; }
    const std::string& error() const { return m_error; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Reads the framebuffer back; call after painting.
    void Read() {
        m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        // Rows must follow each other without padding, because At works out offsets from the width
        // alone.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
    }

    // Pixels with (0, 0) at the top-left corner, as on screen.
    Rgba At(int x, int y) const {
        // Positions outside the canvas, and any position before the first Read, give all zeros
        // instead of failing.
        if (x < 0 || y < 0 || x >= m_width || y >= m_height || m_pixels.empty()) return {};
        // OpenGL stores the bottom row first, so y is flipped. On a 540x960 canvas, At(3, 950)
        // reads row 9, at byte (9 * 540 + 3) * 4 = 19452.
        const size_t row = static_cast<size_t>(m_height - 1 - y);
        const unsigned char* p = &m_pixels[(row * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // The same with y up (list coordinates at the canvas's size).
    Rgba AtUp(int x, int y) const { return At(x, m_height - 1 - y); }

    // A binary PPM to look at.
    bool SavePpm(const std::string& path) const {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return false;
        // The header is followed by three bytes per pixel from the top row down; PPM has no alpha,
        // so it is dropped.
        std::fprintf(f, "P6\n%d %d\n255\n", m_width, m_height);
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                Rgba c = At(x, y);
                unsigned char rgb[3] = {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                                        static_cast<unsigned char>(c.b)};
                std::fwrite(rgb, 1, 3, f);
            }
        // Closing flushes the buffered bytes, so its result also shows a write that failed late.
        return std::fclose(f) == 0;
    }

private:
    int m_width = 0, m_height = 0;
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    GLuint m_framebuffer = 0;
    GLuint m_renderbuffers[2] = {0, 0};
    bool m_ready = false;
    std::string m_error;
    std::vector<unsigned char> m_pixels;
};

// Alpha is ignored and the tolerance is inclusive: with 10, a wanted 230 accepts 220 but not 219.
inline bool Near(Rgba got, Rgba want, int tolerance = 6) {
    auto close = [&](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b);
}

inline std::string Show(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Only the fields set here differ from a default DrawCommand.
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
