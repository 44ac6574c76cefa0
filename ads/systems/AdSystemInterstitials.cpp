/*
 * Runs one interstitial request at a time, from the caller's question to the callback that tells
 * it to go on. TryToShowInterstitial checks the cool-down rules, may put an ad-break pop-up in
 * front, and hands over to ShowInterstitialAd and the provider; provider events, a closed pop-up
 * or a timeout in Tick then lead to CallInterstitialCallback, which ends the request. m_requestId
 * marks the current request, so actions handed out for an earlier one do nothing. m_showAccepted
 * and m_adOnScreen tell how far the show has come. Tick must run every frame for the timers and
 * for a second interstitial to work, and Initialise must come before requests.
 */
#include "ads/systems/AdSystemInterstitials.h"

#include <algorithm>
#include <utility>

#include "ads/cooldown/AdsCoolDownSystems.h"
#include "ads/systems/AdPopUpContracts.h"
#include "ads/systems/AdSystemSupport.h"
#include "ads/waterfall/AdsProviderWaterfall.h"
#include "core/ads/AdEvents.h"
#include "core/ads/AdsInterface.h"
#include "core/ads/AdsProviderBase.h"
#include "core/ads/CoreAdImpressionData.h"
#include "core/ads/CoreMediatorImpressionData.h"
#include "core/analytics/schemas/AdAnalyticsEvents.h"
#include "core/crash/FirebaseAdsTracker.h"
#include "core/events/GameCoreEvents.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/save/buckets/sdk/BucketUseStats.h"
#include "core/settings/GameSettings.h"
#include "core/settings/ads/Ads.h"
#include "core/settings/ads/AdsInterstitial.h"
#include "core/settings/ads/AdsInterstitialLocation.h"
#include "core/settings/ads/AdsInterstitialSplashSettings.h"
#include "core/settings/mediation/AdsPlacementProviderWaterfall.h"
#include "core/stats/UseStatsManager.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace VLAds::Ads {

using Support::Flag;
using Support::Log;

namespace {

// A long hitch or a pause must not count as waiting time at once.
constexpr double kMaxFrameStep = 0.25;

}  // namespace

AdSystemInterstitials::AdSystemInterstitials() : AdSystemBase("Interstitials") {}

AdSystemInterstitials::~AdSystemInterstitials() {
    Unsubscribe();
    // Expires the Life() tokens held by pop-up and provider callbacks before the pop-ups are
    // destroyed, so a close callback that runs during or after this destructor does not touch the
    // object.
    m_life.reset();
    ClearInterstitialClearPopUp();
    ClearAdBreakPopup();
}

void AdSystemInterstitials::Initialise(const ProviderList& providers,
                                       engine::Handle<Interface::AdsInterface> adsInterface) {
    m_delegate = std::move(adsInterface);
    m_adsCoolDownManager = std::make_unique<AdsCoolDownManager>();
    InitialiseProviders(providers);
    Subscribe();
    m_currentProviderInUse = m_providersWaterfall ? m_providersWaterfall->GetWinningProviderToUse() : nullptr;
    // Set last, because once it is true TryToShowInterstitial uses m_adsCoolDownManager without a
    // null check.
    m_initialised = true;
}

void AdSystemInterstitials::Subscribe() {
    Unsubscribe();
    // Kept apart from m_unsubscribers because OnGameStarted removes this one listener on its own
    // while the others stay.
    m_gameStartedToken = VLGameCore::Events::GameCoreEvents::GameStageStarted.Subscribe([this] { OnGameStarted(); });
    auto add = [this](auto& event, auto handler) {
        engine::EventToken token = event.Subscribe(std::move(handler));
        m_unsubscribers.push_back([&event, token] { event.Unsubscribe(token); });
    };
    add(AdsProviderBase::OnInterstitialAdReadyEvent, [this] { OnReady(); });
    add(AdsProviderBase::OnInterstitialAdLoadFailedEvent, [this](const std::string& e) { OnLoadFailed(e); });
    add(AdsProviderBase::OnInterstitialAdShowSucceededEvent, [this] { OnShowSucceeded(); });
    add(AdsProviderBase::OnInterstitialAdShowFailedEvent, [this](const std::string& e) { OnShowFailed(e); });
    add(AdsProviderBase::OnInterstitialAdClickedEvent, [this](const std::string& l) { OnClicked(l); });
    add(AdsProviderBase::OnInterstitialAdStartedEvent, [this](const CoreAdImpressionData&) { OnStarted(); });
    add(AdsProviderBase::OnInterstitialAdFinishedEvent, [this](const std::string&) { OnFinished(); });
}

