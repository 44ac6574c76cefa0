/*
 * Counts down unscaled time and, whenever the interval runs out, closes the pop-up unless the core
 * reports airplane mode.
 */
#include "presentation/popups/PopUpForceConnection.h"

#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "engine/time/Time.h"

namespace ZUDiru::UI {

void PopUpForceConnection::Update() {
    m_timer -= engine::Time::unscaledDeltaTime();
    if (m_timer > 0.0f) return;
    m_timer = CHECK_TIME;
    Umbrella::CoreAccess* core = Umbrella::Core();
    if (!(core && core->IsAirplaneMode())) Close(true);
}

}  // namespace ZUDiru::UI
