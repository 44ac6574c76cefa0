/*
 * Balances a shared count in Awake and OnDestroy, so overlapping pauses can end in any order.
 */
#include "presentation/canvas/PauseTimeScale.h"

#include "engine/time/Time.h"

namespace ZUDiru::UI {

int32_t PauseTimeScale::s_pauseCount = 0;

void PauseTimeScale::Awake() {
    ++s_pauseCount;
    m_counted = true;
    engine::Time::SetTimeScale(0.0f);
}

void PauseTimeScale::OnDestroy() {
    // An instance that never woke has nothing to take back.
    if (!m_counted) return;
    m_counted = false;
    --s_pauseCount;
    if (s_pauseCount > 0) return;
    s_pauseCount = 0;
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace ZUDiru::UI
