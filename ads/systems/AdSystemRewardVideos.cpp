/*
 * Plays rewarded videos and turns the provider's events into one VideoResult for the caller.
 * ShowRewardAd stores the callback, puts up the optional blocker pop-up, picks a provider and asks
 * it to show; the started, skipped, rewarded and failed events then carry the request on.
 * CallRewardCallback is where a stored request ends: it clears the pending state and runs the
 * callback. While a blocker is up, a failed attempt may leave the request open for the blocker to
 * retry or kill, and without one Tick fails a show that does not start in time. Initialise must
 * come first, or requests are refused.
 */
#include "ads/systems/AdSystemRewardVideos.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "ads/systems/AdSystemSupport.h"
#include "ads/waterfall/AdsProviderWaterfall.h"
#include "core/ads/AdEvents.h"
#include "core/ads/AdsInterface.h"
#include "core/ads/AdsProviderBase.h"
#include "core/ads/CoreAdImpressionData.h"
#include "core/ads/CoreMediatorImpressionData.h"
#include "core/analytics/schemas/AdAnalyticsEvents.h"
#include "core/attribution/FirebaseAdsTracker.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/Umbrella.h"
#include "core/settings/GameSettings.h"
#include "core/settings/ads/Ads.h"
#include "core/settings/ads/AdsRewardAdBlockerSettings.h"
#include "core/settings/ads/AdsRewardAds.h"
#include "core/settings/mediation/AdsPlacementProviderWaterfall.h"
#include "engine/scene/GameObject.h"

