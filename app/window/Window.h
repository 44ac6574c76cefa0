#pragma once

#include <functional>

#include "engine/math/Math.h"
#include "engine/render/DisplayList.h"

namespace app {

struct WindowSize {
    int width = 0;
    int height = 0;
};

// The default window: a phone-shaped 540x960 that keeps its shape but shrinks
// to fit the desktop's usable area (title bar and panels left out).
WindowSize DefaultWindowSize(int usableWidth, int usableHeight);

// A mouse position in window coordinates (y down, logical points) as a
// pointer position in drawable pixels with y up, at the pixel's centre.
engine::Vector2 WindowToScreen(float x, float y, WindowSize window, WindowSize drawable);

// The desktop window. Open answers false when no display can be used, in
// which case the program runs headless. It keeps engine::Screen at its
// drawable size, feeds the mouse as finger 0 and Escape as the back button.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens at the default phone-shaped size for the desktop it lands on.
    bool Open(const char* title);
    bool Open(const char* title, int width, int height);
    // Called from PumpEvents for Escape (and a device back key).
    void SetBackHandler(std::function<void()> handler);
    // Whether the mouse feeds finger 0 (on by default). A scripted run turns
    // it off, so a watcher's mouse cannot break the script's gestures.
    void SetMouseFeedsPointer(bool feeds) { m_mouseFeedsPointer = feeds; }
    // Feeds window events to the engine (pointer, focus, size, close). Answers false once closed.
    bool PumpEvents();
    // Draws the list and shows it.
    void Present(const engine::render::DisplayList& list);
    // Seconds since the previous call (monotonic).
    double FrameSeconds();
    // Draw calls of the last frame shown.
    int drawCalls() const;
    // Share of the picture the last frame drew again (0..1).
    double redrawnShare() const;
    // Sleeps so frames run at the engine's target rate.
    void Pace(int targetFrameRate);

private:
    struct Impl;
    void UpdateScreen();
    Impl* m_impl = nullptr;
    bool m_mouseFeedsPointer = true;
};

}  // namespace app
