/*
 * Static entry points through which game code reaches ads, analytics, settings, text, sound,
 * haptics, rating, save data and stage progress. Each call looks its service up afresh and, when
 * there is none, logs the fact and falls back to a neutral result such as the caller's default, an
 * empty handle or no action. Two hooks, the inventory counter and the rating presenter, are kept
 * here under one lock. Delayed and repeated calls run as coroutines on a shared host.
 */
#include "presentation/vorlen/Vorlen.h"

#include <exception>
#include <mutex>
#include <string>
#include <utility>

#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/AdsAccess.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/GameCoreAccess.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/stats/UseStatsManager.h"
#include "core/utils/CoroutineHelper.h"
#include "engine/math/Random.h"
#include "platform/system/Reachability.h"
#include "presentation/audio/AudioAccess.h"
#include "presentation/audio/AudioChannel.h"
#include "presentation/haptics/HapticsAccess.h"
#include "presentation/localisation/LocalisationAccess.h"
#include "presentation/rating/RatingAccess.h"
#include "presentation/tween/CoroutineUtils.h"

using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;

namespace {

// Guards both hook slots. It is held while a hook is stored or copied out, not while one runs, so
// a hook may itself call the setters without a deadlock.
std::mutex s_hookLock;
// A local static is built on first use, so a hook set during another file's static initialisation
// still finds a constructed slot.
Vorlen::InventoryCounter& InventoryCounterSlot() {
    static Vorlen::InventoryCounter counter;
    return counter;
}
Vorlen::RateUsPresenter& RateUsSlot() {
    static Vorlen::RateUsPresenter presenter;
    return presenter;
}

// Only logs, for example "Vorlen.PlaySFX: no audio access yet"; the fallback is up to the caller.
void Missing(const char* operation, const char* service) {
    Debugger::Error(std::string("Vorlen.") + operation + ": no " + service + " access yet");
}

// A caller's callback that throws is logged here; it must not unwind into the ad or pop-up that called it.
void Call(const char* what, const Vorlen::Action& action) {
    // An empty action means that no callback was wanted. Calling it would throw
    // std::bad_function_call, which would be logged as a failure.
    if (!action) return;
    try {
        action();
    } catch (const std::exception& e) {
        Debugger::Error(std::string("Vorlen.") + what + " callback failed: " + e.what());
    } catch (...) {
        Debugger::Error(std::string("Vorlen.") + what + " callback failed");
    }
}

// Logs a missing service under the operation's name and still returns null, so callers must test
// the result. Haptics, Progress and Core work the same way.
Umbrella::AudioAccess* Audio(const char* operation) {
    Umbrella::AudioAccess* audio = Umbrella::Audio();
    if (!audio) Missing(operation, "audio");
    return audio;
}

Umbrella::HapticsAccess* Haptics(const char* operation) {
    Umbrella::HapticsAccess* haptics = Umbrella::Haptics();
    if (!haptics) Missing(operation, "haptics");
    return haptics;
}

// Either step can be missing, the game core or its progress manager; both end in the same error
// line.
Umbrella::GameCoreAccess::ProgressManagerAccess* Progress(const char* operation) {
    Umbrella::GameCoreAccess* gameCore = Umbrella::GameCore();
    Umbrella::GameCoreAccess::ProgressManagerAccess* progress = gameCore ? gameCore->ProgressManager() : nullptr;
    if (!progress) Missing(operation, "progress");
    return progress;
}

// Without a host the caller gets an empty coroutine, so a returned one does not prove that
// anything was scheduled.
engine::Coroutine RunOnHost(const char* operation, engine::Task routine) {
    ZUDiru::Utils::CoroutineHelper* host = ZUDiru::Utils::CoroutineHelper::Instance();
    if (!host) {
        Debugger::Error(std::string("Vorlen.") + operation + ": no routine host (the application is quitting)");
        return {};
    }
    return host->Run(std::move(routine));
}

}  // namespace

void Vorlen::SetInventoryCounter(InventoryCounter counter) {
    std::lock_guard<std::mutex> lock(s_hookLock);
    InventoryCounterSlot() = std::move(counter);
}

