/*
 * Starts crash reporting and keeps its log and custom keys in step with ads, levels and pauses.
 * The constructor subscribes to the events and starts a dependency check, whose answer is moved to
 * the main thread, where InitialiseCrashlytics finishes the set-up. Until that sets the
 * process-wide s_isInitialised, messages, exceptions and key updates are dropped rather than
 * queued. Ad type and pause state are still remembered in members, so the first key update carries
 * them. Deferred work holds m_alive weakly and stops when the manager is gone.
 */
#include "core/crash/FirebaseManager.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <typeinfo>
#include <utility>

#include "core/ads/AdsProviderBase.h"
#include "core/ads/CoreAdImpressionData.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/crash/FirebaseRevenueImpression.h"
#include "core/debug/Debugger.h"
#include "core/events/CoreEvents.h"
#include "core/events/GameCoreEvents.h"
#include "core/facade/AdsAccess.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/GameCoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/json/JsonSerializer.h"
#include "core/save/VendorID.h"
#include "core/utils/ActionsDispatcher.h"
#include "core/utils/CoroutineHelper.h"
#include "core/utils/TextFormat.h"
#include "core/utils/TypeName.h"
#include "engine/tasks/Task.h"
#include "engine/time/Time.h"
#include "platform/crash/CrashReporter.h"
#include "platform/crash/CrashSuite.h"

