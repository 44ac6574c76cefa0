/*
 * Opens a window with an OpenGL 3.3 core context, turns its events into engine input and shows
 * display lists in it. Open comes first: it starts SDL, then makes the window, the context and the
 * painter, and the destructor takes them down in reverse. UpdateScreen records the window and
 * drawable sizes, which the pointer mapping in PumpEvents and the painting in Present both use.
 * PumpEvents also sets showWhole and swapFrames, from which Present chooses between swapping,
 * copying the whole back buffer and copying only the changed part.
 */
#include "app/window/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "app/window/Painter.h"
#include "core/debug/Debugger.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Screen.h"

namespace app {

namespace {

using ZUDiru::Debugging::Debugger;

// Both sizes have the shape 9:16, so shrinking from one towards the other keeps the proportions.
constexpr WindowSize kPhoneSize{540, 960};
constexpr WindowSize kMinimumSize{225, 400};
// Room left for the title bar and window borders.
constexpr int kFrameMargin = 64;

}  // namespace

// Limits the height first, then the width, and recomputes the other side each time. A usable area
// of 1920x800 allows a height of 800 - 64 = 736, so the width becomes 736 * 540 / 960 = 414, which
// fits.
WindowSize DefaultWindowSize(int usableWidth, int usableHeight) {
    WindowSize size = kPhoneSize;
    // Open passes 0, 0 when the desktop size is unknown; the full default is used then.
    if (usableWidth <= 0 || usableHeight <= 0) return size;
    // The minimum wins over the desktop: a usable height of 300 would leave 236, but the limit
    // stays 400.
    int maxHeight = std::max(kMinimumSize.height, usableHeight - kFrameMargin);
    int maxWidth = std::max(kMinimumSize.width, usableWidth - kFrameMargin);
    if (size.height > maxHeight) {
        size.height = maxHeight;
        // Multiplied before dividing, because 540 / 960 alone is 0 in integers.
        size.width = size.height * kPhoneSize.width / kPhoneSize.height;
    }
    // This step can only shrink the window further, so the height limit still holds. With 400x800
    // usable, 414x736 is over the width limit of 336 and becomes 336x597.
    if (size.width > maxWidth) {
        size.width = maxWidth;
        size.height = size.width * kPhoneSize.height / kPhoneSize.width;
    }
    return size;
}

// Adds half a unit to reach the pixel's centre, scales, then flips y. With a 540x960 window and a
// 1080x1920 drawable, the top left point (0, 0) becomes (1, 1919). A window side of 0 uses scale 1
// instead of dividing by zero.
engine::Vector2 WindowToScreen(float x, float y, WindowSize window, WindowSize drawable) {
    float sx = window.width > 0 ? static_cast<float>(drawable.width) / static_cast<float>(window.width) : 1.0f;
    float sy = window.height > 0 ? static_cast<float>(drawable.height) / static_cast<float>(window.height) : 1.0f;
    return {(x + 0.5f) * sx, static_cast<float>(drawable.height) - (y + 0.5f) * sy};
}

// Created by Open once SDL has started; a null m_impl therefore means there is no video, and the
// public methods check for it before they touch anything here.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool vsync = false;
    // Zero means Pace has not run yet and has no schedule to follow.
    std::chrono::steady_clock::time_point nextFrame{};
    std::unique_ptr<Painter> painter;
    std::function<void()> onBack;
    // Mouse events arrive in windowSize units, while painting and engine input use drawableSize
    // pixels; the two differ on high-DPI displays.
    WindowSize windowSize;
    WindowSize drawableSize;
    bool pointerHeld = false;
    Uint64 lastCounter = 0;
    Uint64 frameStart = 0;
    // Where GLX can show part of the back buffer (software GL), frames are
    // drawn straight into a back buffer that is never swapped, and only the
    // part that changed is shown.
    Display* x11 = nullptr;
    ::Window x11Window = 0;
    bool showParts = false;
    bool showWhole = true;  // the next frame shows the whole picture
    // The back buffer takes a new window size only through a swap: for a
    // few frames after a change of size, frames are swapped whole.
    int swapFrames = 0;
};

// Open can stop halfway, so the context and the window are tested one by one. When SDL_Init failed
// there is no m_impl, and SDL_Quit is not called.
Window::~Window() {
    if (!m_impl) return;
    m_impl->painter.reset();  // its buffers and textures belong to the context
    if (m_impl->context) SDL_GL_DeleteContext(m_impl->context);
    if (m_impl->window) SDL_DestroyWindow(m_impl->window);
    SDL_Quit();
    delete m_impl;
}

bool Window::Open(const char* title) {
    // The size depends on the desktop, which SDL only reports once started.
    return Open(title, 0, 0);
}

