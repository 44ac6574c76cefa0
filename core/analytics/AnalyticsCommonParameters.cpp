/*
 * Gathers the values that schemas stamp into events, each read fresh at the moment of the call.
 * One process-wide set of hooks, written by Install and emptied by ResetForTests, decides where a
 * value comes from. The usage statistics getters go through FromUseStats, which asks the hook
 * first and the facade second. The progress, session id and push count getters have no hook and go
 * straight to their service. A missing service gives a neutral value, so an event can be built
 * before the game is fully up.
 */
#include "core/analytics/AnalyticsCommonParameters.h"

#include "core/analytics/AnalyticsManager.h"
#include "core/save/buckets/sdk/BucketCore.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/GameCoreAccess.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/facade/Umbrella.h"
#include "core/stats/UseStatsManager.h"

namespace VLAnalytics::Analytics::AnalyticsCommonParameters {

namespace {

// Built on the first call and shared by the whole process. It is returned by reference because
// Install and ResetForTests write through it.
Sources& Hooks() {
    static Sources sources;
    return sources;
}

// An empty std::function tests false and is skipped, so Install can replace a hook but never
// remove one; only ResetForTests does that.
template <typename F>
void Take(F& into, const F& from) {
    if (from) into = from;
}

// A hook's answer, or the neutral value when none is installed or it fails.
template <typename T, typename F>
T Ask(const F& hook, T neutral) {
    if (!hook) return neutral;
    try {
        return hook();
    } catch (...) {
        return neutral;
    }
}

// Looked up on each call rather than kept, so statistics that appear or go away later are noticed.
ZUDiru::Stats::UseStatsManager* UseStats() {
    auto* core = ZUDiru::Umbrella::Core();
    return core ? core->GetUseStats() : nullptr;
}

// An installed hook wins; otherwise the usage statistics through the facade,
// or the neutral value without them.
template <typename T, typename Hook, typename Read>
T FromUseStats(const Hook& hook, Read read, T neutral) {
    // An installed hook is final: when it throws, the answer is the neutral value and the
    // statistics are not tried.
    if (hook) return Ask(hook, neutral);
    auto* stats = UseStats();
    if (!stats) return neutral;
    try {
        return read(*stats);
    } catch (...) {
        return neutral;
    }
}

// Null when either the game facade or its tracker is missing, so the getters below need just one
// check.
ZUDiru::Umbrella::GameCoreAccess::ProgressManagerAccess* Progress() {
    auto* gameCore = ZUDiru::Umbrella::GameCore();
    return gameCore ? gameCore->ProgressManager() : nullptr;
}

}  // namespace

// Hooks are merged field by field: a call that sets only bootCount leaves the other nine as they
// were. A field added to Sources needs its own line here, or installing it has no effect.
void Install(const Sources& sources) {
    auto& hooks = Hooks();
    Take(hooks.levelClientId, sources.levelClientId);
    Take(hooks.levelAttemptCount, sources.levelAttemptCount);
    Take(hooks.bootCount, sources.bootCount);
    Take(hooks.stageAverageFrameRate, sources.stageAverageFrameRate);
    Take(hooks.sessionGameplayMs, sources.sessionGameplayMs);
    Take(hooks.sessionAdWatchedMs, sources.sessionAdWatchedMs);
    Take(hooks.deviceTests, sources.deviceTests);
    Take(hooks.lowEndDeviceSupportTestEnabled, sources.lowEndDeviceSupportTestEnabled);
    Take(hooks.deviceFacts, sources.deviceFacts);
    Take(hooks.attributionDeviceId, sources.attributionDeviceId);
}

// Afterwards the statistics and settings values come from the facade again, while the device facts
// and the attribution id are neutral until a new hook is installed.
void ResetForTests() { Hooks() = Sources{}; }

// Both ids are static state of AnalyticsManager, so no hub instance is needed; they are empty
// until TryGenerateNewSessionID first runs.
std::string GameSessionId() { return AnalyticsManager::GetGameSessionID(); }
std::string EngineSessionId() { return AnalyticsManager::GetEngineSessionID(); }

int32_t CurrentLevel() {
    auto* progress = Progress();
    return progress ? progress->GetCurrentLevel() : 0;
}
int32_t CurrentStage() {
    auto* progress = Progress();
    return progress ? progress->GetCurrentStage() : 0;
}
int32_t LastActiveLevel() {
    auto* progress = Progress();
    return progress ? progress->GetLastActiveLevel() : 0;
}
int32_t LastActiveStage() {
    auto* progress = Progress();
    return progress ? progress->GetLastActiveStage() : 0;
}
bool IsStageActive() {
    auto* progress = Progress();
    return progress ? progress->IsStageActive() : false;
}

// The last argument does two jobs: it is the answer without statistics, and its type fixes T, to
// which the hook's or the statistic's result is converted.
std::string LevelClientId() {
    return FromUseStats(Hooks().levelClientId, [](auto& stats) { return stats.LevelClientId(); }, std::string());
}
int32_t LevelAttemptCount() {
    return FromUseStats(Hooks().levelAttemptCount, [](auto& stats) { return stats.LevelAttemptCount(); },
                        int32_t{0});
}
int32_t BootCount() {
    return FromUseStats(Hooks().bootCount, [](auto& stats) { return stats.GetNumberOfBoots(); }, int32_t{0});
}
float StageAverageFrameRate() {
    return FromUseStats(Hooks().stageAverageFrameRate, [](auto& stats) { return stats.GetAverageFPSPerStage(); },
                        0.0f);
}
int64_t SessionGameplayMs() {
    return FromUseStats(Hooks().sessionGameplayMs, [](auto& stats) { return stats.GetSessionGameplayDuration(); },
                        int64_t{0});
}
int64_t SessionAdWatchedMs() {
    return FromUseStats(Hooks().sessionAdWatchedMs, [](auto& stats) { return stats.GetSessionAdWatchedDuration(); },
                        int64_t{0});
}
DeviceTestResults DeviceTests() {
    return FromUseStats(
        Hooks().deviceTests,
        [](auto& stats) {
            // Filled by position, so the order must match the fields of DeviceTestResults; disk
            // space and memory are both int32_t and would swap without a compile error. If one
            // read throws, the whole result is neutral, not partly filled.
            return DeviceTestResults{stats.GetDownloadSpeed(), stats.GetAvailableDiskSpaceInMB(),
                                     stats.GetAvailableRAMSpaceInMB()};
        },
        DeviceTestResults{});
}
bool LowEndDeviceSupportTestEnabled() {
    if (Hooks().lowEndDeviceSupportTestEnabled) return Ask(Hooks().lowEndDeviceSupportTestEnabled, false);
    auto* access = ZUDiru::Umbrella::GameSettings();
    if (!access) return false;
    // The local keeps the settings held while the raw pointer is in use below.
    const auto settings = access->GetGameSettings();
    return ZUDiru::Stats::UseStatsManager::DeviceTestSwitchFrom(settings.get());
}
// These two have no facade source; without a hook they give empty strings and zeros.
DeviceFacts GetDeviceFacts() { return Ask(Hooks().deviceFacts, DeviceFacts{}); }
std::string AttributionDeviceId() { return Ask(Hooks().attributionDeviceId, std::string()); }

int32_t PushNotificationCount() {
    auto* core = ZUDiru::Umbrella::Core();
    return core ? core->GetInt(ZUDiru::SaveData::BucketCore::PUSH_NOTIFICATION_COUNT, 0) : 0;
}

}  // namespace VLAnalytics::Analytics::AnalyticsCommonParameters
