#pragma once

#include <memory>

#include "engine/runtime/Event.h"

namespace ZUDiru::Native::Huq {
class VLHuqNativeWrapper;
}

namespace ZUDiru::Huq {

// Glue to the location-data SDK. The first settings update decides, once per
// run, whether the remote settings let the recorder run here (enabled, and the
// device's region in the settings' country list). It then starts only while
// tracking is allowed and only with an API key set; it stops when tracking is
// withdrawn and starts again when it is allowed again. Main thread.
class HuqManager {
public:
    // Subscribes to the settings-updated event.
    HuqManager();
    ~HuqManager();
    HuqManager(const HuqManager&) = delete;
    HuqManager& operator=(const HuqManager&) = delete;

    // The consent hook: whether the player allows tracking. Not allowed until a
    // consent service says otherwise; kept for the process.
    static void SetTrackingAllowed(bool allowed);
    static bool IsTrackingAllowed();

    bool IsRecording() const;

    static void ResetForTests();

private:
    void OnGameSettingsUpdated();
    void OnTrackingChanged(bool allowed);
    void TryStart();

    bool m_settingsAllow = false;
    bool m_waitLogged = false;
    bool m_noKeyLogged = false;
    std::unique_ptr<Native::Huq::VLHuqNativeWrapper> m_wrapper;
    engine::EventToken m_settingsToken = 0;
    engine::EventToken m_trackingToken = 0;
};

}  // namespace ZUDiru::Huq