void AdSystemInterstitials::Unsubscribe() {
    for (auto& unsubscribe : m_unsubscribers) unsubscribe();
    m_unsubscribers.clear();
    VLGameCore::Events::GameCoreEvents::GameStageStarted.Unsubscribe(m_gameStartedToken);
    m_gameStartedToken = 0;
}

void AdSystemInterstitials::InitialiseProviders(const ProviderList& adsProvider) {
    if (!m_providersWaterfall) m_providersWaterfall = std::make_shared<AdsProviderInterstitialWaterfall>();
    for (const auto& provider : adsProvider) m_providersWaterfall->AddProviderToTheWaterfall(provider);
    DealProviderAd();
}

std::optional<std::vector<std::string>> AdSystemInterstitials::GetWaterfallFromAdsPlacementProvider(
    const VLGameSettings::AdsPlacementProviderWaterfall& adsPlacementProvider) {
    return Support::NamesOf(adsPlacementProvider.Interstitial());
}

void AdSystemInterstitials::DealProviderAd() {
    if (!m_providersWaterfall) return;
    for (const auto& provider : m_providersWaterfall->GetListOfProviders()) provider->DealInterstial();
}

std::unique_ptr<VLAnalytics::Analytics::AdSchema> AdSystemInterstitials::GetNewAdSchema() {
    return std::make_unique<VLAnalytics::Analytics::AdInterstitialSchema>(GetMediatorName(), m_currentAdLocation);
}

// Without a provider or impression data the schema is left as it was.
void AdSystemInterstitials::SetAdUniqueIDToSchema(VLAnalytics::Analytics::AdSchema& adSchema) {
    if (!m_currentProviderInUse) return;
    if (AdsProviderBase::Impression data = m_currentProviderInUse->GetCoreInterstitialImpressionData())
        adSchema.SetAdUniqueID(data->AdUnitIdentifier);
}

// The rejection event goes out in any case; the no-fill record is added only when analytics is
// available.
void AdSystemInterstitials::SetRejectionCause(const std::string& rejectionCauseSystem,
                                              const std::string& rejectionCauseMediator) {
    AdEvents::SendAdDisplayFailedRejectionCauseEvent(AD_UNIT_TYPE_INTERSTITIAL, rejectionCauseSystem);
    if (ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics()) {
        VLAnalytics::Analytics::AdNoFillSchema schema(AD_UNIT_TYPE_INTERSTITIAL, rejectionCauseSystem,
                                                      rejectionCauseMediator);
        analytics->AddEvent(schema);
    }
}

// A show the provider has already accepted is left to run. Its callback then comes from
// OnFinished, OnShowFailed or the timeout in Tick.
void AdSystemInterstitials::SetAdsEnabled(bool enabled) {
    AdSystemBase::SetAdsEnabled(enabled);
    // No-ads bought while a request waits for a show that has not begun: it
    // ends now rather than showing an ad the player has paid to be rid of.
    if (!enabled && m_adCallback && !m_showAccepted) {
        Log("SetAdsEnabled() ads switched off, ending the waiting interstitial request");
        CallInterstitialCallback();
    }
}

// Asks the cool-down rules without starting anything. It passes a revenue of 0 and answers as if a
// provider were ready, so true means that the rules allow an ad, not that one is loaded. The
// rejection cause is dropped.
bool AdSystemInterstitials::CanShowInterstitial(const std::string& location, bool skipCoolDown) {
    if (!m_initialised || !m_adsEnabled || !m_adsCoolDownManager) return false;
    std::optional<std::string> cause;
    bool canShowAdBreakPopup = false;
    return m_adsCoolDownManager->CanShowInterstitialAtLocation(location, m_showConsecutiveAd, cause,
                                                               canShowAdBreakPopup, 0.0, false, skipCoolDown);
}

