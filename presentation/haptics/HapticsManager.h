#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/tasks/Task.h"

namespace VLHaptics::Haptics {

class HapticsBase;

// The haptics service: single pulses, continuous runs of pulses, bursts with
// an optional intensity ramp, the player's switch (saved as "haptic_enabled",
// on by default) and a selection pulse when the player presses an interactive
// UI control. Its runs and bursts are tasks on its own object and stop with
// it. Switched off or unsupported, no pulse reaches the device, but runs,
// bursts, waits and callbacks go on as usual. Main thread.
class HapticsManager : public engine::Behaviour {
public:
    enum class HapticType : int32_t {
        SELECTION = 0,
        LIGHT = 1,
        MEDIUM = 2,
        HEAVY = 3,
        NOTIFICATION = 4,
        SUCCESS = 5,
        WARNING = 6,
        FAIL = 7,
    };
    enum class HapticIntensityDir : int32_t { Flat = 0, Ascending = 1, Descending = -1 };

    static constexpr float HAPTICS_INTERVAL = 0.06f;
    static constexpr const char* DONT_TRIGGER_TAG = "DontTriggerHaptic";

    using Callback = std::function<void()>;

    HapticsManager();
    ~HapticsManager() override;

    // Creates the desktop back end, asks it for support and reads the saved switch.
    void Initialise();
    // The same with another back end (null: none, so nothing is ever played).
    void Initialise(std::unique_ptr<HapticsBase> backEnd);

    bool Enabled() const { return m_enabled; }
    bool Supported() const { return m_supported; }
    bool AutoTriggerOnUIClicks() const { return m_autoTriggerOnUIClicks; }
    void SetAutoTriggerOnUIClicks(bool value) { m_autoTriggerOnUIClicks = value; }
    HapticsBase* BackEnd() const { return m_backEnd.get(); }

    // Sets, saves and reports the switch.
    void SetHapticsEnable(bool enableHaptics);

    void Trigger(HapticType type);
    // A continuous run of pulses HAPTICS_INTERVAL apart, grouped by
    // burstDuration with a pause of delay after each group; stopped after
    // totalDuration seconds of scaled time when that is above 0 (then the
    // callback). Refused, with an error line, while another run goes on.
    void TriggerForDuration(HapticType type, float totalDuration = 0.0f, float burstDuration = 0.0f,
                            float delay = 0.0f, bool useRealTime = false, Callback callback = nullptr);
    // Bursts of hapticBurstAmount pulses timeBetweenHapticsBurst apart, then onComplete.
    // An earlier burst goes on; only the newest can be stopped.
    void TriggerBurst(int32_t hapticBurstAmount = 15, float timeBetweenHapticsBurst = 0.1f,
                      HapticType hapticType = HapticType::MEDIUM, bool useRealTime = false,
                      Callback onComplete = nullptr);
    // With a ramp from hapticType towards HEAVY (Ascending) or LIGHT (Descending).
    void TriggerBurst(int32_t hapticBurstAmount, float timeBetweenHapticsBurst, HapticType hapticType,
                      HapticIntensityDir intensityDir, bool useRealTime = false, Callback onComplete = nullptr);
    // Each pulse a continuous run of length seconds.
    void TriggerBurst(int32_t hapticBurstAmount, float length, float timeBetweenHapticsBurst,
                      HapticType hapticType = HapticType::MEDIUM,
                      HapticIntensityDir intensityDir = HapticIntensityDir::Flat, bool useRealTime = false,
                      Callback onComplete = nullptr);

    void StopBurstHaptics();
    void StopContinuousHaptics();
    // The continuous run, then the newest burst.
    void StopAllContinousHaptics();

    bool IsContinuousRunning() const;

    static const char* TypeName(HapticType type);

    HapticsManager(const HapticsManager&) = delete;
    HapticsManager& operator=(const HapticsManager&) = delete;

protected:
    void Update() override;

private:
    void Setup(std::unique_ptr<HapticsBase> backEnd);
    engine::Task ContinuousRun(HapticType type, float burstDuration, float delay, bool useRealTime);
    engine::Task StopRunAfter(uint64_t run, float totalDuration, Callback callback);
    engine::Task BurstSequence(int32_t count, float length, float timeBetween, HapticType type,
                               HapticIntensityDir intensityDir, bool useRealTime, Callback onComplete);
    void StartBurst(int32_t count, float length, float timeBetween, HapticType type,
                    HapticIntensityDir intensityDir, bool useRealTime, Callback onComplete);
    void CheckUIClick();

    std::unique_ptr<HapticsBase> m_backEnd;
    bool m_enabled = true;
    bool m_supported = true;
    bool m_autoTriggerOnUIClicks = true;
    engine::Coroutine m_continuousCoroutine;
    uint64_t m_continuousRun = 0;  // number of the current run; 0 with none
    uint64_t m_runsStarted = 0;
    engine::Coroutine m_burstCoroutine;
};

}  // namespace VLHaptics::Haptics
