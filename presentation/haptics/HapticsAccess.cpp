/*
 * Passes the facade's haptics calls on to the manager behind a handle. Each call looks the manager
 * up afresh, so the access object can outlive it: commands then do nothing and queries answer
 * false. InitialiseHapticsUmbrella builds the access object and publishes it, and has to run
 * before Umbrella::Haptics() can hand it out.
 */
#include "presentation/haptics/HapticsAccess.h"

#include <memory>
#include <utility>

namespace ZUDiru {

using Access = Umbrella::HapticsAccess;

Access::HapticsAccess(engine::Handle<HapticsManager> hapticsManager) : m_hapticsManager(std::move(hapticsManager)) {}

void Access::Trigger(HapticType type) {
    if (HapticsManager* manager = m_hapticsManager.get()) manager->Trigger(type);
}

// The callback is moved on to the manager; if that is gone, it is dropped without being called.
void Access::TriggerForDuration(HapticType type, float totalDuration, float burstDuration, float delay,
                                bool useRealTime, Callback callback) {
    if (HapticsManager* manager = m_hapticsManager.get())
        manager->TriggerForDuration(type, totalDuration, burstDuration, delay, useRealTime, std::move(callback));
}

void Access::StopContinousHaptics() {
    if (HapticsManager* manager = m_hapticsManager.get()) manager->StopContinuousHaptics();
}

void Access::StopBurstHaptics() {
    if (HapticsManager* manager = m_hapticsManager.get()) manager->StopBurstHaptics();
}

void Access::StopAllHaptics() {
    // Despite its name, the manager's method ends the burst as well as the continuous run.
    if (HapticsManager* manager = m_hapticsManager.get()) manager->StopAllContinousHaptics();
}

// Flat keeps the given type for each pulse, so this overload never ramps.
void Access::TriggerBurst(int32_t amount, float timeBetween, HapticType type, bool useRealTime,
                          Callback onComplete) {
    if (HapticsManager* manager = m_hapticsManager.get())
        manager->TriggerBurst(amount, timeBetween, type, HapticIntensityDir::Flat, useRealTime,
                              std::move(onComplete));
}

void Access::TriggerBurst(int32_t amount, float timeBetween, HapticType type, HapticIntensityDir intensityDir,
                          bool useRealTime, Callback onComplete) {
    if (HapticsManager* manager = m_hapticsManager.get())
        manager->TriggerBurst(amount, timeBetween, type, intensityDir, useRealTime, std::move(onComplete));
}

// With a length above 0 each pulse of the burst becomes a timed continuous run of that length.
void Access::TriggerBurst(int32_t amount, float length, float timeBetween, HapticType type,
                          HapticIntensityDir intensityDir, bool useRealTime, Callback onComplete) {
    if (HapticsManager* manager = m_hapticsManager.get())
        manager->TriggerBurst(amount, length, timeBetween, type, intensityDir, useRealTime, std::move(onComplete));
}

bool Access::GetSupported() const {
    const HapticsManager* manager = m_hapticsManager.get();
    // The null test comes first, so a manager that has gone reads as unsupported.
    return manager && manager->Supported();
}

bool Access::GetEnabled() const {
    const HapticsManager* manager = m_hapticsManager.get();
    return manager && manager->Enabled();
}

void Access::SetEnabled(bool enabled) {
    if (HapticsManager* manager = m_hapticsManager.get()) manager->SetHapticsEnable(enabled);
}

void Access::SetAutoTriggerOnUIClick(bool enabled) {
    if (HapticsManager* manager = m_hapticsManager.get()) manager->SetAutoTriggerOnUIClicks(enabled);
}

}  // namespace ZUDiru

namespace VLHaptics::Haptics {

void InitialiseHapticsUmbrella(engine::Handle<HapticsManager> hapticsManager) {
    // A later call returns here with its handle unused, so the published access goes on pointing
    // at the first manager.
    if (ZUDiru::Umbrella::Haptics()) return;
    ZUDiru::Umbrella::PublishHapticsAccess(
        std::make_shared<ZUDiru::Umbrella::HapticsAccess>(std::move(hapticsManager)));
}

}  // namespace VLHaptics::Haptics