void AdSystemInterstitials::TryToShowInterstitial(const std::string& location, std::function<void()> onFinish,
                                                  bool skipCoolDown) {
    Log("TryToShowInterstitial() location: " + location);
    // A request still open is ended first, and its callback runs here, before the new one is
    // recorded; otherwise the new callback would overwrite it and the first caller would wait
    // forever.
    CallInterstitialCallback();
    const bool providerReady = m_currentProviderInUse && m_currentProviderInUse->IsInterstitialReady();
    Log(std::string("TryToShowInterstitial() adsEnabled: ") + Flag(m_adsEnabled) +
        " providerReady: " + Flag(providerReady) + " initialised: " + Flag(m_initialised));
    if (!m_initialised) {
        // The caller is answered even when nothing can be shown, because it may be holding up the
        // game until onFinish runs.
        if (onFinish) Support::RunCallback("TryToShowInterstitial", onFinish);
        return;
    }
    // Gives this request its own number. If the last one was 4, ending it made 5 and this makes 6,
    // so a pop-up button that still holds 4 no longer matches.
    ++m_requestId;
    m_adCallback = std::move(onFinish);
    m_currentProviderInUse = m_providersWaterfall ? m_providersWaterfall->GetWinningProviderToUse() : nullptr;
    std::optional<std::string> rejectionCauseSystem;
    bool canShowAdBreakPopup = false;
    double impressionRevenue = 0.0;
    if (providerReady && m_currentProviderInUse)
        if (AdsProviderBase::Impression data = m_currentProviderInUse->GetCoreInterstitialImpressionData())
            impressionRevenue = data->Revenue.value_or(0.0);

    if (m_adsEnabled) {
        const bool allowed = m_adsCoolDownManager->CanShowInterstitialAtLocation(
            location, m_showConsecutiveAd, rejectionCauseSystem, canShowAdBreakPopup, impressionRevenue,
            !providerReady, skipCoolDown);
        if (allowed && !IsAdShowing()) {
            // Recorded only once the request is allowed, and before the odds are drawn, since
            // CheckProbabilityForConsecutiveAd looks up the entry for this location.
            m_currentAdLocation = location;
            // Without a callback nobody is waiting, so no clear pop-up is planned; the splash
            // request is such a case.
            if (m_adCallback && !m_clearPopUpTimer) StartClearPopUpTimer();
            CheckProbabilityForConsecutiveAd();
            if (CanShowAdBreakPopup(canShowAdBreakPopup, providerReady)) {
                // The player may answer the ad-break pop-up much later. The number and the life
                // token make its button do nothing if the request has ended or this system is
                // gone.
                const uint64_t id = m_requestId;
                ShowAdBreakPopup([this, id, life = Life()] {
                    if (!life.expired() && id == m_requestId) ShowInterstitialAd("", "");
                });
            } else {
                ShowInterstitialAd("", "");
            }
            return;
        }
    } else {
        rejectionCauseSystem = "ADS_NOT_ENABLED";
    }
    // Overrides the earlier cause: with ads off and a full-screen ad pending, AD_SHOWING_ALREADY
    // is reported and not ADS_NOT_ENABLED.
    if (IsAdShowing()) rejectionCauseSystem = "AD_SHOWING_ALREADY";
    SetRejectionCause(rejectionCauseSystem.value_or(""), "");
    CallInterstitialCallback();
}

// Shows the ad directly or after the ad-break pop-up. If the provider has nothing and a clear
// pop-up template exists, the request stays open: the timer brings up the pop-up, and closing it
// ends the request.
void AdSystemInterstitials::ShowInterstitialAd(std::string rejectionCauseSystem, std::string rejectionCauseMediator) {
    // The timer may have run out while the ad-break pop-up was open, so the pop-up itself is
    // checked too; otherwise a second one would be planned on top of it.
    if (m_adCallback && !m_clearPopUpTimer && !m_clearInterstitialPopUp) StartClearPopUpTimer();
    // Draws again and replaces the result from TryToShowInterstitial; this later draw is the one
    // in force when the ad is shown.
    CheckProbabilityForConsecutiveAd();
    if (TryShowProviderAd(rejectionCauseMediator)) return;
    SetRejectionCause(rejectionCauseSystem, rejectionCauseMediator);
    // Without a clear pop-up to close, nothing else would end this request.
    if (!m_delegate || !m_delegate->GetInterstitialClearPrefab()) {
        Log("Interstitial Ad - nothing to show and no clear pop-up, ending the request");
        CallInterstitialCallback();
    }
}