void Vorlen::SetRateUsPresenter(RateUsPresenter presenter) {
    std::lock_guard<std::mutex> lock(s_hookLock);
    RateUsSlot() = std::move(presenter);
}

// Goes through the setters, which take the lock themselves; holding it here as well would
// deadlock, since std::mutex is not recursive.
void Vorlen::ResetForTests() {
    SetInventoryCounter(nullptr);
    SetRateUsPresenter(nullptr);
}

Umbrella::CoreAccess* Vorlen::Core(const char* operation) {
    Umbrella::CoreAccess* core = Umbrella::Core();
    if (!core) Missing(operation, "core");
    return core;
}

// Ads.

void Vorlen::ShowRewardAd(const std::string& location, Action success, Action fail) {
    using VideoResult = Umbrella::AdsAccess::VideoResult;
    // Asked before the ad service is looked up, so an offline player gets the pop-up even when
    // there is no ad service.
    if (!platform::Reachability::IsInternetReachable()) {
        // The player reads why first; the caller hears of it when the pop-up closes.
        if (Umbrella::CoreAccess* core = Core("ShowRewardAd")) {
            // The lambda holds its own copy of fail, so it can run after this method has returned.
            core->ShowPopUpInfo([fail] { Call("ShowRewardAd fail", fail); });
        } else {
            Call("ShowRewardAd fail", fail);
        }
        return;
    }
    Umbrella::AdsAccess* ads = Umbrella::Ads();
    if (!ads) {
        Missing("ShowRewardAd", "ads");
        Call("ShowRewardAd fail", fail);
        return;
    }
    // The lambda owns the location and both callbacks, so it does not depend on this call's
    // arguments. It maps Finished to success and everything else to fail. The core is looked up
    // again when the result arrives instead of being captured, as it may have changed by then.
    ads->ShowRewardAd(location, [location, success = std::move(success), fail = std::move(fail)](VideoResult result) {
        switch (result) {
            case VideoResult::Failed:
                // A missing core costs only the pop-up, without a log line; fail is still called.
                // Unlike in the offline branch above, fail does not wait for the pop-up to close.
                if (Umbrella::CoreAccess* core = Umbrella::Core())
                    core->ShowPopUpInfo(nullptr, GetLocalisedText(NO_AD_TO_SHOW_KEY));
                Call("ShowRewardAd fail", fail);
                return;
            case VideoResult::FailedNoInternet:
                if (Umbrella::CoreAccess* core = Umbrella::Core()) core->ShowPopUpInfo(nullptr, "");
                Call("ShowRewardAd fail", fail);
                return;
            // No pop-up for a skipped video; the caller just hears that there is no reward.
            case VideoResult::Skipped:
                Call("ShowRewardAd fail", fail);
                return;
            case VideoResult::Finished:
                if (!success) {
                    // Watched in full: reporting a failure would be wrong, and there is nothing to reward.
                    Debugger::Error("Vorlen.ShowRewardAd: the video at \"" + location +
                                    "\" finished but no success callback was given; nothing is called");
                    return;
                }
                Call("ShowRewardAd success", success);
                return;
        }
        // Each case above returns, so only a value outside the listed results gets here. It counts
        // as a failure, so that no reward is given for it and the caller still gets an answer.
        Debugger::Error("Vorlen.ShowRewardAd: unknown video result " + std::to_string(static_cast<int32_t>(result)));
        Call("ShowRewardAd fail", fail);
    });
}

void Vorlen::ShowInterstitialAd(const std::string& location, Action finished) {
    if (Umbrella::AdsAccess* ads = Umbrella::Ads()) {
        ads->ShowInterstitialAd(location, std::move(finished));
        return;
    }
    Missing("ShowInterstitialAd", "ads");
    // Called at once, so a game flow that waits for the ad to end goes on without one.
    Call("ShowInterstitialAd", finished);
}

void Vorlen::EnableBannerAds(bool enabled) {
    if (Umbrella::AdsAccess* ads = Umbrella::Ads()) ads->SetBannerAdsEnabled(enabled);
    else Missing("EnableBannerAds", "ads");
}

