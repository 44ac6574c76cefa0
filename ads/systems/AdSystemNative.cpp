/*
 * Loads native ads ahead of time and shows them in a view the caller hands over. Providers go into
 * a waterfall, which picks the one to use afresh for each load and each show. A show request
 * stores the caller's callback, and its outcome comes back through the static provider events,
 * whose handlers run that callback; with no provider it runs at once. Tick drives the single load
 * delay that leads to the next load, so it has to keep being called after Initialise.
 */
#include "ads/systems/AdSystemNative.h"

#include <algorithm>
#include <utility>

#include "ads/systems/AdSystemSupport.h"
#include "ads/waterfall/AdsProviderWaterfall.h"
#include "core/ads/AdEvents.h"
#include "core/ads/AdsInterface.h"
#include "core/ads/AdsProviderBase.h"
#include "core/analytics/schemas/AdAnalyticsEvents.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/Umbrella.h"
#include "core/settings/mediation/AdsPlacementProviderWaterfall.h"

namespace VLAds::Ads {

using Support::Flag;
using Support::Log;

namespace {
// Longest step one frame may take off the load delay, in seconds, so that a long stall does not
// use up the whole delay at once.
constexpr double kMaxFrameStep = 0.25;
}

AdSystemNative::AdSystemNative() : AdSystemBase("Native") {}

// The handlers capture this, and the events are static and outlive the system, so they must be
// removed here.
AdSystemNative::~AdSystemNative() { Unsubscribe(); }

void AdSystemNative::Initialise(const ProviderList& providers, engine::Handle<Interface::AdsInterface> adsInterface) {
    m_delegate = std::move(adsInterface);
    InitialiseProviders(providers);
    Subscribe();
}

void AdSystemNative::Subscribe() {
    // Makes a second Initialise replace the handlers; otherwise each event would be handled twice.
    Unsubscribe();
    auto add = [this](auto& event, auto handler) {
        engine::EventToken token = event.Subscribe(std::move(handler));
        // The token is kept with its event inside one closure, so events with different signatures
        // can share a single list.
        m_unsubscribers.push_back([&event, token] { event.Unsubscribe(token); });
    };
    add(AdsProviderBase::OnNativeAdLoadFailedEvent, [this](const std::string& error) {
        Log("Native Ad - load fail event error: " + error);
        CallNativeCallBack();
    });
    add(AdsProviderBase::OnNativeAdShowSucceededEvent, [] { Log("Native Ad - show success event"); });
    add(AdsProviderBase::OnNativeAdLoadFailedEvent, [this](const std::string& error) {
        Log("Native Ad - display fail event error: " + error);
        CallNativeCallBack();
        AdEvents::SendAdFailedShowEvent();
        RestartLoadDelay();
    });
    add(AdsProviderBase::OnNativeAdClickedEvent, [this] {
        Log("Native Ad - clicked event, location: " + m_currentAdLocation.value_or(""));
        SendPelionAdEvent(AdInteraction::CLICKED, 0);
    });
    add(AdsProviderBase::OnNativeAdStartedEvent, [] { Log("Native Ad - started event"); });
    add(AdsProviderBase::OnNativeAdFinishedEvent, [this](const std::string& adUnit) {
        Log("Native Ad - finished event " + adUnit);
        SendPelionAdEvent(AdInteraction::CLOSED, 0);
        CallNativeCallBack();
        AdEvents::SendAdShownEvent(m_currentAdLocation.value_or(""));
    });
}

void AdSystemNative::Unsubscribe() {
    for (auto& unsubscribe : m_unsubscribers) unsubscribe();
    m_unsubscribers.clear();
}

void AdSystemNative::InitialiseProviders(const ProviderList& adsProvider) {
    // The waterfall is created once and then kept, so a later call adds its providers to those
    // already there.
    if (!m_providersWaterfall) m_providersWaterfall = std::make_shared<AdsProviderNativeWaterfall>();
    for (const auto& provider : adsProvider) m_providersWaterfall->AddProviderToTheWaterfall(provider);
    DealProviderAd();
}

std::optional<std::vector<std::string>> AdSystemNative::GetWaterfallFromAdsPlacementProvider(
    const VLGameSettings::AdsPlacementProviderWaterfall& adsPlacementProvider) {
    return Support::NamesOf(adsPlacementProvider.Native());
}

void AdSystemNative::DealProviderAd() {
    if (!m_providersWaterfall) return;
    for (const auto& provider : m_providersWaterfall->GetListOfProviders()) provider->DealNatives();
}

std::unique_ptr<VLAnalytics::Analytics::AdSchema> AdSystemNative::GetNewAdSchema() {
    return std::make_unique<VLAnalytics::Analytics::AdNativeSchema>(GetMediatorName());
}

void AdSystemNative::EnableNativeAds(bool enabled) {
    Log(std::string("Enable Native() enabled: ") + Flag(m_nativeAdsEnabled) + " set to: " + Flag(enabled));
    if (enabled == m_nativeAdsEnabled) return;
    m_nativeAdsEnabled = enabled;
    LoadNative();
}

// Picks the provider again on each load. With no winner it starts the delay again, so the search
// is repeated every LOAD_DELAY for as long as Tick runs.
void AdSystemNative::LoadNative() {
    if (!m_providersWaterfall) return;
    m_currentProviderInUse = m_providersWaterfall->GetWinningProviderToUse();
    if (m_currentProviderInUse)
        m_currentProviderInUse->LoadNativeAd();
    else
        RestartLoadDelay();
}

void AdSystemNative::RestartLoadDelay() { m_loadDelay = LOAD_DELAY; }

// Counts in capped steps: from 3.0 seconds, frames of 0.25 or longer bring the load on the twelfth
// call, even if one of them lasted five seconds. A negative frame time counts as zero.
void AdSystemNative::Tick(double unscaledDt) {
    if (!m_loadDelay) return;
    *m_loadDelay -= std::clamp(unscaledDt, 0.0, kMaxFrameStep);
    if (*m_loadDelay > 0.0) return;
    // Cleared before loading, because LoadNative may start a new delay and a reset afterwards
    // would wipe it out.
    m_loadDelay.reset();
    Log("Native:: Loading new ad ");
    LoadNative();
}

void AdSystemNative::ShowNativeAdObject(const std::string& location, std::any nativeAdView,
                                        std::function<void()> onFinish) {
    Log("try show native() location: " + location);
    // One request at a time: the one still waiting ends before it is replaced.
    CallNativeCallBack();
    m_currentProviderInUse = m_providersWaterfall ? m_providersWaterfall->GetWinningProviderToUse() : nullptr;
    // Stored ahead of the checks below, so the early ways out can answer through the same
    // CallNativeCallBack as the events do.
    m_adCallback = std::move(onFinish);
    if (!m_adsEnabled) {
        CallNativeCallBack();
        return;
    }
    m_currentAdLocation = location;
    if (m_currentProviderInUse) {
        // The callback stays stored here: the provider events answer the request later, not this
        // call.
        m_currentProviderInUse->ShowNativeAd(location, std::move(nativeAdView), nullptr);
        return;
    }
    Log("No fill for native ads");
    if (ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics()) {
        VLAnalytics::Analytics::AdNoFillSchema schema(AD_UNIT_TYPE_NATIVE, "", "NO_FILL");
        analytics->AddEvent(schema);
    }
    // Nothing will come to end this request: it ends now.
    CallNativeCallBack();
}

void AdSystemNative::CallNativeCallBack() {
    if (!m_adCallback) return;
    // Moved out and cleared before it runs, so a callback that asks for another ad can store its
    // own without losing it, and a second event for the same request finds nothing to run.
    std::function<void()> callback = std::move(m_adCallback);
    m_adCallback = nullptr;
    Support::RunCallback("Native ad", callback);
}

void AdSystemNative::DestroyNativeAd() {
    Log("Destroy Native ad()");
    if (m_currentProviderInUse) m_currentProviderInUse->DestroyNative();
    // One delay: a destroy restarts it rather than starting a second one.
    RestartLoadDelay();
}

// Gives an empty handle when there is no delegate, so callers have to test the result.
engine::Handle<engine::GameObject> AdSystemNative::GetNativeGameObject() const {
    return m_delegate ? m_delegate->GetNativeView() : engine::Handle<engine::GameObject>();
}

void AdSystemNative::SetAdsEnabled(bool enabled) {
    AdSystemBase::SetAdsEnabled(enabled);
    if (!enabled) {
        Log("SetAdsEnabled() destroy native ad");
        DestroyNativeAd();
    }
}

}  // namespace VLAds::Ads
