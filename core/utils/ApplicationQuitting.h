#pragma once

namespace ZUDiru::Utils {

// Remembered by the scene singletons once the application has begun to quit.
struct ApplicationQuitting {
    bool quitting = false;
};

}  // namespace ZUDiru::Utils