void Vorlen::IncreaseRewardAdOfferedCount() {
    Umbrella::AnalyticsAccess* analytics = Umbrella::Analytics();
    if (!analytics) {
        Missing("IncreaseRewardAdOfferedCount", "analytics");
        return;
    }
    // The count lives in the analytics event and not here: it is read, raised by one and written
    // back, so 2 becomes 3. Without an event nothing is counted.
    auto offered = analytics->GetOrJoinEvent<VLAnalytics::Analytics::RewardAdOfferedSchema>();
    if (offered) offered->SetOfferedCount(offered->OfferedCount() + 1);
}

bool Vorlen::HasPurchasedNoAds() {
    InventoryCounter counter;
    {
        // Copied under the lock and called outside it: the counter may take its time or set a hook
        // itself, and the copy stays valid if another thread replaces the slot meanwhile.
        std::lock_guard<std::mutex> lock(s_hookLock);
        counter = InventoryCounterSlot();
    }
    // Without a counter the purchase is taken as not made, the same answer as for a counter that
    // throws.
    if (!counter) return false;
    try {
        return counter(NO_ADS_ITEM_ID) > 0;
    } catch (const std::exception& e) {
        Debugger::Error(std::string("Vorlen.HasPurchasedNoAds: the inventory failed: ") + e.what());
    } catch (...) {
        Debugger::Error("Vorlen.HasPurchasedNoAds: the inventory failed");
    }
    return false;
}

// Settings and connection.

std::shared_ptr<const VLGameSettings::GameSettings> Vorlen::GetGameSettings() {
    Umbrella::GameSettingsAccess* settings = Umbrella::GameSettings();
    if (!settings) {
        Missing("GetGameSettings", "game settings");
        // Callers must be ready for a null pointer.
        return nullptr;
    }
    return settings->GetGameSettings();
}

bool Vorlen::CheckCanPlay(Action closeCallback) {
    Umbrella::CoreAccess* core = Core("CheckCanPlay");
    // Without a core play is allowed, so a missing service does not lock the player out. The close
    // callback is not called in that case.
    return !core || core->CheckForConnectionToPlay(std::move(closeCallback));
}

bool Vorlen::IsInAirplaneMode() {
    Umbrella::CoreAccess* core = Core("IsInAirplaneMode");
    return core && core->IsAirplaneMode();
}

// Text.

std::string Vorlen::GetLocalisedText(const std::string& key) {
    Umbrella::LocalisationAccess* localisation = Umbrella::Localisation();
    if (!localisation) {
        Missing("GetLocalisedText", "localisation");
        return "";
    }
    return localisation->GetLocalisedString(key);
}

std::string Vorlen::GetLocalisedText(const std::string& key, std::span<const FormatArg> formatting) {
    // Uses the plain form, so a missing localisation is logged there and leaves an empty text to
    // fill.
    const std::string text = GetLocalisedText(key);
    std::string filled;
    // The result goes into a separate string, which keeps the original text whole for the fallback
    // below.
    if (ZUDiru::Utils::TextFormat::TryFormat(text, formatting, filled)) return filled;
    // A text and its arguments out of step (often a translation): show the words rather than nothing.
    Debugger::Warning("Vorlen.GetLocalisedText: \"" + key + "\" does not take its " +
                          std::to_string(formatting.size()) + " argument(s); showing it unfilled",
                      SharedSystems::TEXT_MANAGER);
    return text;
}

// Sound.

void Vorlen::PlaySFX(const AudioClipReference* clipRef, uint64_t delay, bool force, bool looping, Action callback,
                     int32_t channel, float pitch) {
    // Without audio access nothing plays and the callback is dropped uncalled; PlayMusic does the
    // same.
    if (Umbrella::AudioAccess* audio = Audio("PlaySFX"))
        audio->PlaySFX(clipRef, delay, force, looping, std::move(callback), channel, pitch);
}