namespace ZUDiru::Firebase {

using Debugging::Debugger;
using platform::crash::CrashReporter;

namespace {

// Shared by the static logging functions, which need no manager. It is atomic so that it can be
// read on a thread other than the one that sets it.
std::atomic<bool> s_isInitialised{false};

// The logger's line sink, taken once the crash reporter runs.
std::mutex s_sinkMutex;
// Holds a value exactly while the sink is subscribed, and is guarded by s_sinkMutex.
std::optional<uint64_t> s_lineSinkToken;

// A second call leaves the existing subscription alone. Two of them would write each logger line
// to the crash log twice.
void TakeLoggerLines() {
    std::lock_guard<std::mutex> lock(s_sinkMutex);
    if (s_lineSinkToken) return;
    s_lineSinkToken = Debugger::SubscribeLineSent([](const std::string& line) { FirebaseManager::LogMessage(line); });
}

void ReleaseLoggerLines() {
    std::lock_guard<std::mutex> lock(s_sinkMutex);
    if (s_lineSinkToken) Debugger::UnsubscribeLineSent(*s_lineSinkToken);
    s_lineSinkToken.reset();
}

std::string FloatText(float value) { return Utils::TextFormat::ToString(Utils::FormatArg(value)); }

// Gives a crash report the program's age, exact to within one interval of the task below while the
// program runs.
void WriteTimeSinceStartUp() {
    if (!s_isInitialised) return;
    CrashReporter::SetCustomKey(FirebaseManager::TIME_SINCE_STARTUP,
                                FloatText(static_cast<float>(engine::Time::realtimeSinceStartup())));
}

// Runs for as long as the manager lives (the process, in the program).
engine::Task TimeSinceStartUpdate(std::weak_ptr<FirebaseManager*> alive, float interval) {
    while (true) {
        // The owner is looked up afresh on each pass, so the task ends at the first wake-up after
        // the manager's destruction. The reference is dropped before the wait and not held across
        // it.
        std::shared_ptr<FirebaseManager*> owner = alive.lock();
        if (!owner || !*owner) co_return;
        owner.reset();
        WriteTimeSinceStartUp();
        // Waits in real time, so a slowed or stopped game clock does not hold up the key.
        co_await engine::WaitForSecondsRealtime(interval);
    }
}

}  // namespace

FirebaseManager::FirebaseManager() : m_alive(std::make_shared<FirebaseManager*>(this)) {
    // The target frame rate stays the program's choice: the window loop paces itself.
    using VLAds::Ads::AdsProviderBase;
    using VLAds::Ads::CoreAdImpressionData;
    // The handlers capture plain this, so each token must be kept and released in the destructor.
    m_interstitialStartedToken =
        AdsProviderBase::OnInterstitialAdStartedEvent.Subscribe([this](const CoreAdImpressionData&) {
            OnInterstitialStarted();
        });
    m_rewardedStartedToken = AdsProviderBase::OnRewardedVideoAdStartedEvent.Subscribe(
        [this](const CoreAdImpressionData&) { OnRewardedVideoStarted(); });
    m_interstitialFinishedToken = AdsProviderBase::OnInterstitialAdFinishedEvent.Subscribe(
        [this](const std::string& adUnit) { OnInterstitialFinished(adUnit); });
    m_rewardedRewardedToken =
        AdsProviderBase::OnRewardedVideoAdRewardedEvent.Subscribe([this] { OnRewardedVideoRewarded(); });
    m_levelCompletedToken = VLGameCore::Events::GameCoreEvents::LevelCompleted.Subscribe([this] { OnLevelCompleted(); });
    // Created before the set-up starts, because InitialiseCrashlytics uses it without a null
    // check.
    m_firebaseRevenueImpression = std::make_unique<FirebaseRevenueImpression>();
    InitialiseFirebase();
}

// Clears the back pointer first, so the dependency check's answer and the timer task find no
// manager. The player subscription exists only while its token is not 0.
FirebaseManager::~FirebaseManager() {
    *m_alive = nullptr;
    using VLAds::Ads::AdsProviderBase;
    AdsProviderBase::OnInterstitialAdStartedEvent.Unsubscribe(m_interstitialStartedToken);
    AdsProviderBase::OnRewardedVideoAdStartedEvent.Unsubscribe(m_rewardedStartedToken);
    AdsProviderBase::OnInterstitialAdFinishedEvent.Unsubscribe(m_interstitialFinishedToken);
    AdsProviderBase::OnRewardedVideoAdRewardedEvent.Unsubscribe(m_rewardedRewardedToken);
    VLGameCore::Events::GameCoreEvents::LevelCompleted.Unsubscribe(m_levelCompletedToken);
    if (m_playerUpdatedToken) Events::CoreEvents::PlayerUpdated.Unsubscribe(m_playerUpdatedToken);
}

void FirebaseManager::InitialiseFirebase() {
    // Set once and not cleared on failure, so a failed dependency check is not repeated by this
    // manager.
    if (m_initialisationStarted) return;
    m_initialisationStarted = true;
    // The check may answer on another thread; the set-up needs the main thread.
    Utils::ActionsDispatcher::Initialize();
    std::weak_ptr<FirebaseManager*> weak = m_alive;
    // Holds only the weak reference, as the answer may come after the manager is gone. On any
    // status but Available the error is logged and reporting stays off. Without a dispatcher the
    // set-up does not run either, rather than run on the wrong thread.
    platform::crash::CrashSuite::CheckAndFixDependencies([weak](platform::crash::DependencyStatus status) {
        if (status != platform::crash::DependencyStatus::Available) {
            Debugger::Error(std::string("Could not resolve all Firebase dependencies: ") +
                            platform::crash::CrashSuite::StatusName(status));
            return;
        }
        Utils::ActionsDispatcher* dispatcher = Utils::ActionsDispatcher::Instance();
        if (!dispatcher) return;
        dispatcher->RunOnMainThread([weak] {
            std::shared_ptr<FirebaseManager*> alive = weak.lock();
            if (alive && *alive) (*alive)->InitialiseCrashlytics();
        });
    });
}

void FirebaseManager::InitialiseCrashlytics() {
    if (s_isInitialised) return;
    CrashReporter::SetCollectionEnabled(true);
    SetUserIdWhenPlayerExists();
    // The flag must be set before the next two calls: LogMessage would drop the logger's lines and
    // UpdateCustomKeys would return at once.
    s_isInitialised = true;
    TakeLoggerLines();
    UpdateCustomKeys();
    // The task holds only a weak view, so it ends with this manager.
    if (Utils::CoroutineHelper* host = Utils::CoroutineHelper::Instance())
        host->Run(TimeSinceStartUpdate(m_alive, m_timeSinceStartUpdateInterval));
    m_firebaseRevenueImpression->InitFirebaseRevenueImpression();
}

// Sets the id now if there is a player, and otherwise waits for one through PlayerUpdated.
void FirebaseManager::SetUserIdWhenPlayerExists() {
    Umbrella::CoreAccess* core = Umbrella::Core();
    if (core && core->HasPlayer()) {
        CrashReporter::SetUserId(core->GetPlayerID());
        return;
    }
    // A token other than 0 means a subscription is already waiting, and a second one would
    // overwrite the token needed to release the first.
    if (m_playerUpdatedToken) return;
    // Updates that still have no player are passed over. The first one with a player sets the id
    // and ends the subscription, and the token goes back to 0 so that the destructor does not
    // release it again.
    m_playerUpdatedToken = Events::CoreEvents::PlayerUpdated.Subscribe([this] {
        Umbrella::CoreAccess* current = Umbrella::Core();
        if (!current || !current->HasPlayer()) return;
        CrashReporter::SetUserId(current->GetPlayerID());
        Events::CoreEvents::PlayerUpdated.Unsubscribe(m_playerUpdatedToken);
        m_playerUpdatedToken = 0;
    });
}

// Writes the whole set of keys each time, whichever value changed, so a report shows ad, session
// and level from the same moment. Callers update their member first and then call this.
void FirebaseManager::UpdateCustomKeys() {
    if (!s_isInitialised) return;
    WriteTimeSinceStartUp();
    CrashReporter::SetCustomKey(CURRENT_AD_TYPE, m_currentAdType);
    CrashReporter::SetCustomKey(APP_IN_BACKGROUND, m_isApplicationPaused ? "True" : "False");
    CrashReporter::SetCustomKey(DEVICE_ID, Utils::VendorID::get());
    CrashReporter::SetCustomKey(APP_SESSION_ID, VLAnalytics::Analytics::AnalyticsManager::GetEngineSessionID());
    CrashReporter::SetCustomKey(GAME_SESSION_ID, VLAnalytics::Analytics::AnalyticsManager::GetGameSessionID());
    // Without the progress tracker there is no level to tell.
    Umbrella::GameCoreAccess* gameCore = Umbrella::GameCore();
    if (Umbrella::GameCoreAccess::ProgressManagerAccess* progress = gameCore ? gameCore->ProgressManager() : nullptr) {
        CrashReporter::SetCustomKey(LEVEL, std::to_string(progress->GetCurrentLevel()));
        CrashReporter::SetCustomKey(STAGE, std::to_string(progress->GetCurrentStage()));
    }
    if (Umbrella::AdsAccess* ads = Umbrella::Ads()) {
        // With no status, or one that encodes to nothing, the key is not written and keeps its
        // previous value.
        if (std::optional<Utils::JsonTable> status = ads->GetProvidersWaterfallStatus()) {
            std::optional<std::string> text = Utils::JsonSerializer::JsonEncode(Utils::JsonValue(std::move(*status)));
            if (text && !text->empty()) CrashReporter::SetCustomKey(WATERFALL_STATUS, *text);
        }
    }
}

void FirebaseManager::LogMessage(std::string_view message) {
    if (!s_isInitialised) return;
    CrashReporter::Log(message);
}

// typeid on a reference to a polymorphic type gives the dynamic type, so a std::runtime_error
// passed in here is recorded under its own name and not as std::exception.
void FirebaseManager::LogException(const std::exception& exception) {
    LogException(Utils::DemangledTypeName(typeid(exception)), exception.what());
}

void FirebaseManager::LogException(std::string_view type, std::string_view message) {
    if (!s_isInitialised) return;
    CrashReporter::RecordError(type, message);
}

bool FirebaseManager::IsInitialised() { return s_isInitialised; }

// The state is stored even before the set-up is done, when UpdateCustomKeys does nothing, so the
// first full write has it right.
void FirebaseManager::DoOnApplicationPause(bool isPaused) {
    m_isApplicationPaused = isPaused;
    UpdateCustomKeys();
}

void FirebaseManager::SetAdStatus(const std::string& adType) {
    m_currentAdType = adType;
    UpdateCustomKeys();
}

// The type is set before the keys are written, so a crash during the ad is reported with
// "Interstitial". The finish handler puts it back to "None".
void FirebaseManager::OnInterstitialStarted() {
    m_currentAdType = "Interstitial";
    UpdateCustomKeys();
    LogMessage("Interstitial Ad started.");
}

void FirebaseManager::OnRewardedVideoStarted() {
    m_currentAdType = "Reward";
    UpdateCustomKeys();
    LogMessage("Rewarded video ad started.");
}

void FirebaseManager::OnInterstitialFinished(const std::string& adUnit) {
    m_currentAdType = "None";
    UpdateCustomKeys();
    LogMessage("Interstitial ad finished for Ad unit " + adUnit);
}

// The reward event is what returns the ad type to "None" for rewarded videos.
void FirebaseManager::OnRewardedVideoRewarded() {
    m_currentAdType = "None";
    UpdateCustomKeys();
    LogMessage("Rewarded video ad finished");
}

// The tracker has already moved on to the next level when this is raised.
void FirebaseManager::OnLevelCompleted() {
    Umbrella::GameCoreAccess* gameCore = Umbrella::GameCore();
    Umbrella::GameCoreAccess::ProgressManagerAccess* progress = gameCore ? gameCore->ProgressManager() : nullptr;
    // The completed level is one below the tracker's: with the tracker at 8, the line says level
    // 7. The keys written afterwards show the new level, 8.
    const int32_t level = progress ? progress->GetCurrentLevel() : 0;
    LogMessage("User completed level " + std::to_string(level - 1));
    UpdateCustomKeys();
}

// Releases the logger's lines as well as the flag, so that a later set-up can subscribe again.
void FirebaseManager::ResetForTests() {
    ReleaseLoggerLines();
    s_isInitialised = false;
}

}  // namespace ZUDiru::Firebase
