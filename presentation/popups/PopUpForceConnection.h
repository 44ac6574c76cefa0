#pragma once

#include "presentation/popups/PopUpBase.h"

namespace ZUDiru::UI {

// Shown by the connection gate while the device is offline: it ignores the
// back button and closes itself once the device is online again, checking
// every CHECK_TIME seconds of unscaled time (a paused game still checks).
class PopUpForceConnection : public PopUpBase {
public:
    static constexpr float CHECK_TIME = 1.0f;

    PopUpForceConnection() = default;
    PopUpForceConnection(const PopUpForceConnection&) = default;

    bool AllowHardBackButtonPress() override { return false; }

    // Set on the template; nothing reads it.
    void SetAutoCloseWhenConnection(bool value) { m_autoCloseWhenConnection = value; }
    bool autoCloseWhenConnection() const { return m_autoCloseWhenConnection; }

protected:
    void Update() override;

private:
    bool m_autoCloseWhenConnection = false;
    float m_timer = CHECK_TIME;
};

}  // namespace ZUDiru::UI
