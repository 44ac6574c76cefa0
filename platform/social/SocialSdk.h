#pragma once

#include <cstdint>
#include <functional>

namespace platform::social {

// Desktop stand-in for the social SDK: it initialises at once (the completion
// comes inside the call) and reports each app activation to the platform log.
// Main thread.
class SocialSdk {
public:
    SocialSdk() = delete;

    // A second call initialises nothing again and still completes.
    static void Init(std::function<void()> onInitComplete);
    static bool IsInitialized();
    // Refused (a warning) before Init.
    static void ActivateApp();
    static int32_t ActivationCount();

    static void ResetForTests();
};

} // namespace platform::social
