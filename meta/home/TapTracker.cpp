#include "meta/home/TapTracker.h"

#include <utility>

#include "presentation/vorlen/VLInput.h"

void TapTracker::Start() {
    // Tracking asked for before the first frame keeps its count.
    if (!m_isTracking) m_numTaps = 0;
}

void TapTracker::StartTracking(TapCallback onTap) {
    m_onTapCallback = std::move(onTap);
    m_numTaps = 0;
    m_isTracking = true;
}

void TapTracker::LateUpdate() {
    if (!m_isTracking) return;
    if (!VLInput::GetMouseButtonDown(0)) return;
    ++m_numTaps;
    if (m_onTapCallback) m_onTapCallback();
}
