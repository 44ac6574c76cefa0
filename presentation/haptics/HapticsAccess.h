#pragma once

#include <cstdint>
#include <functional>

#include "core/facade/Umbrella.h"
#include "engine/scene/Handle.h"
#include "presentation/haptics/HapticsManager.h"

// The facade's door to the haptics service. A service that has gone (its
// object destroyed) answers false and does nothing.
class ZUDiru::Umbrella::HapticsAccess {
public:
    using HapticsManager = VLHaptics::Haptics::HapticsManager;
    using HapticType = HapticsManager::HapticType;
    using HapticIntensityDir = HapticsManager::HapticIntensityDir;
    using Callback = HapticsManager::Callback;

    explicit HapticsAccess(engine::Handle<HapticsManager> hapticsManager);

    void Trigger(HapticType type);
    void TriggerForDuration(HapticType type, float totalDuration = 0.0f, float burstDuration = 0.0f,
                            float delay = 0.0f, bool useRealTime = false, Callback callback = nullptr);
    void StopContinousHaptics();
    void StopBurstHaptics();
    void StopAllHaptics();
    void TriggerBurst(int32_t amount, float timeBetween, HapticType type, bool useRealTime = false,
                      Callback onComplete = nullptr);
    void TriggerBurst(int32_t amount, float timeBetween, HapticType type, HapticIntensityDir intensityDir,
                      bool useRealTime = false, Callback onComplete = nullptr);
    void TriggerBurst(int32_t amount, float length, float timeBetween, HapticType type,
                      HapticIntensityDir intensityDir, bool useRealTime = false, Callback onComplete = nullptr);
    bool GetSupported() const;
    bool GetEnabled() const;
    void SetEnabled(bool enabled);
    void SetAutoTriggerOnUIClick(bool enabled);

private:
    engine::Handle<HapticsManager> m_hapticsManager;
};

namespace VLHaptics::Haptics {

// Builds the access object around the service and publishes it; the first
// publication wins for the process.
void InitialiseHapticsUmbrella(engine::Handle<HapticsManager> hapticsManager);

}  // namespace VLHaptics::Haptics