bool AdSystemInterstitials::TryShowProviderAd(std::string& rejectionCauseMediator) {
    std::shared_ptr<AdsProviderBase> provider = m_currentProviderInUse;
    // Asked again at the last moment, because the provider may have been swapped by the new
    // selection, or its ad lost while the ad-break pop-up was open.
    if (!provider || !provider->IsInterstitialReady()) {
        rejectionCauseMediator = "NO_FILL";
        return false;
    }
    // The state is set before ShowInterstitial, since a provider may report back from inside that
    // call, and OnStarted, OnShowFailed and OnFinished ignore events while m_showAccepted is
    // false.
    m_showAccepted = true;
    m_adOnScreen = false;
    m_sinceShowAccepted = 0.0;
    SetAdShowing(true);
    const uint64_t id = m_requestId;
    // A weak pointer, so the callback does not keep the provider alive; if it is gone, the shown
    // event reports index -1.
    std::weak_ptr<AdsProviderBase> weak = provider;
    provider->ShowInterstitial(m_currentAdLocation.value_or(""), [this, id, weak, life = Life()] {
        if (life.expired() || id != m_requestId) return;
        std::shared_ptr<AdsProviderBase> shown = weak.lock();
        SendPelionAdEvent(AdInteraction::SHOWN, shown ? shown->GetWaterfallIndex() : -1);
    });
    return true;
}

// The pop-up needs both the permission from the cool-down check and a ready ad, so that the player
// is not told of a break with nothing behind it.
bool AdSystemInterstitials::CanShowAdBreakPopup(bool canShowAdBreakPopup, bool providerReady) {
    Log("[ad_break_popup] Trying to Show Ad Break PopUp");
    if (canShowAdBreakPopup && providerReady) return true;
    if (canShowAdBreakPopup)
        Log("[ad_break_popup] There is no interstitial to show, Will not show Ad break popup");
    else
        Log("[ad_break_popup] Ad break popup is disabled in game settings");
    return false;
}

// If the template is missing or the pop-up cannot be made, show runs at once and the request goes
// on as if no pop-up had been wanted. Closing the pop-up only destroys it and clears the handle;
// ending the request is left to the second action given to Initialize.
void AdSystemInterstitials::ShowAdBreakPopup(std::function<void()> show) {
    engine::Handle<engine::GameObject> prefab = m_delegate ? m_delegate->GetAdBreakPopup() : engine::Handle<engine::GameObject>();
    if (prefab)
        m_adBreakPopup = ZUDiru::UI::PopUpBase::ShowPopup<UI::AdBreakPopupBase>(prefab, [this, life = Life()] {
            if (!life.expired()) ClearAdBreakPopup();
        });
    else
        Log("ShowAdBreakPopup - the ad-break pop-up template is missing");
    if (!m_adBreakPopup) {
        // No pop-up to put in front: the interstitial shows at once.
        show();
        return;
    }
    const uint64_t id = m_requestId;
    m_adBreakPopup->Initialize(std::move(show), [this, id, life = Life()] {
        // The player took the pop-up's other offer: the request ends here, once.
        if (!life.expired() && id == m_requestId) CallInterstitialCallback();
    });
}

// Without a template no timer starts, and ShowInterstitialAd ends a failed request itself.
void AdSystemInterstitials::StartClearPopUpTimer() {
    if (!m_delegate || !m_delegate->GetInterstitialClearPrefab()) return;
    m_clearPopUpTimer = INTERSTITIAL_CLEAR_POP_UP_WAIT_TIME;
}

