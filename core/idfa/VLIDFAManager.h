#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/Handle.h"

namespace ZUDiru {
class EventsQueue;
namespace Interface {
class CoreUIInterface;
}
namespace Utils {
class DeviceSettingsManager;
}
}  // namespace ZUDiru

namespace ZUDiru::IDFA {

// The tracking-consent prompt. This platform (like Android) has no system
// tracking prompt: the prompt counts as not answered, nothing is shown and
// every caller is called back at once. The answers would live in the core
// bucket ("IDFA_HARD_ANSWERED", "IDFA_HARD_ACCEPTED"); they are read through
// the facade, so the manager keeps none of its set-up arguments.
class VLIDFAManager {
public:
    // Days between two soft prompts on platforms that show one.
    static constexpr int32_t NUM_DAYS_TIME_DELAY = 3;

    VLIDFAManager() = default;

    // Announces the prompt as completed at once.
    void Initialise(engine::Handle<Interface::CoreUIInterface> del,
                    engine::Handle<Utils::DeviceSettingsManager> deviceSettingsManager, EventsQueue* eventsQueue);

    // The device offers a hard prompt and the player has answered it.
    bool IsIDFAAnswered() const;
    // Answered, and not accepted.
    bool IsIDFARejected() const;
    // Call finishedCallback at once (when given); nothing is shown.
    void TryShowSoftIDFAPopUp(const std::function<void()>& finishedCallback);
    void TryShowHardIDFAPopUp(const std::function<void()>& finishedCallback);
    // Nothing to carry over on this platform.
    void SetExistingTrackingEnabled();
};

}  // namespace ZUDiru::IDFA