void Vorlen::PlayMusic(const AudioClipReference* clipRef, uint64_t delay, bool force, bool looping, Action callback,
                       int32_t channel, float pitch) {
    if (Umbrella::AudioAccess* audio = Audio("PlayMusic"))
        audio->PlayMusic(clipRef, delay, force, looping, std::move(callback), channel, pitch);
}

void Vorlen::PlayOneShotSFX(const AudioClipReference* clip, float volume, int32_t channel, float pitch) {
    if (Umbrella::AudioAccess* audio = Audio("PlayOneShotSFX")) audio->PlayOneShotSFX(clip, volume, channel, pitch);
}

void Vorlen::PlayRandomOneShotSFX(const std::vector<const AudioClipReference*>& clips, float volume,
                                  int32_t channel, float pitch) {
    // An empty list has no valid index, so it must be turned away before the draw.
    if (clips.empty()) {
        Debugger::Warning("Vorlen.PlayRandomOneShotSFX: no clips to choose from", SharedSystems::AUDIO);
        return;
    }
    // The index is used as it comes, so this relies on Range leaving out its upper end: three
    // clips give 0, 1 or 2.
    const int32_t index = engine::Random::Range(0, static_cast<int32_t>(clips.size()));
    PlayOneShotSFX(clips[static_cast<size_t>(index)], volume, channel, pitch);
}

void Vorlen::PlayRandomOneShotSFX(const std::vector<const AudioClipReference*>& clips, float volumeMin,
                                  float volumeMax, int32_t channel, float pitchMin, float pitchMax) {
    if (clips.empty()) {
        Debugger::Warning("Vorlen.PlayRandomOneShotSFX: no clips to choose from", SharedSystems::AUDIO);
        return;
    }
    // Three separate draws in the order clip, volume, pitch. Reordering them would change what a
    // seeded random produces.
    const int32_t index = engine::Random::Range(0, static_cast<int32_t>(clips.size()));
    const float volume = engine::Random::Range(volumeMin, volumeMax);
    const float pitch = engine::Random::Range(pitchMin, pitchMax);
    PlayOneShotSFX(clips[static_cast<size_t>(index)], volume, channel, pitch);
}

void Vorlen::StopSFX(int32_t channel) {
    // Only the channel number is passed on; nothing tells the audio access that a sound effect is
    // meant.
    if (Umbrella::AudioAccess* audio = Audio("StopSFX")) audio->Stop(channel);
}

engine::Handle<VLAudio::AudioChannel> Vorlen::GetChannel(int32_t channel) {
    Umbrella::AudioAccess* audio = Audio("GetChannel");
    // The empty handle stands for no audio access, so test it before use.
    return audio ? audio->GetChannel(channel) : engine::Handle<VLAudio::AudioChannel>();
}

void Vorlen::SetChannelVolume(int32_t channel, float volume) {
    if (Umbrella::AudioAccess* audio = Audio("SetChannelVolume")) audio->SetChannelVolume(channel, volume);
}

void Vorlen::SetChannelVolumeInTime(int32_t channel, float volume, float time) {
    if (Umbrella::AudioAccess* audio = Audio("SetChannelVolumeInTime"))
        audio->SetChannelVolumeInTime(channel, volume, time);
}

// Haptics.

void Vorlen::TriggerHaptics(HapticType type) {
    if (Umbrella::HapticsAccess* haptics = Haptics("TriggerHaptics")) haptics->Trigger(type);
}

void Vorlen::TriggerHapticsBurst(int32_t hapticBurstAmount, float timeBetweenHapticsBurst, HapticType type,
                                 bool useRealTime, Action onComplete) {
    Umbrella::HapticsAccess* haptics = Haptics("TriggerHapticsBurst");
    if (!haptics) {
        // Reported as complete at once, so a caller that chains on the burst is not left waiting.
        Call("TriggerHapticsBurst", onComplete);
        return;
    }
    haptics->TriggerBurst(hapticBurstAmount, timeBetweenHapticsBurst, type, useRealTime, std::move(onComplete));
}

// Plays, rating, information pop-up.