// The way out for a player whose ad does not come: closing the pop-up ends the request it was
// opened for. The timer is dropped first, or Tick would open another pop-up on the next frame.
void AdSystemInterstitials::ShowClearPopUp() {
    m_clearPopUpTimer.reset();
    engine::Handle<engine::GameObject> prefab =
        m_delegate ? m_delegate->GetInterstitialClearPrefab() : engine::Handle<engine::GameObject>();
    if (!prefab) return;
    const uint64_t id = m_requestId;
    m_clearInterstitialPopUp = ZUDiru::UI::PopUpBase::ShowPopup<ZUDiru::UI::PopUpBase>(prefab, [this, id, life = Life()] {
        if (!life.expired() && id == m_requestId) ClearInterstitialAd();
    });
    // Ended here only if no show was accepted; an accepted one is still covered by the provider
    // events and by the timeout in Tick.
    if (!m_clearInterstitialPopUp && m_adCallback && !m_showAccepted) {
        Log("Interstitial Ad - the clear pop-up could not be shown, ending the request");
        CallInterstitialCallback();
    }
}

void AdSystemInterstitials::ClearInterstitialAd() {
    CallInterstitialCallback();
    if (m_currentProviderInUse) m_currentProviderInUse->ClearInterstitial();
}

// The common end of a request, also called when none is open, in which case there is no callback
// to run. Everything is cleared first and the callback runs last, so it may ask for a new
// interstitial without having its state wiped afterwards.
void AdSystemInterstitials::CallInterstitialCallback() {
    // The shared flag is this system's to clear only while it holds it: a
    // rewarded video may be the pending full-screen request.
    if (m_showAccepted) SetAdShowing(false);
    // What the ended request handed out (pop-up actions, the shown report) now does nothing.
    ++m_requestId;
    m_showAccepted = false;
    m_adOnScreen = false;
    m_deferredSecondRequest = nullptr;
    ClearInterstitialClearPopUp();
    if (m_adCallback) {
        // Moved out and emptied before the call, so a new request made from inside the callback
        // cannot run it a second time.
        std::function<void()> callback = std::move(m_adCallback);
        m_adCallback = nullptr;
        Support::RunCallback("Interstitial", callback);
    }
}

// Stops the timer as well as the pop-up, so a request that ends early does not bring up a veil
// later. Destroying the pop-up may run its close callback, which does nothing because the request
// number has already moved on.
void AdSystemInterstitials::ClearInterstitialClearPopUp() {
    m_clearPopUpTimer.reset();
    if (engine::GameObject* popUp = m_clearInterstitialPopUp ? m_clearInterstitialPopUp->gameObject() : nullptr) {
        Log("ClearInterstitialClearPopUp - Destroying popup");
        engine::Object::Destroy(popUp);
    }
    m_clearInterstitialPopUp = {};
}

void AdSystemInterstitials::ClearAdBreakPopup() {
    if (engine::GameObject* popUp = m_adBreakPopup ? m_adBreakPopup->gameObject() : nullptr) {
        Log("ClearAdBreakPopup - Destroying popup");
        engine::Object::Destroy(popUp);
    }
    m_adBreakPopup = {};
}

// Decides whether a second interstitial follows this one. It starts from false, so missing
// settings, a switched-off double system or a location without an entry all mean no second ad.
void AdSystemInterstitials::CheckProbabilityForConsecutiveAd() {
    m_showConsecutiveAd = false;
    std::shared_ptr<const VLGameSettings::Ads> ads = Support::AdsSettings();
    if (!ads || !ads->Interstitials()) return;
    const bool enable = ads->Interstitials()->EnableDoubleIntSystem();
    Log(std::string("DoubleInt - enableDoubleIntSystem: ") + Flag(enable));
    if (enable) {
        const float r = engine::Random::value();
        // The location's own entry: names are matched whole, so "level" never
        // takes the odds of "level_end".
        if (const auto locations = ads->Interstitials()->Locations())
            for (const auto& entry : *locations)
                if (entry && m_currentAdLocation && entry->Location() == *m_currentAdLocation) {
                    // With a probability of 0.3, a draw of 0.25 gives a second ad and a draw of
                    // 0.3 does not. The first entry for the location decides.
                    m_showConsecutiveAd = r < entry->Probability();
                    break;
                }
    }
    Log(std::string("DoubleInt - TryToShowInterstitial() m_showConsecutiveAd: ") + Flag(m_showConsecutiveAd));
}

