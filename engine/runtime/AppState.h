#pragma once

// Engine-private application flags shared by Engine and Application.

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/Application.h"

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
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    Application::UrlOpener urlOpener;  // none: links are only journalled
    std::vector<std::string> openedUrls;
};

AppState& App();

}  // namespace engine::detail
