/*
 * Plays haptic pulses singly, in timed or open-ended continuous runs, and in bursts that can ramp
 * in strength. Runs and bursts are coroutines that call Trigger, where the supported and enabled
 * flags and the back end are checked for each pulse. Initialise has to come first, as Trigger
 * plays nothing without a back end. One continuous run goes at a time, known by its number in
 * m_continuousRun, with 0 for none. Update adds a pulse for clicks on UI controls when that is
 * switched on.
 */
#include "presentation/haptics/HapticsManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <utility>

#include "core/facade/AnalyticsAccess.h"
#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/save/buckets/sdk/BucketHaptic.h"
#include "core/facade/CoreAccess.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/Umbrella.h"
#include "engine/scene/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UIEventSystem.h"
#include "presentation/haptics/DesktopHaptics.h"
#include "presentation/haptics/HapticsAccess.h"

namespace VLHaptics::Haptics {

using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;

namespace {

void Log(const std::string& text) { Debugger::Log(text, SharedSystems::HAPTICS); }
void LogError(const std::string& text) {
    Debugger::Log(text, Debugger::ERROR, nullptr, SharedSystems::HAPTICS);
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

// Shortest text that reads back as the same float ("0.1", not "0.100000").
std::string FloatText(float value) {
    // A float's shortest form fits well within 32 characters; the question mark covers a failed
    // conversion.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Nearest integer, halves to the even neighbour, whatever the FPU rounding mode.
int32_t RoundHalfEven(float value) {
    // 1.5 has floor 1, which is odd, and goes up to 2; 2.5 has floor 2, which is even, and stays.
    // The value must fit an int32_t, as the cast is undefined beyond it.
    const float floor = std::floor(value);
    const float fraction = value - floor;
    int32_t result = static_cast<int32_t>(floor);
    if (fraction > 0.5f || (fraction == 0.5f && result % 2 != 0)) ++result;
    return result;
}

// These three form the strength scale that a burst can ramp along; the other types have no place
// on it.
bool IsIntensityType(HapticsManager::HapticType type) {
    return type == HapticsManager::HapticType::LIGHT || type == HapticsManager::HapticType::MEDIUM ||
           type == HapticsManager::HapticType::HEAVY;
}

}  // namespace

HapticsManager::HapticsManager() = default;
HapticsManager::~HapticsManager() = default;

const char* HapticsManager::TypeName(HapticType type) {
    switch (type) {
        case HapticType::SELECTION: return "SELECTION";
        case HapticType::LIGHT: return "LIGHT";
        case HapticType::MEDIUM: return "MEDIUM";
        case HapticType::HEAVY: return "HEAVY";
        case HapticType::NOTIFICATION: return "NOTIFICATION";
        case HapticType::SUCCESS: return "SUCCESS";
        case HapticType::WARNING: return "WARNING";
        case HapticType::FAIL: return "FAIL";
    }
    // Reached by a number cast to HapticType that matches none of the cases.
    return "UNKNOWN";
}

void HapticsManager::Initialise() {
    Log("Initialise()");
    std::unique_ptr<HapticsBase> backEnd;
    try {
        backEnd = std::make_unique<DesktopHaptics>();
    } catch (const std::exception& e) {
        // A back end that cannot be built is not fatal: Setup goes on with null and the pulses are
        // dropped in Trigger.
        LogError(std::string("Initialise() could not create the back end: ") + e.what());
    }
    Setup(std::move(backEnd));
}

void HapticsManager::Initialise(std::unique_ptr<HapticsBase> backEnd) {
    Log("Initialise()");
    Setup(std::move(backEnd));
}

void HapticsManager::Setup(std::unique_ptr<HapticsBase> backEnd) {
    m_backEnd = std::move(backEnd);
    // A missing back end reads as supported, so it is the null check in Trigger that holds pulses
    // back. Likewise haptics count as enabled when there is no core to read the saved choice from.
    m_supported = m_backEnd ? m_backEnd->IsSupported() : true;
    Umbrella::CoreAccess* core = Umbrella::Core();
    m_enabled = core ? core->GetBool(ZUDiru::SaveData::BucketHaptic::HAPTIC_ENABLED, true) : true;
    Log(std::string("Initialise() m_supported: ") + BoolText(m_supported));
}

void HapticsManager::SetHapticsEnable(bool enableHaptics) {
    // Switching off does not end a run or burst under way. It goes on silently, since Trigger
    // tests this flag for each pulse, and is felt again if haptics are switched back on in time.
    m_enabled = enableHaptics;
    Log(std::string("Enabled set: ") + BoolText(enableHaptics));
    if (Umbrella::CoreAccess* core = Umbrella::Core())
        core->SetBool(ZUDiru::SaveData::BucketHaptic::HAPTIC_ENABLED, enableHaptics);
    if (Umbrella::AnalyticsAccess* analytics = Umbrella::Analytics()) {
        using Schema = VLAnalytics::Analytics::PlayerInteractionSchema;
        analytics->AddEvent(Schema("Haptics", Schema::InteractionAction::TOGGLED, enableHaptics ? 1 : 0));
    }
}

void HapticsManager::Trigger(HapticType type) {
    Log(std::string("Trigger() type: ") + TypeName(type));
    // The request is logged above even when it is held back here, so a log line does not prove
    // that a pulse was played.
    if (m_backEnd && m_supported && m_enabled) m_backEnd->Trigger(static_cast<int32_t>(type));
}

bool HapticsManager::IsContinuousRunning() const {
    return m_continuousRun != 0 && m_continuousCoroutine.IsRunning();
}

// Starts a run unless one is going; a refused call is logged and its callback is not called. With
// a totalDuration of 0 or less no stop is scheduled: the run lasts until StopContinuousHaptics and
// the callback is not called either.
void HapticsManager::TriggerForDuration(HapticType type, float totalDuration, float burstDuration, float delay,
                                        bool useRealTime, Callback callback) {
    if (IsContinuousRunning()) {
        LogError("Haptics already running and cannot start another one");
        return;
    }
    // The number lets StopRunAfter tell its own run from a later one.
    const uint64_t run = ++m_runsStarted;
    m_continuousRun = run;
    m_continuousCoroutine = StartCoroutine(ContinuousRun(type, burstDuration, delay, useRealTime));
    // The stop is always on scaled time, as the run's length is game time.
    if (totalDuration > 0.0f) StartCoroutine(StopRunAfter(run, totalDuration, std::move(callback)));
    Log(std::string("TriggerWithDuration() and type: ") + TypeName(type) + " started");
}

engine::Task HapticsManager::ContinuousRun(HapticType type, float burstDuration, float delay, bool useRealTime) {
    // Counts the nominal pulse intervals since the last pause, not measured time. The loop has no
    // end of its own and runs until its coroutine is stopped.
    float counter = 0.0f;
    while (true) {
        Trigger(type);
        if (useRealTime) co_await engine::WaitForSecondsRealtime(HAPTICS_INTERVAL);
        else co_await engine::WaitForSeconds(HAPTICS_INTERVAL);
        counter += HAPTICS_INTERVAL;
        // The pause comes on top of the interval already waited. A burstDuration of 0 is reached
        // after each pulse, so the delay then follows every one.
        if (counter >= burstDuration) {
            counter = 0.0f;
            if (useRealTime) co_await engine::WaitForSecondsRealtime(delay);
            else co_await engine::WaitForSeconds(delay);
        }
    }
}

engine::Task HapticsManager::StopRunAfter(uint64_t run, float totalDuration, Callback callback) {
    co_await engine::WaitForSeconds(totalDuration);
    // Only the run this stop belongs to: a newer one started after it was
    // stopped early keeps going.
    if (m_continuousRun == run) StopContinuousHaptics();
    // Called once the full duration has passed, even if the run was stopped earlier, because
    // stopping a run leaves this coroutine waiting.
    if (callback) callback();
}

void HapticsManager::TriggerBurst(int32_t hapticBurstAmount, float timeBetweenHapticsBurst, HapticType hapticType,
                                  bool useRealTime, Callback onComplete) {
    // A length of 0 asks for single pulses instead of timed runs.
    StartBurst(hapticBurstAmount, 0.0f, timeBetweenHapticsBurst, hapticType, HapticIntensityDir::Flat, useRealTime,
               std::move(onComplete));
}

void HapticsManager::TriggerBurst(int32_t hapticBurstAmount, float timeBetweenHapticsBurst, HapticType hapticType,
                                  HapticIntensityDir intensityDir, bool useRealTime, Callback onComplete) {
    StartBurst(hapticBurstAmount, 0.0f, timeBetweenHapticsBurst, hapticType, intensityDir, useRealTime,
               std::move(onComplete));
}

void HapticsManager::TriggerBurst(int32_t hapticBurstAmount, float length, float timeBetweenHapticsBurst,
                                  HapticType hapticType, HapticIntensityDir intensityDir, bool useRealTime,
                                  Callback onComplete) {
    StartBurst(hapticBurstAmount, length, timeBetweenHapticsBurst, hapticType, intensityDir, useRealTime,
               std::move(onComplete));
}

void HapticsManager::StartBurst(int32_t count, float length, float timeBetween, HapticType type,
                                HapticIntensityDir intensityDir, bool useRealTime, Callback onComplete) {
    Log("TriggerBurst() hapticBurstAmount: " + std::to_string(count) +
        ", timeBetweenHapticsBurst: " + FloatText(timeBetween));
    m_burstCoroutine =
        StartCoroutine(BurstSequence(count, length, timeBetween, type, intensityDir, useRealTime, std::move(onComplete)));
}

engine::Task HapticsManager::BurstSequence(int32_t count, float length, float timeBetween, HapticType type,
                                           HapticIntensityDir intensityDir, bool useRealTime, Callback onComplete) {
    // The count must be above 1 because the ramp divides by count - 1. Types off the strength
    // scale keep their own pulse throughout.
    const bool ramp = intensityDir != HapticIntensityDir::Flat && IsIntensityType(type) && count > 1;
    const float start = static_cast<float>(type);
    // Descending ramps end at LIGHT. Flat lands there too, but the value goes unused as ramp is
    // then false.
    const float end = static_cast<float>(intensityDir == HapticIntensityDir::Ascending ? HapticType::HEAVY
                                                                                        : HapticType::LIGHT);
    // Adds the run's length so that timeBetween is the gap after it: a length of 0.5 and a gap of
    // 0.2 start the pulses 0.7 apart.
    const float spacing = timeBetween + (length > 0.0f ? length : 0.0f);
    // A count of 0 or less plays nothing and goes straight to onComplete.
    for (int32_t i = 0; i < count; ++i) {
        HapticType pulse = type;
        if (ramp) {
            // For a count of 5, t takes 0, 0.25, 0.5, 0.75 and 1, so the first pulse is the given
            // type and the last is the ramp's end. Values between are rounded to the nearest type
            // number.
            const float t = std::clamp(static_cast<float>(i) / static_cast<float>(count - 1), 0.0f, 1.0f);
            pulse = static_cast<HapticType>(RoundHalfEven(start + t * (end - start)));
        }
        if (length <= 0.0f) Trigger(pulse);
        else TriggerForDuration(pulse, length);
        if (useRealTime) co_await engine::WaitForSecondsRealtime(spacing);
        else co_await engine::WaitForSeconds(spacing);
    }
    // The wait also follows the last pulse, so this comes one spacing after it.
    if (onComplete) onComplete();
}

void HapticsManager::StopBurstHaptics() {
    if (!m_burstCoroutine.IsValid()) return;
    // The sequence is cut off before its end, so its onComplete is not called. A timed run it has
    // already started goes on until its own stop.
    StopCoroutine(m_burstCoroutine);
    m_burstCoroutine = engine::Coroutine();
    Log("Stopping Burst Haptics");
}

void HapticsManager::StopContinuousHaptics() {
    if (m_continuousRun == 0) return;
    if (m_continuousCoroutine.IsValid()) StopCoroutine(m_continuousCoroutine);
    m_continuousCoroutine = engine::Coroutine();
    // Back to 0, so a StopRunAfter still waiting finds no match and leaves the next run alone.
    m_continuousRun = 0;
    Log("Stopping Continuous Haptics");
}

void HapticsManager::StopAllContinousHaptics() {
    StopContinuousHaptics();
    StopBurstHaptics();
}

void HapticsManager::Update() { CheckUIClick(); }

void HapticsManager::CheckUIClick() {
    // Polled each frame, so the two switches and the press test come before any lookup.
    if (!m_enabled || !m_autoTriggerOnUIClicks || !engine::Input::GetPointerDown(0)) return;
    engine::Handle<engine::UI::EventSystem> eventSystem = engine::UI::EventSystem::current();
    if (!eventSystem) return;
    engine::Handle<engine::GameObject> selected = eventSystem->currentSelectedGameObject();
    // Only a selected object with a Selectable counts, so a press with no control selected stays
    // silent.
    if (!selected || !selected->GetComponent<engine::UI::Selectable>()) return;
    if (selected->CompareTag(DONT_TRIGGER_TAG)) return;
    Log(selected->name());
    // Goes through the published access when there is one, else straight to this manager.
    if (Umbrella::HapticsAccess* access = Umbrella::Haptics()) access->Trigger(HapticType::SELECTION);
    else Trigger(HapticType::SELECTION);
}

}  // namespace VLHaptics::Haptics