// Drives three things in turn: the deferred second interstitial, the wait before the clear pop-up,
// and the limit on how long a provider may take to start an accepted show.
void AdSystemInterstitials::Tick(double unscaledDt) {
    const double dt = std::clamp(unscaledDt, 0.0, kMaxFrameStep);
    if (m_deferredSecondRequest && engine::Time::frameCount() > m_deferredAtFrame) {
        // Moved out before it runs, because the request it makes goes through
        // CallInterstitialCallback, which empties m_deferredSecondRequest and would destroy the
        // function while it is still running.
        std::function<void()> second = std::move(m_deferredSecondRequest);
        m_deferredSecondRequest = nullptr;
        second();
    }
    if (m_clearPopUpTimer) {
        *m_clearPopUpTimer -= dt;
        if (*m_clearPopUpTimer <= 0.0) ShowClearPopUp();
    }
    // Time counts only between the accepted show and its started event; an ad on screen has no
    // limit. Without this, a provider that never reports back would keep the shared full-screen
    // flag set and the caller waiting.
    if (m_showAccepted && !m_adOnScreen) {
        m_sinceShowAccepted += dt;
        if (m_sinceShowAccepted > SHOW_START_TIMEOUT) {
            Log("Interstitial Ad - the provider did not show the ad in time, ending the request");
            if (m_currentProviderInUse) m_currentProviderInUse->ClearInterstitial();
            CallInterstitialCallback();
        }
    }
}

// ------------------------------------------------------------- provider events

void AdSystemInterstitials::OnReady() {
    // Ready events can come many times in a session; the checks in CanShowSplashAd let at most one
    // of them lead to a splash attempt.
    Log("Interstitial Ad - ready event");
    TryShowSplashAd();
}

void AdSystemInterstitials::OnLoadFailed(const std::string& error) {
    Log("Interstitial Ad - load fail event error: " + error);
    // A failed load (the next ad) says nothing about the one on screen.
    if (m_adOnScreen) return;
    CallInterstitialCallback();
}

void AdSystemInterstitials::OnShowSucceeded() { Log("Interstitial Ad - show success event"); }

// The request ends before the failed-show event goes out, so its listeners find the full-screen
// flag already released.
void AdSystemInterstitials::OnShowFailed(const std::string& error) {
    Log("Interstitial Ad - show fail event, error: " + error);
    if (IsXPromoSimulationMode()) return;
    if (!m_showAccepted) return;  // late: its request has ended already
    CallInterstitialCallback();
    AdEvents::SendAdFailedShowEvent();
}

void AdSystemInterstitials::OnClicked(const std::string&) {
    Log("Interstitial Ad - clicked event, location: " + m_currentAdLocation.value_or(""));
    SendPelionAdEvent(AdInteraction::CLICKED, 0);
}

void AdSystemInterstitials::OnStarted() {
    Log("Interstitial Ad - started event ");
    if (!m_showAccepted) return;  // late: its request has ended already
    // Stops the start timeout in Tick and makes OnLoadFailed ignore failures that concern the next
    // ad.
    m_adOnScreen = true;
    if (IsXPromoSimulationMode()) return;
    AdEvents::SendAdStartedShowEvent();
}

