/*
 * Waits at startup for the game settings to arrive, but only for a limited time, and reports the
 * outcome to analytics. Start registers the component, subscribes to the settings update and picks
 * the wait from the boot count; Update then counts it down. Either the update or the timeout sends
 * the game-loaded event and unregisters the component, and a flag keeps that event to one per
 * component. Facade objects are fetched at each use and checked for null, since any of them may be
 * absent.
 */
#include "core/loading/VLLoadGameSettings.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/events/CoreEvents.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/GameCoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/GameSettingsEvents.h"
#include "core/settings/game/GameCore.h"
#include "core/stats/UseStatsManager.h"
#include "engine/time/Time.h"

namespace VLGameCore::LoadGame {

using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;

// Static, so listeners can subscribe without having the component at hand.
engine::Event<> VLLoadGameSettings::OnTimerRunOut;

namespace {

void Log(const std::string& text) { Debugger::Log(text, ::SharedSystems::LOADING); }

ZUDiru::Stats::UseStatsManager* UseStats() {
    Umbrella::CoreAccess* core = Umbrella::Core();
    return core ? core->GetUseStats() : nullptr;
}

void LogGameLoaded(int32_t bootCount, bool settingsReceived) {
    if (Umbrella::AnalyticsAccess* analytics = Umbrella::Analytics())
        analytics->AddEvent(VLAnalytics::Analytics::GameLoadedSchema(bootCount, settingsReceived));
}

std::string SecondsText(float seconds) {
    // As a float prints: "10", "1", "2.5".
    std::string text = std::to_string(seconds);
    // to_string writes six decimals: "10.000000" is cut to "10." and then "10". The search stops
    // at the point, so zeros of the whole part survive.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

int64_t VLLoadGameSettings::WaitMilliseconds(int32_t boots) {
    // Start passes 0 when there is no stats manager, so an unknown boot count gets the first-boot
    // wait.
    if (boots <= 1) return TIME_WAIT_MS_FIRST_BOOT;
    Umbrella::GameSettingsAccess* settingsAccess = Umbrella::GameSettings();
    // The shared pointer keeps the settings alive while values are read from them.
    std::shared_ptr<const VLGameSettings::GameSettings> settings =
        settingsAccess ? settingsAccess->GetGameSettings() : nullptr;
    auto gameCore = settings ? settings->GameCore() : nullptr;
    if (!gameCore) return TIME_WAIT_MS_OTHER_BOOT;
    const int64_t wait = gameCore->TimeoutOnSubsequentBoots();
    if (wait <= 0) {
        // A wait of nothing (or less) would never be counted down and would never run out.
        Debugger::Warning("VLLoadGameSettings TimeoutOnSubsequentBoots is " + std::to_string(wait) +
                              "; waiting the default " + std::to_string(TIME_WAIT_MS_OTHER_BOOT) + " ms instead.",
                          ::SharedSystems::LOADING);
        return TIME_WAIT_MS_OTHER_BOOT;
    }
    return wait;
}

void VLLoadGameSettings::Start() {
    Log("VLLoadGameSettings Started");
    if (Umbrella::GameCoreAccess* gameCore = Umbrella::GameCore()) gameCore->RegisterObject(this);
    // The lambda holds a raw this, so the subscription is tagged with the component as owner for
    // OnDestroy to remove.
    VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Subscribe([this] { HandleGameSettingsUpdated(); }, this);

    ZUDiru::Stats::UseStatsManager* stats = UseStats();
    const int32_t boots = stats ? stats->GetNumberOfBoots() : 0;
    // Milliseconds become seconds to match the frame time: 2500 gives 2.5.
    m_timeRemaining = static_cast<float>(WaitMilliseconds(boots)) / 1000.0f;
    Log("VLLoadGameSettings " + std::to_string(boots) + " boot. Will wait " + SecondsText(m_timeRemaining) +
        " second.");
}

void VLLoadGameSettings::Update() {
    // Zero means the countdown is over, which keeps the timeout from firing again on later frames.
    // Written as a negation, the test also stops on NaN.
    if (!(m_timeRemaining > 0.0f)) return;
    // Unscaled time keeps the countdown running when the game's time scale is zero.
    float step = engine::Time::unscaledDeltaTime();
    // A NaN step would make the remaining time NaN and the timeout would never come; a negative
    // one would lengthen the wait. Such a frame counts as zero.
    if (!std::isfinite(step) || step < 0.0f) step = 0.0f;
    m_timeRemaining -= step;
    if (m_timeRemaining > 0.0f) return;
    m_timeRemaining = 0.0f;
    Log("VLLoadGameSettings Time for wait has passed.");
    TimeRanOut();
}

void VLLoadGameSettings::TimeRanOut() {
    // The analytics event goes out, or is queued, before the listeners run.
    SendGameLoadedEvent(false);
    OnTimerRunOut.Invoke();
    UnregisterObject();
}

void VLLoadGameSettings::HandleGameSettingsUpdated() {
    Log("VLLoadGameSettings GameSettings Loaded.");
    SendGameLoadedEvent(true);
    UnregisterObject();
}

void VLLoadGameSettings::UnregisterObject() {
    Log("VLLoadGameSettings Unregistered Itself.");
    if (Umbrella::GameCoreAccess* gameCore = Umbrella::GameCore()) gameCore->UnregisterObject(this);
}

void VLLoadGameSettings::SendGameLoadedEvent(bool settingsReceived) {
    ZUDiru::Stats::UseStatsManager* stats = UseStats();
    // Leaves the flag unset when there is no stats manager, so a later call can still send the
    // event.
    if (!stats) return;
    if (m_gameLoadedAnalyticSent) return;
    // Set before the event is sent or deferred, so a second call can't subscribe another deferred
    // send.
    m_gameLoadedAnalyticSent = true;
    if (Umbrella::Analytics()) {
        LogGameLoaded(stats->GetNumberOfBoots(), settingsReceived);
        return;
    }
    // The component may be gone by then; the event needs nothing of it.
    ZUDiru::Events::CoreEvents::OnSplashScreenCompleted.Subscribe([settingsReceived](bool) {
        // Looked up again because this runs later, when the manager may have changed or gone; the
        // boot count then falls back to 0.
        ZUDiru::Stats::UseStatsManager* later = UseStats();
        LogGameLoaded(later ? later->GetNumberOfBoots() : 0, settingsReceived);
    });
}

void VLLoadGameSettings::OnDestroy() {
    Log("VLLoadGameSettings Class Destroyed.");
    // Without this, a settings update after destruction would call into a dead component.
    VLGameSettings::GameSettingsEvents::GameSettingsUpdated.UnsubscribeOwner(this);
}

}  // namespace VLGameCore::LoadGame
