#include "app/window/Window.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/runtime/Engine.h"
#include "engine/input/Input.h"

namespace app {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int height = 0;
    Uint64 lastCounter = 0;
    Uint64 frameStart = 0;
};

Window::~Window() {
    if (!m_impl) return;
    if (m_impl->renderer) SDL_DestroyRenderer(m_impl->renderer);
    if (m_impl->window) SDL_DestroyWindow(m_impl->window);
    SDL_Quit();
    delete m_impl;
}

bool Window::Open(const char* title, int width, int height) {
    // The engine owns quitting; SDL must not install its own signal handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    m_impl = new Impl();
    m_impl->window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_RESIZABLE);
    if (!m_impl->window) return false;
    m_impl->renderer = SDL_CreateRenderer(m_impl->window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!m_impl->renderer) m_impl->renderer = SDL_CreateRenderer(m_impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_impl->renderer) return false;
    m_impl->height = height;
    m_impl->lastCounter = SDL_GetPerformanceCounter();
    return true;
}

bool Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine::Engine::SetFocus(true);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine::Engine::SetFocus(false);
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) m_impl->height = event.window.data2;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    engine::Input::FeedPointer(0,
                                               event.type == SDL_MOUSEBUTTONDOWN ? engine::PointerAction::Down
                                                                                 : engine::PointerAction::Up,
                                               static_cast<float>(event.button.x),
                                               static_cast<float>(m_impl->height - event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                engine::Input::FeedPointer(0, engine::PointerAction::Move, static_cast<float>(event.motion.x),
                                           static_cast<float>(m_impl->height - event.motion.y));
                break;
            default:
                break;
        }
    }
    return true;
}

void Window::Present() {
    SDL_SetRenderDrawColor(m_impl->renderer, 0x2b, 0x1d, 0x14, 0xff);
    SDL_RenderClear(m_impl->renderer);
    SDL_RenderPresent(m_impl->renderer);
}

double Window::FrameSeconds() {
    Uint64 now = SDL_GetPerformanceCounter();
    double seconds = static_cast<double>(now - m_impl->lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    m_impl->lastCounter = now;
    m_impl->frameStart = now;
    return seconds;
}

void Window::Pace(int targetFrameRate) {
    if (targetFrameRate <= 0) targetFrameRate = 60;
    double frame = 1.0 / targetFrameRate;
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - m_impl->frameStart) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < frame) std::this_thread::sleep_for(std::chrono::duration<double>(frame - spent));
}

}  // namespace app