// Reports the closed ad, raises the watched count and tells listeners, then either ends the
// request or keeps its callback for a second interstitial.
void AdSystemInterstitials::OnFinished() {
    Log("Interstitial Ad - finished event ");
    if (!m_showAccepted) {
        Log("Interstitial Ad - finished event after its request ended");
        return;
    }
    SendPelionAdEvent(AdInteraction::CLOSED, 0);
    ZUDiru::Firebase::FirebaseAdsTracker::FirebaseAdWatchedEvent();
    if (IsXPromoSimulationMode()) return;
    if (ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core())
        core->SetInt(ZUDiru::SaveData::BucketUseStats::INTERSTITIALS_WATCHED,
                     core->GetInt(ZUDiru::SaveData::BucketUseStats::INTERSTITIALS_WATCHED, 0) + 1);
    // A copy, because m_currentAdLocation may change if a listener starts another request, while
    // the deferred one still needs this location.
    const std::string location = m_currentAdLocation.value_or("");
    AdEvents::SendInterstitialAdShownEvent(location);
    AdEvents::SendAdShownEvent(location);
    Log(std::string("DoubleInt - Try to show second interstitial: ") + Flag(m_showConsecutiveAd));
    if (!m_showConsecutiveAd) {
        CallInterstitialCallback();
        return;
    }
    // The second interstitial is asked for on the next frame, once every
    // listener has heard that the first one ended.
    SetAdShowing(false);
    // Cleared by hand and not through CallInterstitialCallback, which would also run the caller's
    // callback; that has to wait until the second ad is over.
    m_showAccepted = false;
    m_adOnScreen = false;
    ClearInterstitialClearPopUp();
    // A new number cuts off callbacks of the first ad, and lets the deferred request notice if
    // another request has come in between.
    const uint64_t id = ++m_requestId;
    // If the first ad ends in frame 500, a Tick in that same frame passes over the request and the
    // one in frame 501 runs it.
    m_deferredAtFrame = engine::Time::frameCount();
    m_deferredSecondRequest = [this, id, location] {
        if (id != m_requestId) return;
        // Taken out of m_adCallback first, because TryToShowInterstitial begins by ending the open
        // request and would otherwise run the callback before the second ad.
        std::function<void()> cb = std::move(m_adCallback);
        m_adCallback = nullptr;
        TryToShowInterstitial(location, std::move(cb), false);
        // Cleared only after the call, as the cool-down check inside it is given the flag while
        // still true. This also drops the new draw, so a second ad that was shown straight away is
        // not followed by a third.
        m_showConsecutiveAd = false;
    };
}

// ------------------------------------------------------------------- splash

void AdSystemInterstitials::OnGameStarted() {
    m_isGameStarted = true;
    Log("SPLASH - Game has started. No Int on Splash will be shown. ");
    VLGameCore::Events::GameCoreEvents::GameStageStarted.Unsubscribe(m_gameStartedToken);
    m_gameStartedToken = 0;
}

void AdSystemInterstitials::TryShowSplashAd() {
    if (!CanShowSplashAd()) return;
    Log("SPLASH - Try show splash ad");
    // Set before the request, so a further ready event cannot start another attempt, even if this
    // one fails.
    m_isSplashAdShowAttempted = true;
    TryToShowInterstitial(SPLASH_INTERSTITIAL_LOCATION, nullptr, true);
}

// Cheap checks come first; the provider is asked only when settings, boot count and cool-down
// rules agree.
bool AdSystemInterstitials::CanShowSplashAd() {
    if (m_isSplashAdShowAttempted) return false;
    std::shared_ptr<const VLGameSettings::Ads> ads = Support::AdsSettings();
    if (!ads || !ads->Interstitials() || !ads->Interstitials()->SplashSettings()) return false;
    const auto splash = ads->Interstitials()->SplashSettings();
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    ZUDiru::Stats::UseStatsManager* stats = core ? core->GetUseStats() : nullptr;
    // Without statistics the count is 0, which is below the smallest accepted start of 1, so no
    // splash ad shows.
    const int32_t boots = stats ? stats->GetNumberOfBoots() : 0;
    const int32_t every = splash->ShowEveryXBoots();
    const int32_t after = splash->StartShowingAfterBoots();
    Log("SPLASH - showEveryXBoots: " + std::to_string(every) + " - startShowingAfterBoots: " + std::to_string(after) +
        " - Current Boot: " + std::to_string(boots) + " - Is GameStarted: " + Flag(m_isGameStarted));
    // Also keeps the remainder below from dividing by zero.
    if (every <= 0 || after <= 0) return false;
    // With every = 3 and after = 5, boots 3 and 5 are refused, one as too early and the other as
    // no multiple of 3, while boots 6 and 9 pass.
    if (boots < after || boots % every != 0) return false;
    if (!CanShowInterstitial(SPLASH_INTERSTITIAL_LOCATION, true)) return false;
    std::shared_ptr<AdsProviderBase> winner =
        m_providersWaterfall ? m_providersWaterfall->GetWinningProviderToUse() : nullptr;
    if (!winner || !winner->IsInterstitialReady()) return false;
    return !m_isGameStarted && !IsAdShowing();
}

}  // namespace VLAds::Ads