// A width or height of 0 or less asks for the default size. Once m_impl is made, a false answer
// leaves whatever was built so far to the destructor.
bool Window::Open(const char* title, int width, int height) {
    // The engine owns quitting; SDL must not install its own signal handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Asks SDL not to request that the window manager turn compositing off for this window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        Debugger::Warning(std::string("Window: no video (") + SDL_GetError() + ")");
        return false;
    }
    m_impl = new Impl();
    if (width <= 0 || height <= 0) {
        SDL_Rect usable{};
        WindowSize size = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? DefaultWindowSize(usable.w, usable.h)
                                                                      : DefaultWindowSize(0, 0);
        width = size.width;
        height = size.height;
    }
    // These attributes must be set before the window is created, since they decide which pixel
    // format it gets.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Edges are smoothed in the shaders; multisampling would only cost.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    m_impl->window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_impl->window) {
        Debugger::Warning(std::string("Window: cannot open a window (") + SDL_GetError() + ")");
        return false;
    }
    SDL_SetWindowMinimumSize(m_impl->window, kMinimumSize.width, kMinimumSize.height);
    m_impl->context = SDL_GL_CreateContext(m_impl->window);
    if (!m_impl->context) {
        Debugger::Warning(std::string("Window: no OpenGL 3.3 context (") + SDL_GetError() + ")");
        return false;
    }
    // The swap interval, glGetString and the painter's set-up all act on the current context.
    SDL_GL_MakeCurrent(m_impl->window, m_impl->context);
    // Vsync where the driver offers it; Pace sleeps to the frame time either way.
    m_impl->vsync = SDL_GL_SetSwapInterval(1) == 0;
    SDL_SysWMinfo wm;
    // SDL_GetWindowWMInfo reads the version to know the layout of the struct, and fails if it is
    // not filled in.
    SDL_VERSION(&wm.version);
    // Partial display needs X11 and the GLX extension tested below. Setting TT_WINDOW_SWAP in the
    // environment keeps to whole swaps.
    if (SDL_GetWindowWMInfo(m_impl->window, &wm) && wm.subsystem == SDL_SYSWM_X11 && wm.info.x11.display &&
        !SDL_getenv("TT_WINDOW_SWAP")) {
        Display* display = wm.info.x11.display;
        if (epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer")) {
            m_impl->x11 = display;
            m_impl->x11Window = wm.info.x11.window;
            m_impl->showParts = true;
            m_impl->vsync = false;  // nothing is swapped
        }
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    Debugger::Log(std::string("Window: OpenGL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?") +
                  (m_impl->vsync ? ", vsync" : ", no vsync") +
                  (m_impl->showParts ? ", showing the changed parts of each frame" : ""));
    m_impl->painter = std::make_unique<Painter>();
    if (!m_impl->painter->ready()) {
        Debugger::Warning("Window: the OpenGL painter could not be set up");
        return false;
    }
    // Sizes are needed before the first frame, and no resize event has been handled yet.
    UpdateScreen();
    // Starts the clock here, so that the first FrameSeconds does not count the time spent opening.
    m_impl->lastCounter = SDL_GetPerformanceCounter();
    m_impl->frameStart = m_impl->lastCounter;
    return true;
}

// A handler given before Open has made m_impl is dropped, so call this afterwards.
void Window::SetBackHandler(std::function<void()> handler) {
    if (m_impl) m_impl->onBack = std::move(handler);
}

void Window::UpdateScreen() {
    SDL_GetWindowSize(m_impl->window, &m_impl->windowSize.width, &m_impl->windowSize.height);
    WindowSize drawable;
    SDL_GL_GetDrawableSize(m_impl->window, &drawable.width, &drawable.height);
    // If the drawable reports no size, the window's size stands in, which amounts to a scale of 1.
    if (drawable.width <= 0 || drawable.height <= 0) drawable = m_impl->windowSize;
    m_impl->drawableSize = drawable;
    engine::Screen::SetSize(drawable.width, drawable.height);
    float dpi = 0.0f;
    int display = SDL_GetWindowDisplayIndex(m_impl->window);
    // A failed query, a negative value, an infinity or a NaN becomes 0, so the engine does not
    // receive it as a density.
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !std::isfinite(dpi) || dpi < 0.0f)
        dpi = 0.0f;
    engine::Screen::SetDpi(dpi);
    // A square window counts as portrait.
    engine::Screen::SetOrientation(drawable.height >= drawable.width ? engine::ScreenOrientation::Portrait
                                                                     : engine::ScreenOrientation::LandscapeLeft);
}