namespace VLAds::Ads {

using Support::Log;

namespace {
// Longest step one frame may add to the show clock, in seconds, so a stall is not mistaken for a
// silent provider.
constexpr double kMaxFrameStep = 0.25;
}

AdSystemRewardVideos::AdSystemRewardVideos() : AdSystemBase("Reward Videos") {}

AdSystemRewardVideos::~AdSystemRewardVideos() {
    Unsubscribe();
    // Expires the weak pointer held by the shown report, which a provider may still hold and call
    // after this system is gone.
    m_life.reset();
    // The blocker holds this system as its delegate: it goes with it.
    RemoveRewardAdBlocker();
}

void AdSystemRewardVideos::Initialise(const ProviderList& providers,
                                      engine::Handle<Interface::AdsInterface> adsInterface) {
    m_delegate = std::move(adsInterface);
    InitialiseProviders(providers);
    Subscribe();
    // Set last, so ShowRewardAd refuses requests until the providers are in the waterfall and the
    // handlers that answer them are in place.
    m_initialised = true;
}

void AdSystemRewardVideos::Subscribe() {
    // Makes a repeated Initialise replace the handlers rather than add a second set, which would
    // report each event twice.
    Unsubscribe();
    auto add = [this](auto& event, auto handler) {
        engine::EventToken token = event.Subscribe(std::move(handler));
        m_unsubscribers.push_back([&event, token] { event.Unsubscribe(token); });
    };
    add(AdsProviderBase::OnRewardedVideoAdLoadedEvent, [this] { OnLoaded(); });
    add(AdsProviderBase::OnRewardedVideoAdStartedEvent, [this](const CoreAdImpressionData&) { OnStarted(); });
    add(AdsProviderBase::OnRewardedVideoAdShowFailedEvent,
        [this](int code, const std::string& error) { OnShowFailed(code, error); });
    add(AdsProviderBase::OnRewardedVideoAdClickedEvent, [this](const std::string&) { OnClicked(); });
    add(AdsProviderBase::OnRewardedVideoAdRewardedEvent, [this] { OnRewarded(); });
    add(AdsProviderBase::OnRewardedVideoAdSkippedEvent, [this] { OnSkipped(); });
}

void AdSystemRewardVideos::Unsubscribe() {
    for (auto& unsubscribe : m_unsubscribers) unsubscribe();
    m_unsubscribers.clear();
}

void AdSystemRewardVideos::InitialiseProviders(const ProviderList& adsProvider) {
    // Created once and kept, so a later call extends the same waterfall.
    if (!m_providersWaterfall) m_providersWaterfall = std::make_shared<AdsProviderRewardedWaterfall>();
    for (const auto& provider : adsProvider) m_providersWaterfall->AddProviderToTheWaterfall(provider);
    DealProviderAd();
}

std::optional<std::vector<std::string>> AdSystemRewardVideos::GetWaterfallFromAdsPlacementProvider(
    const VLGameSettings::AdsPlacementProviderWaterfall& adsPlacementProvider) {
    return Support::NamesOf(adsPlacementProvider.Reward());
}

void AdSystemRewardVideos::DealProviderAd() {
    if (!m_providersWaterfall) return;
    for (const auto& provider : m_providersWaterfall->GetListOfProviders()) provider->DealRewards();
}

std::unique_ptr<VLAnalytics::Analytics::AdSchema> AdSystemRewardVideos::GetNewAdSchema() {
    return std::make_unique<VLAnalytics::Analytics::AdRewardSchema>(GetMediatorName(), m_currentAdLocation);
}

// Leaves the schema without an ID when no provider has been picked or the provider has no
// impression data.
void AdSystemRewardVideos::SetAdUniqueIDToSchema(VLAnalytics::Analytics::AdSchema& adSchema) {
    if (!m_currentProviderInUse) return;
    if (AdsProviderBase::Impression data = m_currentProviderInUse->GetCoreRewardImpressionData())
        adSchema.SetAdUniqueID(data->AdUnitIdentifier);
}

void AdSystemRewardVideos::SetRejectionCause(const std::string& rejectionCauseSystem,
                                             const std::string& rejectionCauseMediator) {
    AdEvents::SendAdDisplayFailedRejectionCauseEvent(AD_UNIT_TYPE_REWARD, rejectionCauseSystem);
    if (ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics()) {
        VLAnalytics::Analytics::AdNoFillSchema schema(AD_UNIT_TYPE_REWARD, rejectionCauseSystem,
                                                      rejectionCauseMediator);
        analytics->AddEvent(schema);
    }
}

void AdSystemRewardVideos::ShowRewardAd(const std::string& location, std::function<void(VideoResult)> onFinish) {
    if (!m_initialised) {
        Log("ShowRewardAd() reward system is not initialised yet");
        // Answered directly, without touching the stored request state. An empty callback is
        // allowed.
        if (onFinish) Support::RunCallback("ShowRewardAd", [&] { onFinish(VideoResult::Failed); });
        return;
    }
    // One request at a time: the one still waiting is answered before it is replaced.
    if (m_adCallback || m_showAccepted) {
        Log("ShowRewardAd() a new request replaces the waiting one, which fails");
        RemoveRewardAdBlocker();
        CallRewardCallback(VideoResult::Failed);
    }
    // Stored before anything is shown, since a provider may report back while it is still being
    // asked to show.
    m_adCallback = std::move(onFinish);
    ShowRewardAdBlocker();
    m_currentProviderInUse = m_providersWaterfall ? m_providersWaterfall->GetWinningProviderToUse() : nullptr;
    m_currentAdLocation = location;
    // True only means that the provider was asked to show; the result arrives later through its
    // events or the time-out in Tick.
    if (TryShowProviderAd()) return;
    Log("ShowRewardAd() no fill");
    SetRejectionCause("", "NO_FILL");
    // Without a blocker to retry, nothing else would answer this request;
    // with one, the opening attempt is answered so that it may retry.
    if (!m_rewardAdBlocker) CallRewardCallback(VideoResult::Failed);
    else AnswerBlockerNoFill();
}

// Reports an attempt that could not be made as a failed one. The request ends only if the blocker
// is then finished or gone; otherwise the callback stays stored for the blocker's next retry.
void AdSystemRewardVideos::AnswerBlockerNoFill() {
    if (!m_rewardAdBlocker) return;
    m_rewardAdBlocker->AdShowFailed();
    // The handle is tested again because the blocker can call KillRewardAdBlocker on its delegate,
    // which empties it.
    if (m_rewardAdBlocker && !m_rewardAdBlocker->IsFinished()) return;
    Log("Rewarded Ad - no fill, rewardAdBlocker finished so removing.");
    RemoveRewardAdBlocker();
    CallRewardCallback(VideoResult::Failed);
    AdEvents::SendAdFailedShowEvent();
}

bool AdSystemRewardVideos::TryShowProviderAd() {
    // A local copy keeps the provider alive through the call, even if an event raised inside it
    // leads to another request that replaces m_currentProviderInUse.
    std::shared_ptr<AdsProviderBase> provider = m_currentProviderInUse;
    if (!provider || !provider->IsRewardedVideoAvailable(m_currentAdLocation.value_or(""))) return false;
    // The state is set before the provider is called: OnStarted, OnSkipped and OnRewarded ignore
    // events while m_showAccepted is false, so one raised during the call would be lost.
    m_showAccepted = true;
    m_adOnScreen = false;
    m_sinceShowAccepted = 0.0;
    SetAdShowing(true);
    provider->ShowRewardedVideo(m_currentAdLocation.value_or(""),
                                [this, life = std::weak_ptr<int>(m_life)] {
                                    if (!life.expired()) SendPelionAdEvent(AdInteraction::SHOWN, 0);
                                });
    return true;
}

// Leaves without a blocker when any level of the settings is missing, the feature is off or there
// is no prefab. ShowRewardAd then sees the empty handle and fails an unfilled request at once.
void AdSystemRewardVideos::ShowRewardAdBlocker() {
    std::shared_ptr<const VLGameSettings::Ads> ads = Support::AdsSettings();
    if (!ads || !ads->RewardAds() || !ads->RewardAds()->BlockerSettings() ||
        !ads->RewardAds()->BlockerSettings()->Enabled())
        return;
    engine::Handle<engine::GameObject> prefab = m_delegate ? m_delegate->GetRewardAdBlocker() : engine::Handle<engine::GameObject>();
    if (!prefab) return;
    m_rewardAdBlocker = ZUDiru::UI::PopUpBase::ShowPopup<UI::RewardAdBlockerBase>(prefab);
    if (m_rewardAdBlocker) m_rewardAdBlocker->Initialise(this);
}

// Ends the request, and may be called when nothing is pending. The flags and the stored callback
// are cleared before the callback runs, so it can call ShowRewardAd again without its new state
// being overwritten. A request made with an empty callback still has its flags cleared.
void AdSystemRewardVideos::CallRewardCallback(VideoResult result) {
    // Only this system's own pending show holds the shared flag.
    if (m_showAccepted) SetAdShowing(false);
    m_showAccepted = false;
    m_adOnScreen = false;
    if (!m_adCallback) return;
    std::function<void(VideoResult)> callback = std::move(m_adCallback);
    m_adCallback = nullptr;
    Support::RunCallback("Reward video", [&] { callback(result); });
}

// Can be called with no blocker up. The handle is emptied at once, so later checks see no blocker
// however long the object takes to go.
void AdSystemRewardVideos::RemoveRewardAdBlocker() {
    if (engine::GameObject* blocker = m_rewardAdBlocker ? m_rewardAdBlocker->gameObject() : nullptr)
        engine::Object::Destroy(blocker);
    m_rewardAdBlocker = {};
}

void AdSystemRewardVideos::Tick(double unscaledDt) {
    if (!m_showAccepted || m_adOnScreen) return;
    // The clock also runs while a blocker is up, though it decides nothing then. If the blocker
    // goes after the limit has passed and the video is still not on screen, the next Tick fails
    // the request.
    m_sinceShowAccepted += std::clamp(unscaledDt, 0.0, kMaxFrameStep);
    // The blocker, when on screen, has its own clock and decides.
    if (m_sinceShowAccepted <= SHOW_START_TIMEOUT || m_rewardAdBlocker) return;
    Log("Rewarded Ad - the provider did not show the video in time, failing the request");
    CallRewardCallback(VideoResult::Failed);
    AdEvents::SendAdFailedShowEvent();
}

// ----------------------------------------------------------- blocker delegate

void AdSystemRewardVideos::RetryRewardVideo() {
    Log("RetryRewardVideo() location: " + m_currentAdLocation.value_or(""));
    if (!m_currentAdLocation || m_currentAdLocation->empty() || !m_currentProviderInUse) {
        // No attempt could be made: answer it, so the blocker goes on.
        AnswerBlockerNoFill();
        return;
    }
    // A retried show is a pending full-screen request like the first one.
    m_showAccepted = true;
    m_adOnScreen = false;
    m_sinceShowAccepted = 0.0;
    SetAdShowing(true);
    // The retry goes straight to the provider picked earlier, without a new choice from the
    // waterfall or an availability check, and without a shown report.
    m_currentProviderInUse->ShowRewardedVideo(*m_currentAdLocation, nullptr);
}

// Lets the blocker give up the whole request. The blocker is removed before the callback runs,
// because the callback may start a request that puts a new blocker in the same handle, and
// removing it afterwards would destroy the new one.
void AdSystemRewardVideos::KillRewardAdBlocker() {
    Log("KillRewardAdBlocker()");
    RemoveRewardAdBlocker();
    CallRewardCallback(VideoResult::Failed);
    AdEvents::SendAdFailedShowEvent();
}

// ------------------------------------------------------------ provider events

void AdSystemRewardVideos::OnLoaded() {
    Log("Rewarded Ad - loaded event");
    if (!m_rewardAdBlocker) return;
    Log("Rewarded Ad - load event, reward ad blocker on.");
    m_rewardAdBlocker->AdLoaded();
    // Tested again after AdLoaded, which can come back to this system and empty the handle.
    if (m_rewardAdBlocker && m_rewardAdBlocker->IsFinished()) {
        Log("Rewarded Ad - loaded event, rewardAdBlocker finished so removing.");
        RemoveRewardAdBlocker();
    } else {
        Log("Rewarded Ad - load event failed, rewardAdBlocker not finished so no ending.");
    }
}

void AdSystemRewardVideos::OnStarted() {
    Log("Rewarded Ad - started event ");
    if (!m_showAccepted) return;  // late: its request has ended already
    // Stops the time-out in Tick. It is set before the simulation check, so that holds in both
    // modes.
    m_adOnScreen = true;
    if (IsXPromoSimulationMode()) return;
    OnAdStarted();
    RemoveRewardAdBlocker();
}

void AdSystemRewardVideos::OnSkipped() {
    Log("Rewarded Ad - skipped event ");
    SendPelionAdEvent(AdInteraction::SKIPPED, 0);
    // In simulation mode the event is counted but the request is not ended here; the rewarded and
    // failed handlers do the same.
    if (IsXPromoSimulationMode()) return;
    if (!m_showAccepted) return;
    // Copied because the callback may start another request, which overwrites m_currentAdLocation
    // before the events below are sent.
    const std::string location = m_currentAdLocation.value_or("");
    RemoveRewardAdBlocker();
    CallRewardCallback(VideoResult::Skipped);
    AdEvents::SendRewardAdShownEvent(location);
    AdEvents::SendAdShownEvent(location);
}

void AdSystemRewardVideos::OnRewarded() {
    Log("Rewarded Ad - rewarded event ");
    // Both reports go out before the checks, so a reward is counted in simulation mode and after
    // its request has ended too.
    SendPelionAdEvent(AdInteraction::REWARDED, 0);
    VLAttribution::Attribution::FirebaseAdsTracker::FirebaseAdWatchedEvent();
    if (IsXPromoSimulationMode()) return;
    // Keeps the result single: if a skip has already ended the request, a reward that follows
    // finds the flag cleared and does not run a callback.
    if (!m_showAccepted) {
        Log("Rewarded Ad - rewarded event after its request ended");
        return;
    }
    const std::string location = m_currentAdLocation.value_or("");
    // Listeners run game code here. A standard exception from one of them is logged and goes no
    // further, so the caller still gets Finished and the showing flag is still released.
    try {
        AdEvents::SendRewardAdShownEvent(location);
        AdEvents::SendAdShownEvent(location);
    } catch (const std::exception& e) {
        ZUDiru::Debugging::Debugger::Error(std::string("error in game code: - ") + e.what() + ", ");
    }
    RemoveRewardAdBlocker();
    CallRewardCallback(VideoResult::Finished);
}

// Chooses between three outcomes: no internet ends the request with its own result, an unfinished
// blocker keeps it open for another attempt, and otherwise it ends as Failed.
void AdSystemRewardVideos::OnShowFailed(int errorCode, const std::string& error) {
    Log("Rewarded Ad - failed errorCode: " + std::to_string(errorCode) + ", desc: " + error);
    SendPelionAdEvent(AdInteraction::FAILED, 0);
    if (IsXPromoSimulationMode()) return;
    // Both are tested because either can stand alone: a request without a callback has only the
    // flag, and one waiting between blocker attempts has only the callback.
    if (!m_showAccepted && !m_adCallback) return;  // late: its request has ended already
    VideoResult result = VideoResult::Failed;
    if (errorCode == ERROR_CODE_NO_INTERNET) {
        Log("Rewarded Ad - Failed, killing blocker as no internet.");
        RemoveRewardAdBlocker();
        result = VideoResult::FailedNoInternet;
    } else if (m_rewardAdBlocker) {
        m_rewardAdBlocker->AdShowFailed();
        Log("Rewarded Ad - Failed, reward ad blocker on.");
        if (m_rewardAdBlocker && !m_rewardAdBlocker->IsFinished()) {
            Log("Rewarded Ad - Failed, rewardAdBlocker not finished so no ending.");
            // Only the pending show ends. The callback stays stored for a retry, and Tick does not
            // count until RetryRewardVideo sets the flag again.
            m_showAccepted = false;
            SetAdShowing(false);
            return;
        }
        Log("Rewarded Ad - Failed, rewardAdBlocker finished so removing.");
        RemoveRewardAdBlocker();
    }
    CallRewardCallback(result);
    Log("Reward Video Show Failed - " + error);
    AdEvents::SendAdFailedShowEvent();
}

// A click is only reported; the request stays open until a later event ends it.
void AdSystemRewardVideos::OnClicked() {
    Log("Rewarded Ad - clicked ");
    SendPelionAdEvent(AdInteraction::CLICKED, 0);
}

}  // namespace VLAds::Ads
