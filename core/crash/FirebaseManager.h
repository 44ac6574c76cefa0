#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/Event.h"

namespace ZUDiru::Firebase {

class FirebaseRevenueImpression;

// Glue to the crash-reporting and analytics suite. Brings the suite up once,
// keeps the crash reporter's custom keys current (ad state, background state,
// ids, level, stage, ad waterfall, time since start-up), hands it every log
// line of the logger and the errors reported to it, and logs paid ad
// impressions as the suite's "ad_impression" events. Main thread, except
// LogMessage and LogException.
class FirebaseManager {
public:
    static constexpr const char* CURRENT_AD_TYPE = "current_ad_type";
    static constexpr const char* APP_IN_BACKGROUND = "app_in_background";
    static constexpr const char* DEVICE_ID = "device_id";
    static constexpr const char* APP_SESSION_ID = "app_session_id";
    static constexpr const char* GAME_SESSION_ID = "game_session_id";
    static constexpr const char* LEVEL = "level";
    static constexpr const char* STAGE = "stage";
    static constexpr const char* WATERFALL_STATUS = "waterfall_status";
    static constexpr const char* TIME_SINCE_STARTUP = "time_since_start_up";

    // Subscribes to the ad and level events and starts the suite's check; the
    // crash reporter runs from a later dispatcher pass on.
    FirebaseManager();
    ~FirebaseManager();
    FirebaseManager(const FirebaseManager&) = delete;
    FirebaseManager& operator=(const FirebaseManager&) = delete;

    // To the crash reporter's log once it runs; dropped before. Any thread.
    static void LogMessage(std::string_view message);
    static void LogException(const std::exception& exception);
    static void LogException(std::string_view type, std::string_view message);
    // Whether the crash reporter runs (once per process).
    static bool IsInitialised();

    void DoOnApplicationPause(bool isPaused);
    // Nothing in the program calls it.
    void SetAdStatus(const std::string& adType);

    const std::string& CurrentAdType() const { return m_currentAdType; }

    // Back to a process that never started the crash reporter.
    static void ResetForTests();

private:
    void InitialiseFirebase();
    void InitialiseCrashlytics();
    void SetUserIdWhenPlayerExists();
    void UpdateCustomKeys();
    void OnInterstitialStarted();
    void OnRewardedVideoStarted();
    void OnInterstitialFinished(const std::string& adUnit);
    void OnRewardedVideoRewarded();
    void OnLevelCompleted();

    std::string m_currentAdType = "None";
    bool m_isApplicationPaused = false;
    float m_timeSinceStartUpdateInterval = 1.0f;
    bool m_initialisationStarted = false;
    std::unique_ptr<FirebaseRevenueImpression> m_firebaseRevenueImpression;
    // Lets work queued on the dispatcher or the task host see that this manager is gone.
    std::shared_ptr<FirebaseManager*> m_alive;
    engine::EventToken m_interstitialStartedToken = 0;
    engine::EventToken m_rewardedStartedToken = 0;
    engine::EventToken m_interstitialFinishedToken = 0;
    engine::EventToken m_rewardedRewardedToken = 0;
    engine::EventToken m_levelCompletedToken = 0;
    engine::EventToken m_playerUpdatedToken = 0;
};

}  // namespace ZUDiru::Firebase