// Empties the event queue and answers true, unless a quit request ends it early; events behind
// that request stay in the queue.
bool Window::PumpEvents() {
    if (!m_impl) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        engine::Engine::SetFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // A press that loses the window is cancelled, not released as a tap.
                        if (m_impl->pointerHeld) engine::Input::ResetInputAxes();
                        m_impl->pointerHeld = false;
                        engine::Engine::SetFocus(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        // Done at once, so mouse events later in the same queue are mapped with
                        // the new sizes.
                        UpdateScreen();
                        m_impl->showWhole = true;
                        m_impl->swapFrames = 3;
                        break;
                    // The window's old content may be gone after these events, and copying only
                    // the changed part would leave the rest stale.
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                        m_impl->showWhole = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (event.button.button != SDL_BUTTON_LEFT || !m_mouseFeedsPointer) break;
                bool down = event.type == SDL_MOUSEBUTTONDOWN;
                engine::Vector2 p = WindowToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                                                   m_impl->windowSize, m_impl->drawableSize);
                engine::Input::FeedPointer(0, down ? engine::PointerAction::Down : engine::PointerAction::Up, p.x, p.y);
                // Remembered so that losing the focus during a press can cancel it.
                m_impl->pointerHeld = down;
                break;
            }
            case SDL_MOUSEMOTION: {
                // Moves are passed on whether or not the button is held.
                if (!m_mouseFeedsPointer) break;
                engine::Vector2 p = WindowToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                                                   m_impl->windowSize, m_impl->drawableSize);
                engine::Input::FeedPointer(0, engine::PointerAction::Move, p.x, p.y);
                break;
            }
            case SDL_KEYDOWN:
                // Holding Escape down counts as one press of back, not a stream of them.
                if (event.key.repeat) break;
                if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                    if (m_impl->onBack) m_impl->onBack();
                }
                break;
            default:
                break;
        }
    }
    return true;
}

// Has two ways to show a frame: swapping whole buffers, or keeping the back buffer and copying
// from it to the window. The second relies on the back buffer's content surviving from frame to
// frame, which a swap does not promise.
void Window::Present(const engine::render::DisplayList& list) {
    if (!m_impl || !m_impl->painter) return;
    const WindowSize size = m_impl->drawableSize;
    if (!m_impl->showParts || m_impl->swapFrames > 0) {
        m_impl->painter->Paint(list, size.width, size.height);
        SDL_GL_SwapWindow(m_impl->window);
        if (m_impl->swapFrames > 0) --m_impl->swapFrames;
        // Stays set through the swapped frames, so the first copied frame after a resize shows the
        // complete picture.
        m_impl->showWhole = true;
        return;
    }
    // The copy takes its pixels from the back buffer, so the painting has to land there.
    glDrawBuffer(GL_BACK);
    m_impl->painter->Paint(list, size.width, size.height, true);
    const Painter::Stats& drawn = m_impl->painter->stats();
    if (m_impl->showWhole) {
        glXCopySubBufferMESA(m_impl->x11, m_impl->x11Window, 0, 0, size.width, size.height);
        m_impl->showWhole = false;
    } else if (drawn.redrawnWidth > 0 && drawn.redrawnHeight > 0) {
        // The rectangle counts from the lower left corner, as GLX expects. If nothing was redrawn
        // no copy is made, and the window keeps the picture it already shows.
        glXCopySubBufferMESA(m_impl->x11, m_impl->x11Window, drawn.redrawnX, drawn.redrawnY, drawn.redrawnWidth,
                             drawn.redrawnHeight);
    }
}

int Window::drawCalls() const { return m_impl && m_impl->painter ? m_impl->painter->stats().drawCalls : 0; }

double Window::redrawnShare() const {
    if (!m_impl || !m_impl->painter) return 0.0;
    const double pixels = double(m_impl->drawableSize.width) * double(m_impl->drawableSize.height);
    // With a 540x960 drawable, 129600 redrawn pixels out of 518400 give 0.25; an empty drawable
    // gives 0 instead of a division by zero.
    return pixels > 0.0 ? double(m_impl->painter->stats().redrawnPixels) / pixels : 0.0;
}

double Window::FrameSeconds() {
    if (!m_impl) return 0.0;
    Uint64 now = SDL_GetPerformanceCounter();
    // Counter ticks divided by ticks per second: 20,000,000 ticks at 1,000,000,000 per second are
    // 0.02 s.
    double seconds = static_cast<double>(now - m_impl->lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    m_impl->lastCounter = now;
    m_impl->frameStart = now;
    return seconds;
}

void Window::Pace(int targetFrameRate) {
    if (!m_impl) return;
    // A rate of 0 or less would make the period infinite or negative.
    if (targetFrameRate <= 0) targetFrameRate = 60;
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    const auto now = Clock::now();
    // Frames keep to a fixed schedule, so a late wake-up is made up by the
    // next sleep; a frame that ran long starts the schedule afresh.
    if (m_impl->nextFrame.time_since_epoch().count() == 0 || now > m_impl->nextFrame + period)
        m_impl->nextFrame = now;
    m_impl->nextFrame += period;
    if (m_impl->nextFrame > now) std::this_thread::sleep_until(m_impl->nextFrame);
}

}  // namespace app