void Vorlen::RecordNewPlay() {
    Umbrella::CoreAccess* core = Core("RecordNewPlay");
    ZUDiru::Stats::UseStatsManager* stats = core ? core->GetUseStats() : nullptr;
    // A missing core was already logged by Core, so this error is kept for a core that has no
    // statistics.
    if (stats) stats->RecordANewPlay();
    else if (core) Missing("RecordNewPlay", "usage statistics");
}

// Tries the presenter hook first, then the rating service, and ends with a warning when there is
// neither.
void Vorlen::ShowRateUs() {
    RateUsPresenter presenter;
    {
        // Copied out for the same reason as the inventory counter: the presenter runs without the
        // lock held.
        std::lock_guard<std::mutex> lock(s_hookLock);
        presenter = RateUsSlot();
    }
    if (presenter) {
        // A presenter that throws is logged by Call and still counts as the one chosen; the rating
        // service is not tried after it.
        Call("ShowRateUs", presenter);
        return;
    }
    if (Umbrella::RatingAccess* rating = Umbrella::Rating()) {
        rating->TryShowRatingPopUp();
        return;
    }
    Debugger::Warning("Vorlen.ShowRateUs: no rating service; nothing shown", SharedSystems::CORE);
}

void Vorlen::ShowPopUpInfo(Action closedCallback, const std::string& overrideBodyText) {
    // The callback is moved away only where a core takes it, so the other branch still has it
    // whole and can call it at once.
    if (Umbrella::CoreAccess* core = Core("ShowPopUpInfo")) core->ShowPopUpInfo(std::move(closedCallback), overrideBodyText);
    else Call("ShowPopUpInfo", closedCallback);
}

// Save data.

int32_t Vorlen::GetInt(const std::string& bucketKey, int32_t defaultValue, const std::string& subKey) {
    // The caller's default doubles as the answer when there is no core. The other typed getters
    // follow the same pattern.
    Umbrella::CoreAccess* core = Core("GetInt");
    return core ? core->GetInt(bucketKey, defaultValue, subKey) : defaultValue;
}

float Vorlen::GetFloat(const std::string& bucketKey, float defaultValue, const std::string& subKey) {
    Umbrella::CoreAccess* core = Core("GetFloat");
    return core ? core->GetFloat(bucketKey, defaultValue, subKey) : defaultValue;
}

bool Vorlen::GetBool(const std::string& bucketKey, bool defaultValue, const std::string& subKey) {
    Umbrella::CoreAccess* core = Core("GetBool");
    return core ? core->GetBool(bucketKey, defaultValue, subKey) : defaultValue;
}

int64_t Vorlen::GetLong(const std::string& bucketKey, int64_t defaultValue, const std::string& subKey) {
    Umbrella::CoreAccess* core = Core("GetLong");
    return core ? core->GetLong(bucketKey, defaultValue, subKey) : defaultValue;
}

std::string Vorlen::GetString(const std::string& bucketKey, const std::string& defaultValue,
                              const std::string& subKey) {
    Umbrella::CoreAccess* core = Core("GetString");
    return core ? core->GetString(bucketKey, defaultValue, subKey) : defaultValue;
}

// Without a core the value is dropped after an error line, and the caller gets no sign of it. The
// other typed setters behave alike.
void Vorlen::SetInt(const std::string& bucketKey, int32_t value, const std::string& subKey) {
    if (Umbrella::CoreAccess* core = Core("SetInt")) core->SetInt(bucketKey, value, subKey);
}

void Vorlen::SetFloat(const std::string& bucketKey, float value, const std::string& subKey) {
    if (Umbrella::CoreAccess* core = Core("SetFloat")) core->SetFloat(bucketKey, value, subKey);
}

void Vorlen::SetBool(const std::string& bucketKey, bool value, const std::string& subKey) {
    if (Umbrella::CoreAccess* core = Core("SetBool")) core->SetBool(bucketKey, value, subKey);
}

void Vorlen::SetLong(const std::string& bucketKey, int64_t value, const std::string& subKey) {
    if (Umbrella::CoreAccess* core = Core("SetLong")) core->SetLong(bucketKey, value, subKey);
}

