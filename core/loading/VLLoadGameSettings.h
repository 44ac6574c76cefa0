#pragma once

#include <cstdint>

#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"

namespace VLGameCore::LoadGame {

// Holds the loading gate until the first game settings arrive or a wait runs
// out: 10 seconds on the first boot, then the game-core section's
// TimeoutOnSubsequentBoots (1 second without that section, and when the
// section's value is not a positive wait). Sends the game-loaded analytics
// event once and announces a run-out wait through OnTimerRunOut, which the
// splash gate takes as arrived settings.
//
// The wait counts real, unscaled frame time: a long frame shortens it by its
// full length, so a hitch never stretches the start-up.
class VLLoadGameSettings : public engine::Behaviour {
public:
    static constexpr int64_t TIME_WAIT_MS_FIRST_BOOT = 10000;
    static constexpr int64_t TIME_WAIT_MS_OTHER_BOOT = 1000;

    // Raised each time a wait runs out. Its subscribers belong to other
    // objects and stay when this component goes.
    static engine::Event<> OnTimerRunOut;

    VLLoadGameSettings() = default;

    float TimeRemaining() const { return m_timeRemaining; }
    bool GameLoadedAnalyticSent() const { return m_gameLoadedAnalyticSent; }

    // The wait the boot count and the settings give, in milliseconds.
    static int64_t WaitMilliseconds(int32_t boots);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HandleGameSettingsUpdated();
    void TimeRanOut();
    void SendGameLoadedEvent(bool settingsReceived);
    void UnregisterObject();

    float m_timeRemaining = 0.0f;
    bool m_gameLoadedAnalyticSent = false;
};

}  // namespace VLGameCore::LoadGame
