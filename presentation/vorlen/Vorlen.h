#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/json/OrderedMap.h"
#include "core/utils/TextFormat.h"
#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/haptics/HapticsManager.h"

namespace VLAudio {
class AudioChannel;
struct AudioClipReference;
}  // namespace VLAudio

namespace VLGameSettings {
class GameSettings;
}

// The game's door to the SDK: static calls routed through Umbrella's access
// objects, plus a few decisions of its own (a rewarded video as a success or
// failure callback with the player-facing pop-ups, fixed answers for
// subscriptions and purchases, delayed and repeated calls on the routine
// host). Stateless; nothing is created or owned.
//
// The game runs after the start-up has published every access object. A call
// that finds its access object missing all the same logs an error and gives
// its neutral answer (false, 0, "", the default, no callback but the failure one).
class Vorlen {
public:
    using Action = std::function<void()>;
    using AudioClipReference = VLAudio::AudioClipReference;
    using HapticType = VLHaptics::Haptics::HapticsManager::HapticType;
    using FormatArg = ZUDiru::Utils::FormatArg;

    static constexpr const char* NO_AD_TO_SHOW_KEY = "PopupNoConnection.NoAdToShow";
    static constexpr const char* NO_ADS_ITEM_ID = "no_ads";

    Vorlen() = delete;

    // Hooks set by higher layers. The inventory counter answers how many of
    // an item (by client id) the player owns; the rate-us presenter offers the
    // rating pop-up. Unset: no item is owned, no rating pop-up shows.
    using InventoryCounter = std::function<int64_t(const std::string& itemClientId)>;
    static void SetInventoryCounter(InventoryCounter counter);
    using RateUsPresenter = std::function<void()>;
    static void SetRateUsPresenter(RateUsPresenter presenter);
    static void ResetForTests();

    // --- Ads ---
    // Offline: the information pop-up, and fail once it has closed; no ad is asked for.
    // Otherwise the video's result: Failed -> the "no ad" pop-up and fail at once;
    // FailedNoInternet -> the information pop-up and fail at once; Skipped -> fail;
    // Finished -> success. A finished video without a success callback logs an
    // error and calls nothing (the player did watch it: it is not a failure).
    static void ShowRewardAd(const std::string& location, Action success, Action fail = nullptr);
    static void ShowInterstitialAd(const std::string& location, Action finished = nullptr);
    static void EnableBannerAds(bool enabled);
    static void IncreaseRewardAdOfferedCount();
    static bool HasPurchasedNoAds();
    static bool GetSubscribed() { return false; }
    static bool ShowIAPS() { return true; }

    // --- Settings and connection ---
    static std::shared_ptr<const VLGameSettings::GameSettings> GetGameSettings();
    // False, with the force-connection pop-up shown, when play needs a connection now.
    static bool CheckCanPlay(Action closeCallback = nullptr);
    static bool IsInAirplaneMode();

    // --- Text ---
    static std::string GetLocalisedText(const std::string& key);
    // The localised text as a composite format ("{0}", "{1:N0}") filled with the
    // arguments. A text whose placeholders the arguments do not fill logs a
    // warning and comes back as it stands, unfilled.
    static std::string GetLocalisedText(const std::string& key, std::span<const FormatArg> formatting);
    template <class... Args>
        requires(sizeof...(Args) > 0 && (std::constructible_from<FormatArg, const Args&> && ...))
    static std::string GetLocalisedText(const std::string& key, const Args&... formatting) {
        const FormatArg list[] = {FormatArg(formatting)...};
        return GetLocalisedText(key, std::span<const FormatArg>(list));
    }

    // --- Sound ---
    static void PlaySFX(const AudioClipReference* clipRef, uint64_t delay = 0, bool force = false,
                        bool looping = false, Action callback = nullptr,
                        int32_t channel = VLAudio::AudioManager::CHANNEL_SFX, float pitch = 1.0f);
    static void PlayMusic(const AudioClipReference* clipRef, uint64_t delay = 0, bool force = false,
                          bool looping = false, Action callback = nullptr,
                          int32_t channel = VLAudio::AudioManager::CHANNEL_MUSIC, float pitch = 1.0f);
    static void PlayOneShotSFX(const AudioClipReference* clip, float volume = 1.0f,
                               int32_t channel = VLAudio::AudioManager::CHANNEL_SFX, float pitch = 1.0f);
    // One clip, chosen uniformly; an empty list plays nothing (with a warning).
    static void PlayRandomOneShotSFX(const std::vector<const AudioClipReference*>& clips, float volume = 1.0f,
                                     int32_t channel = VLAudio::AudioManager::CHANNEL_SFX, float pitch = 1.0f);
    // Draws the clip, then the volume, then the pitch (both ranges with their ends).
    static void PlayRandomOneShotSFX(const std::vector<const AudioClipReference*>& clips, float volumeMin,
                                     float volumeMax, int32_t channel, float pitchMin, float pitchMax);
    static void StopSFX(int32_t channel);
    static engine::Handle<VLAudio::AudioChannel> GetChannel(int32_t channel);
    static void SetChannelVolume(int32_t channel, float volume);
    static void SetChannelVolumeInTime(int32_t channel, float volume, float time);

