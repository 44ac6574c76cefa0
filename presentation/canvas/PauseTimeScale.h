#pragma once

#include <cstdint>

#include "engine/scene/Behaviour.h"

namespace ZUDiru::UI {

// Stops game time while it lives: the first one sets the time scale to 0 and
// the last one to go sets it back to 1.
class PauseTimeScale : public engine::Behaviour {
public:
    PauseTimeScale() = default;
    PauseTimeScale(const PauseTimeScale& other) : Behaviour(other) {}

    static int32_t PauseCount() { return s_pauseCount; }
    static void ResetForTests() { s_pauseCount = 0; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static int32_t s_pauseCount;
    bool m_counted = false;
};

}  // namespace ZUDiru::UI
