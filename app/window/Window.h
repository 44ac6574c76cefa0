#pragma once

#include <atomic>

namespace app {

// The desktop window. Open answers false when no display can be used, in
// which case the program runs headless.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Open(const char* title, int width, int height);
    // Feeds window events to the engine (pointer, focus, close). Answers false once closed.
    bool PumpEvents();
    void Present();
    // Seconds since the previous call (monotonic).
    double FrameSeconds();
    // Sleeps so frames run at the engine's target rate.
    void Pace(int targetFrameRate);

private:
    struct Impl;
    Impl* m_impl = nullptr;
};

}  // namespace app
