#include "engine/runtime/Application.h"

#include "engine/runtime/AppState.h"

namespace engine {

void Application::Quit() { detail::App().quitRequested = true; }
bool Application::isQuitting() { return detail::App().quitting; }
bool Application::isFocused() { return detail::App().hasFocus; }
bool Application::isPaused() { return detail::App().paused; }

}  // namespace engine