void Vorlen::SetString(const std::string& bucketKey, const std::string& value, const std::string& subKey) {
    if (Umbrella::CoreAccess* core = Core("SetString")) core->SetString(bucketKey, value, subKey);
}

int32_t Vorlen::IncrementAndSetInt(const std::string& bucketKey, int32_t defaultValue, const std::string& subKey,
                                   int32_t increment) {
    // Reads, adds and writes back in separate steps, so it is not atomic. A stored 4 with
    // increment 1 stores and returns 5. Without a core nothing is stored and each call returns
    // defaultValue + increment.
    const int32_t value = GetInt(bucketKey, defaultValue, subKey) + increment;
    SetInt(bucketKey, value, subKey);
    return value;
}

// None of the setters here calls this; a caller who wants the bucket data saved at a given moment
// asks for it.
void Vorlen::Save() {
    if (Umbrella::CoreAccess* core = Core("Save")) core->SaveBucketData();
}

// Delayed and repeated calls.

engine::Coroutine Vorlen::Invoke(Action action, float delay, bool ignoreTimeScale) {
    // The lambda takes the action over so that it lives through the wait, and Call keeps its
    // exceptions out of the coroutine.
    auto call = [action = std::move(action)] { Call("Invoke", action); };
    return RunOnHost("Invoke", ignoreTimeScale ? VLGameCore::CoroutineUtils::DelayRealtime(delay, std::move(call))
                                               : VLGameCore::CoroutineUtils::Delay(delay, std::move(call)));
}

engine::Coroutine Vorlen::InvokeRepeating(Action action, float delay, float repeatRate, int32_t repetitions,
                                          bool ignoreTimeScale) {
    return RunOnHost("InvokeRepeating",
                     InvokeRepeatingCoroutine(std::move(action), delay, repeatRate, repetitions, ignoreTimeScale));
}

// The parameters are taken by value on purpose: a coroutine keeps them in its own frame, whereas a
// reference to the caller's action could dangle after the first wait.
engine::Task Vorlen::InvokeRepeatingCoroutine(Action action, float delay, float repeatRate, int32_t repetitions,
                                              bool ignoreTimeScale) {
    // 0 or less repeats until stopped; counting it down would only run into the integer's end.
    const bool counted = repetitions > 0;
    co_await engine::WaitForSeconds(delay);
    while (true) {
        // An action that throws is logged by Call and does not end the repetition.
        Call("InvokeRepeating", action);
        if (counted) --repetitions;
        if (ignoreTimeScale) co_await engine::WaitForSecondsRealtime(repeatRate);
        else co_await engine::WaitForSeconds(repeatRate);
        // Tested after the wait, so the routine ends one repeatRate later than its last call. With
        // delay 1, repeatRate 2 and 3 repetitions, the calls come at about 1, 3 and 5 seconds and
        // the routine ends at about 7.
        if (counted && repetitions == 0) co_return;
    }
}

// Stage progress.

void Vorlen::StartStage(int32_t) {
    if (auto* progress = Progress("StartStage")) progress->StartStage(-1, -1, "");
}

void Vorlen::FailStage(int32_t score, int32_t stageNumber) {
    if (auto* progress = Progress("FailStage")) progress->FailStage(score, stageNumber, "");
}

bool Vorlen::CompleteStage(int32_t levelSize, int32_t score, int32_t stageNumber) {
    auto* progress = Progress("CompleteStage");
    // False means either that the progress manager said so or that there is none; only the second
    // case logs an error here.
    return progress && progress->CompleteStage(levelSize, score, stageNumber, "");
}

int32_t Vorlen::CurrentLevel() {
    auto* progress = Progress("CurrentLevel");
    // 0 is the answer when there is no progress access, after an error line; CurrentStage does the
    // same.
    return progress ? progress->GetCurrentLevel() : 0;
}

int32_t Vorlen::CurrentStage() {
    auto* progress = Progress("CurrentStage");
    return progress ? progress->GetCurrentStage() : 0;
}
