#pragma once

// Engine-private application flags shared by Engine and Application.

#include <functional>
#include <vector>

namespace engine::detail {

struct AppState {
    bool booted = false;
    bool shutDown = false;
    bool quitRequested = false;
    bool quitting = false;
    bool hasFocus = true;
    bool initialFocusSent = false;
    bool paused = false;
    std::vector<std::function<void()>> loadHooks;
};

AppState& App();

}  // namespace engine::detail