    // --- Haptics ---
    static void TriggerHaptics(HapticType type);
    static void TriggerHapticsBurst(int32_t hapticBurstAmount, float timeBetweenHapticsBurst, HapticType type,
                                    bool useRealTime = false, Action onComplete = nullptr);

    // --- Plays, rating, information pop-up ---
    static void RecordNewPlay();
    static void ShowRateUs();
    static void ShowPopUpInfo(Action closedCallback = nullptr, const std::string& overrideBodyText = "");

    // --- Save data ---
    static int32_t GetInt(const std::string& bucketKey, int32_t defaultValue = 0, const std::string& subKey = "");
    static float GetFloat(const std::string& bucketKey, float defaultValue = 0.0f, const std::string& subKey = "");
    static bool GetBool(const std::string& bucketKey, bool defaultValue = false, const std::string& subKey = "");
    static int64_t GetLong(const std::string& bucketKey, int64_t defaultValue = 0, const std::string& subKey = "");
    static std::string GetString(const std::string& bucketKey, const std::string& defaultValue = "",
                                 const std::string& subKey = "");
    static void SetInt(const std::string& bucketKey, int32_t value, const std::string& subKey = "");
    static void SetFloat(const std::string& bucketKey, float value, const std::string& subKey = "");
    static void SetBool(const std::string& bucketKey, bool value, const std::string& subKey = "");
    static void SetLong(const std::string& bucketKey, int64_t value, const std::string& subKey = "");
    static void SetString(const std::string& bucketKey, const std::string& value, const std::string& subKey = "");
    // GetInt + increment, stored and returned.
    static int32_t IncrementAndSetInt(const std::string& bucketKey, int32_t defaultValue, const std::string& subKey,
                                      int32_t increment);
    template <typename T>
    static std::vector<T> GetList(const std::string& bucketKey, const std::string& subKey = "") {
        ZUDiru::Umbrella::CoreAccess* core = Core("GetList");
        return core ? core->GetList<T>(bucketKey, subKey) : std::vector<T>{};
    }
    template <typename T>
    static void SetList(const std::string& bucketKey, const std::vector<T>& value, const std::string& subKey = "") {
        if (ZUDiru::Umbrella::CoreAccess* core = Core("SetList")) core->SetList<T>(bucketKey, value, subKey);
    }
    template <typename K, typename V>
    static ZUDiru::Utils::OrderedMap<K, V> GetDictionary(const std::string& bucketKey, const std::string& subKey = "") {
        ZUDiru::Umbrella::CoreAccess* core = Core("GetDictionary");
        return core ? core->GetDictionary<K, V>(bucketKey, subKey) : ZUDiru::Utils::OrderedMap<K, V>{};
    }
    template <typename K, typename V>
    static void SetDictionary(const std::string& bucketKey, const ZUDiru::Utils::OrderedMap<K, V>& value,
                              const std::string& subKey = "") {
        if (ZUDiru::Umbrella::CoreAccess* core = Core("SetDictionary"))
            core->SetDictionary<K, V>(bucketKey, value, subKey);
    }
    // Writes every changed bucket now.
    static void Save();

    // --- Delayed and repeated calls, on the persistent routine host ---
    // After delay seconds: real time with ignoreTimeScale, scaled time otherwise.
    static engine::Coroutine Invoke(Action action, float delay, bool ignoreTimeScale = false);
    // First call after delay seconds of scaled time, then every repeatRate
    // seconds (real time with ignoreTimeScale); a positive count calls the
    // action that many times, 0 or less until the routine is stopped.
    static engine::Coroutine InvokeRepeating(Action action, float delay, float repeatRate, int32_t repetitions,
                                             bool ignoreTimeScale = false);
    static engine::Task InvokeRepeatingCoroutine(Action action, float delay, float repeatRate, int32_t repetitions,
                                                 bool ignoreTimeScale);

    // --- Stage progress ---
    // A stage at the tracker's current level and stage; the number is not used.
    static void StartStage(int32_t stageNumber);
    static void FailStage(int32_t score, int32_t stageNumber);
    static bool CompleteStage(int32_t levelSize, int32_t score, int32_t stageNumber);
    static int32_t CurrentLevel();
    static int32_t CurrentStage();

private:
    // The core access, or an error line naming the operation.
    static ZUDiru::Umbrella::CoreAccess* Core(const char* operation);
};
