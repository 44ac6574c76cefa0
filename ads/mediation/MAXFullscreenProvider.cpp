/*
 * Loads, ranks, shows and accounts for full-screen ads, with a shared base and one subclass each
 * for interstitials and rewarded videos. LoadAd asks the SDK for each unit without an ad; the
 * loaded callback fills the unit's record and updates the best index, and ShowAd makes that
 * entry's record the current one. When the ad ends, its entry gets a blank record, the best index
 * is worked out again and LoadAd refills the gap. Failed loads go through a single retry timer
 * with growing delays. Rewarded videos also wait a while after closing, since the reward may
 * arrive late.
 */
#include "ads/mediation/MAXFullscreenProvider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ads/mediation/AdsProviderMAX.h"
#include "core/ads/AdEvents.h"
#include "core/ads/AdType.h"
#include "core/ads/CoreAdImpressionData.h"
#include "core/facade/Umbrella.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/GameSettingsEvents.h"
#include "core/settings/ads/Ads.h"
#include "core/settings/ads/AdsInterstitial.h"
#include "core/utils/CoroutineHelper.h"

namespace VLAds::Ads {

using platform::mediation::AdError;
using platform::mediation::AdInfo;
using platform::mediation::MediationSdk;

namespace {

// The arguments are taken by value because the coroutine outlives the call that starts it. After
// the wait the action runs only if the provider still exists: the weak pointer covers a provider
// that is gone, and the flag one whose destructor has begun.
engine::Task WaitThenRun(float seconds, bool realTime, std::weak_ptr<bool> alive, std::function<void()> action) {
    if (realTime) co_await engine::WaitForSecondsRealtime(seconds);
    else co_await engine::WaitForSeconds(seconds);
    auto living = alive.lock();
    if (living && *living && action) action();
}

// None when there is no record or its revenue is unknown, so an unknown cost is not reported as 0.
std::optional<float> Cost(const MAXImpressionRecord& record) {
    if (!record) return std::nullopt;
    const auto revenue = record->GetRevenue();
    if (!revenue) return std::nullopt;
    return static_cast<float>(*revenue);
}

// Subscribes a member handler to one SDK callback and remembers how to let go of it.
template <class List, class Handler>
void Hook(std::vector<std::function<void()>>& unsubscribe, List& list, Handler handler) {
    // The handler captures the provider, so the token must be kept to unsubscribe it before the
    // provider goes.
    const auto token = list.Subscribe(std::move(handler));
    MediationSdk* sdk = &MediationSdk::Instance();
    unsubscribe.push_back([sdk, &list, token] {
        // The list lives inside the SDK instance; if that has been replaced, the reference must
        // not be touched.
        if (&MediationSdk::Instance() == sdk) list.Unsubscribe(token);
    });
}

}  // namespace

// The shared half.

MAXFullscreenProvider::MAXFullscreenProvider(AdsProviderMAX& adsProvider, MAXAdProviderUtils::WaterfallList list,
                                             AdFormat format)
    : CurrentImpressionData(std::make_shared<MAXImpressionDataWrapper>()),
      m_adsProvider(adsProvider),
      m_list(list),
      m_format(format) {}

MAXFullscreenProvider::~MAXFullscreenProvider() {
    // The waits see this and end without running anything.
    *m_alive = false;
    // The SDK and the settings both hold handlers with this object's address, so both are let go
    // here.
    for (auto& unsubscribe : m_unsubscribe) unsubscribe();
    VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Unsubscribe(m_settingsToken);
}

// Called from the subclass constructors, not from the base one: it relies on overrides such as
// SingleCount and SubscribeSdk, which cannot be reached while the base is being built. Handlers
// are subscribed before LoadAd so that no early result is missed.
void MAXFullscreenProvider::Start() {
    UpdateWaterfallData();
    SubscribeSdk();
    m_settingsToken = VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Subscribe([this] { OnGameSettingsUpdated(); });
    LoadAd();
}

void MAXFullscreenProvider::UpdateWaterfallData() {
    // Units that stay in the settings keep their records, so loads under way and ads already
    // loaded survive the rebuild.
    m_waterfallData = MAXAdProviderUtils::WaterfallFromSettings(m_list, SingleCount(), m_waterfallData);
    UpdateBestWaterfallIndex();
}

void MAXFullscreenProvider::OnGameSettingsUpdated() {
    // LoadAd comes second because it goes through the new list; units already loading or ready are
    // not asked twice.
    UpdateWaterfallData();
    LoadAd();
}

void MAXFullscreenProvider::LoadAd() {
    if (!m_waterfallData) return;
    for (const auto& entry : *m_waterfallData) {
        // A unit still loading, or whose ad is on screen, is asked again once it is done.
        if (entry.impressionData->IsLoading() || entry.impressionData == CurrentImpressionData) continue;
        // The SDK still holds an ad for this unit, so a new request is not needed.
        if (SdkIsReady(entry.adUnitId)) continue;
        LogLoad(entry.adUnitId);
        // Marked before the SDK call: a result delivered during that call would otherwise be
        // overwritten by the start of the load.
        entry.impressionData->StartLoad();
        SdkLoad(entry.adUnitId);
    }
    // Raised once for each pass over the waterfall, not once for each unit.
    RaiseLoadStarted();
}

// Must follow any change to the list or to a record. The log call gets both the old and the new
// index, and each subclass picks the one it prints.
void MAXFullscreenProvider::UpdateBestWaterfallIndex() {
    const int index = MAXAdProviderUtils::GetBestWaterfallIndex(m_waterfallData);
    if (index == BestWaterfallIndex) return;
    LogBestIndex(BestWaterfallIndex, index);
    BestWaterfallIndex = index;
}

bool MAXFullscreenProvider::IsAdReady() {
    if (BestWaterfallIndex < 0 || !m_waterfallData || BestWaterfallIndex >= static_cast<int>(m_waterfallData->size()))
        return false;
    // A record marked as loaded is not enough; the SDK has the last word on whether the ad can
    // still be shown.
    return SdkIsReady((*m_waterfallData)[BestWaterfallIndex].adUnitId);
}

// The record of the ad that would be shown next. With no best entry it gives a blank record rather
// than null, so callers can read it without a check.
MAXImpressionRecord MAXFullscreenProvider::PendingImpressionData() const {
    if (BestWaterfallIndex >= 0 && m_waterfallData && BestWaterfallIndex < static_cast<int>(m_waterfallData->size()))
        return (*m_waterfallData)[BestWaterfallIndex].impressionData;
    return std::make_shared<MAXImpressionDataWrapper>();
}

void MAXFullscreenProvider::OnPauseChanged(bool isPaused) {
    if (!m_waterfallData) return;
    // Each record gets the pause, so that time in the background is taken off the load times of
    // all units.
    for (const auto& entry : *m_waterfallData) entry.impressionData->OnPauseChanged(isPaused);
}

MaxWaterfall MAXFullscreenProvider::GetWaterfallStatus() const { return m_waterfallData.value_or(MaxWaterfall{}); }

// Runs the action after the delay on the shared coroutine host. Without a host the handle is empty
// and the action never runs. With realTime set, the delay goes on while the game's time scale is
// 0.
engine::Coroutine MAXFullscreenProvider::WaitAndDo(float time, std::function<void()> action, bool realTime) {
    ZUDiru::Utils::CoroutineHelper* host = ZUDiru::Utils::CoroutineHelper::Instance();
    if (!host) return {};
    return host->Run(WaitThenRun(time, realTime, m_alive, std::move(action)));
}

void MAXFullscreenProvider::StopTask(engine::Coroutine& task) {
    // Exist is asked before Instance, so the host is looked up only while there is one. The handle
    // is emptied either way.
    if (task.IsRunning() && ZUDiru::Utils::CoroutineHelper::Exist())
        if (ZUDiru::Utils::CoroutineHelper* host = ZUDiru::Utils::CoroutineHelper::Instance()) host->Stop(task);
    task = {};
}

// Two to the power of the attempt, held between 0 and 6: attempt 1 waits 2 seconds, attempt 3
// waits 8, and from attempt 6 on it stays at 64.
float MAXFullscreenProvider::RetryDelaySeconds(int retryAttempt) {
    return static_cast<float>(std::pow(2.0, std::min(6, std::max(0, retryAttempt))));
}

void MAXFullscreenProvider::ScheduleRetry() {
    // One retry timer per format: it asks every unit without an ad, so
    // failures of several units do not each start a chain of their own, and
    // the back-off counts failed rounds.
    if (m_retry.IsRunning()) return;
    // Raised before use, so the first failure after a successful load waits 2 seconds, not 1.
    ++m_retryAttempt;
    m_retry = WaitAndDo(RetryDelaySeconds(m_retryAttempt), [this] {
        // Emptied first: this timer is still at work while LoadAd runs, and a failure reported at
        // once would otherwise find it running and schedule nothing.
        m_retry = {};
        LoadAd();
    });
}

int MAXFullscreenProvider::IndexOf(const std::string& adUnit) const {
    if (!m_waterfallData) return -1;
    for (std::size_t i = 0; i < m_waterfallData->size(); ++i)
        if ((*m_waterfallData)[i].adUnitId == adUnit) return static_cast<int>(i);
    return -1;
}

// Gives back the unit's record, or null when the unit has left the waterfall since the load was
// asked for.
MAXImpressionRecord MAXFullscreenProvider::RecordLoaded(const std::string& adUnit, const AdInfo& info) {
    // Any load that succeeds restarts the back-off for the whole format, not just for its own
    // unit.
    m_retryAttempt = 0;
    MAXImpressionRecord record;
    const int index = IndexOf(adUnit);
    if (index >= 0) {
        record = (*m_waterfallData)[index].impressionData;
        record->AdLoaded(info);
        m_adsProvider.SendCustomImpressionData(*record, "loaded", false);
    }
    // The new ad may pay more than the present best, so the ranking is done after the record is
    // filled.
    UpdateBestWaterfallIndex();
    return record;
}

// The record is replaced, not reset, because the same object may still be held as
// CurrentImpressionData or in a waterfall copy given out earlier. The blank one is neither loaded
// nor loading, so LoadAd will ask for the unit again.
void MAXFullscreenProvider::ClearWaterfallIndex(const std::string& adUnit) {
    const int index = IndexOf(adUnit);
    if (adUnit.empty() || index < 0) return;
    (*m_waterfallData)[index].impressionData = std::make_shared<MAXImpressionDataWrapper>();
}

std::shared_ptr<const CoreMediatorImpressionData> MAXFullscreenProvider::ShownImpression() const {
    return AdsProviderMAX::MakeImpression(CurrentImpressionData, m_format);
}

// Shared by both formats. The payment and the location go into the record before it is sent, so
// that the report carries them.
void MAXFullscreenProvider::RevenuePaid(const AdInfo& info, const char* logPrefix) {
    AdsProviderMAX::Log(std::string(logPrefix) + info.networkName + ", revenue: " + AdsProviderMAX::Number(info.revenue));
    // Never null here: the constructor, ShowAd and both AdAttemptCompleted methods put a record in
    // place.
    CurrentImpressionData->AdPaid(info);
    CurrentImpressionData->SetAdLocation(m_currentAdLocation);
    m_adsProvider.SendCustomImpressionData(*CurrentImpressionData, "paid", true);
    // The figures of the ad on screen, not of the one that would come next.
    if (auto impression = ShownImpression()) AdEvents::SendMediatorRevenuePaidEvent(*impression);
}

// Interstitials.

MAXInterstitialsProvider::MAXInterstitialsProvider(AdsProviderMAX& adsProvider)
    : MAXFullscreenProvider(adsProvider, MAXAdProviderUtils::WaterfallList::Interstitial, AdFormat::INTERSTITIAL) {
    AdsProviderMAX::Log("MAX Int - Initialising interstitials ad system");
    Start();
}

// Two units are kept loaded when the double system is on, otherwise one, also when a settings
// section is absent. With multiple waterfalls enabled WaterfallFromSettings ignores this number.
int MAXInterstitialsProvider::SingleCount() const {
    ZUDiru::Umbrella::GameSettingsAccess* access = ZUDiru::Umbrella::GameSettings();
    auto tree = access ? access->GetGameSettings() : nullptr;
    auto ads = tree ? tree->Ads() : nullptr;
    auto interstitials = ads ? ads->Interstitials() : nullptr;
    return interstitials && interstitials->EnableDoubleIntSystem() ? 2 : 1;
}

void MAXInterstitialsProvider::LogLoad(const std::string& adUnit) {
    AdsProviderMAX::Log("MAX Int - Load interstitial load ad unit: " + adUnit);
}

void MAXInterstitialsProvider::LogBestIndex(int before, int after) {
    (void)before;
    AdsProviderMAX::Log("MAX - Interstitial next waterfall index: " + std::to_string(after));
}

void MAXInterstitialsProvider::RaiseLoadStarted() { AdsProviderBase::OnInterstitialAdLoad(); }

// Hook stores an unsubscribe call for each handler, and the base destructor runs them.
void MAXInterstitialsProvider::SubscribeSdk() {
    auto& cb = Sdk().Interstitial;
    Hook(m_unsubscribe, cb.loaded, [this](const std::string& u, const AdInfo& i) { OnInterstitialLoadedEvent(u, i); });
    Hook(m_unsubscribe, cb.loadFailed,
         [this](const std::string& u, const AdError& e) { OnInterstitialLoadFailedEvent(u, e); });
    Hook(m_unsubscribe, cb.displayed,
         [this](const std::string& u, const AdInfo& i) { OnInterstitialDisplayedEvent(u, i); });
    Hook(m_unsubscribe, cb.clicked, [this](const std::string& u, const AdInfo& i) { OnInterstitialClickedEvent(u, i); });
    Hook(m_unsubscribe, cb.hidden, [this](const std::string& u, const AdInfo& i) { OnInterstitialHiddenEvent(u, i); });
    Hook(m_unsubscribe, cb.displayFailed, [this](const std::string& u, const AdError& e, const AdInfo& i) {
        OnInterstitialAdFailedToDisplayEvent(u, e, i);
    });
    Hook(m_unsubscribe, cb.revenuePaid,
         [this](const std::string& u, const AdInfo& i) { OnInterstitialAdRevenuePaidEvent(u, i); });
}

void MAXInterstitialsProvider::ShowAd(const std::string& placement) {
    AdsProviderMAX::Log("MAX Int - ShowAd() best waterfall index: " + std::to_string(BestWaterfallIndex));
    // From here on the best index is known to be within the waterfall, so the entry can be read
    // without a further check.
    if (!IsAdReady()) return;
    m_currentAdLocation = placement;
    const auto& entry = (*m_waterfallData)[BestWaterfallIndex];
    AdsProviderMAX::Log("MAX Int - ShowAd() interstitial ad id: " + entry.adUnitId + " waterfall " +
                        std::to_string(BestWaterfallIndex));
    // Set before the SDK call, because the displayed, paid and hidden handlers read the shown ad
    // from here. The best index may move to another entry while this ad is up.
    CurrentImpressionData = entry.impressionData;
    AdEvents::SendFullscreenAdStartedEvent(AdsProviderMAX::PROVIDER_NAME);
    Sdk().ShowInterstitial(entry.adUnitId, placement);
}

void MAXInterstitialsProvider::OnInterstitialLoadedEvent(const std::string& adUnit, const AdInfo& info) {
    AdsProviderMAX::Log("MAX Int - Interstitial loaded successfully, network: " + info.networkName +
                        " adUnitId: " + adUnit + " revenue: " + AdsProviderMAX::Number(info.revenue));
    RecordLoaded(adUnit, info);
    AdsProviderBase::OnInterstitialAdReady();
}

void MAXInterstitialsProvider::OnInterstitialLoadFailedEvent(const std::string& adUnit, const AdError& error) {
    AdsProviderMAX::Log(std::string("MAX Int - Interstitial load failed, code: ") + error.CodeName() +
                        ", error: " + error.message);
    const int index = IndexOf(adUnit);
    // The record must learn of the failure, since LoadAd passes over units that still count as
    // loading and the retry would skip this one.
    if (index >= 0) (*m_waterfallData)[index].impressionData->LoadFailed();
    ScheduleRetry();
    AdsProviderBase::OnInterstitialAdLoadFailed(error.message);
}

void MAXInterstitialsProvider::OnInterstitialDisplayedEvent(const std::string& adUnit, const AdInfo& info) {
    AdsProviderMAX::Log("MAX Int - Interstitial display success, network: " + info.networkName);
    // The cost comes from the record set by ShowAd, not from the best entry of this moment.
    AdsProviderBase::OnInterstitialAdStarted(
        CoreAdImpressionData(adUnit, std::nullopt, m_currentAdLocation, Cost(CurrentImpressionData)));
    AdsProviderBase::OnInterstitialAdShowSucceeded();
}

void MAXInterstitialsProvider::OnInterstitialClickedEvent(const std::string& adUnit, const AdInfo& info) {
    (void)adUnit;
    AdsProviderMAX::Log("MAX Int - Interstitial ad clicked, network: " + info.networkName);
    AdsProviderBase::OnInterstitialAdClicked(m_currentAdLocation);
}

void MAXInterstitialsProvider::OnInterstitialAdFailedToDisplayEvent(const std::string& adUnit, const AdError& error,
                                                                    const AdInfo& info) {
    AdsProviderMAX::Log("MAX Int - Interstitial display failed, network: " + info.networkName + ", code: " +
                        error.CodeName() + ", message: " + error.message);
    AdsProviderBase::OnInterstitialAdShowFailed(error.message);
    AdEvents::SendFullscreenAdFinishedEvent(AdType::INTERSTITIAL);
    // Clears the entry before LoadAd, which would otherwise take the failed ad for the one on
    // screen and pass it by.
    AdAttemptCompleted(adUnit);
    LoadAd();
}

void MAXInterstitialsProvider::OnInterstitialHiddenEvent(const std::string& adUnit, const AdInfo& info) {
    AdsProviderMAX::Log("MAX Int - Interstitial ad hidden, network: " + info.networkName);
    // Done before the events go out, so a listener that asks for the next ad at once sees the
    // waterfall without the one just closed.
    AdAttemptCompleted(adUnit);
    AdsProviderBase::OnInterstitialAdFinished(adUnit);
    AdEvents::SendFullscreenAdFinishedEvent(AdType::INTERSTITIAL);
    // Comes last and refills the emptied entry. If a listener has already shown another ad, that
    // one is the current record and LoadAd leaves it alone.
    LoadAd();
}

void MAXInterstitialsProvider::OnInterstitialAdRevenuePaidEvent(const std::string& adUnit, const AdInfo& info) {
    (void)adUnit;
    RevenuePaid(info, "MAX Int - Interstitial ad paid, network: ");
}

// Ends the life of the shown ad: its entry gets a blank record, the current record is detached and
// the best index moves on.
void MAXInterstitialsProvider::AdAttemptCompleted(const std::string& adUnitId) {
    AdsProviderMAX::Log("MAX Int - Interstitial ad attempt completed");
    std::string adUnit = adUnitId;
    // With no unit given, as from ClearCurrentAd, the unit is read from the shown ad's own data.
    // If nothing was shown it stays empty and ClearWaterfallIndex does nothing.
    if (adUnit.empty() && CurrentImpressionData && CurrentImpressionData->IsLoaded())
        adUnit = CurrentImpressionData->GetImpressionData()->adUnitIdentifier;
    ClearWaterfallIndex(adUnit);
    // LoadAd skips the entry whose record is the current one, so the old record must be let go or
    // its unit might not be refilled.
    CurrentImpressionData = std::make_shared<MAXImpressionDataWrapper>();
    UpdateBestWaterfallIndex();
}

void MAXInterstitialsProvider::ClearCurrentAd() {
    AdsProviderMAX::Log("MAX - Clearing current interstitial ad");
    AdAttemptCompleted("");
}

// Rewarded videos.

MAXRewardVideosProvider::MAXRewardVideosProvider(AdsProviderMAX& adsProvider)
    : MAXFullscreenProvider(adsProvider, MAXAdProviderUtils::WaterfallList::Reward, AdFormat::REWARD) {
    AdsProviderMAX::Log("MAX - Initialising reward videos ad system");
    Start();
}

// One unit at a time, unless the settings enable multiple waterfalls.
int MAXRewardVideosProvider::SingleCount() const { return 1; }

void MAXRewardVideosProvider::LogLoad(const std::string& adUnit) {
    AdsProviderMAX::Log("MAX - Reward video load ad unit: " + adUnit);
}

void MAXRewardVideosProvider::LogBestIndex(int before, int after) {
    (void)after;
    AdsProviderMAX::Log("MAX - Reward ad next waterfall index: " + std::to_string(before));
}

void MAXRewardVideosProvider::RaiseLoadStarted() { AdsProviderBase::OnRewardedAdLoad(); }

// Unlike interstitials there is a reward callback too, which may come before or after the hidden
// one; the handlers for both cope with either order.
void MAXRewardVideosProvider::SubscribeSdk() {
    auto& cb = Sdk().Rewarded;
    Hook(m_unsubscribe, cb.loaded, [this](const std::string& u, const AdInfo& i) { OnRewardedAdLoadedEvent(u, i); });
    Hook(m_unsubscribe, cb.loadFailed,
         [this](const std::string& u, const AdError& e) { OnRewardedAdLoadFailedEvent(u, e); });
    Hook(m_unsubscribe, cb.displayed, [this](const std::string& u, const AdInfo& i) { OnRewardedAdDisplayedEvent(u, i); });
    Hook(m_unsubscribe, cb.clicked, [this](const std::string& u, const AdInfo& i) { OnRewardedAdClickedEvent(u, i); });
    Hook(m_unsubscribe, cb.revenuePaid,
         [this](const std::string& u, const AdInfo& i) { OnRewardedAdRevenuePaidEvent(u, i); });
    Hook(m_unsubscribe, cb.hidden, [this](const std::string& u, const AdInfo& i) { OnRewardedAdHiddenEvent(u, i); });
    Hook(m_unsubscribe, cb.displayFailed, [this](const std::string& u, const AdError& e, const AdInfo& i) {
        OnRewardedAdFailedToDisplayEvent(u, e, i);
    });
    Hook(m_unsubscribe, cb.receivedReward,
         [this](const std::string& u, const platform::mediation::Reward& r, const AdInfo& i) {
             OnRewardedAdReceivedRewardEvent(u, r, i);
         });
}

void MAXRewardVideosProvider::ShowAd(const std::string& placement) {
    // Stored before the ready check, so the placement changes even when no ad can be shown.
    m_currentAdLocation = placement;
    AdsProviderMAX::Log("MAX Reward - ShowAd() best waterfall index: " + std::to_string(BestWaterfallIndex));
    if (!IsAdReady()) return;
    // A reward that came after the last video's wait had run out belongs to that video.
    ClearAdFlags();
    const auto& entry = (*m_waterfallData)[BestWaterfallIndex];
    AdsProviderMAX::Log("MAX Reward - ShowAd() reward ad id: " + entry.adUnitId + " waterfall " +
                        std::to_string(BestWaterfallIndex));
    // The reward, skip and revenue paths all work on this record, whichever entry ranks best by
    // then.
    CurrentImpressionData = entry.impressionData;
    AdEvents::SendFullscreenAdStartedEvent(AdsProviderMAX::PROVIDER_NAME);
    Sdk().ShowRewardedAd(entry.adUnitId, placement);
}

void MAXRewardVideosProvider::OnRewardedAdLoadedEvent(const std::string& adUnit, const AdInfo& info) {
    AdsProviderMAX::Log("MAX - Reward ad loaded successfully, network: " + info.networkName + " adUnitId: " + adUnit +
                        " revenue: " + AdsProviderMAX::Number(info.revenue));
    RecordLoaded(adUnit, info);
    AdsProviderBase::OnRewardedVideoAdLoaded();
}

void MAXRewardVideosProvider::OnRewardedAdLoadFailedEvent(const std::string& adUnit, const AdError& error) {
    AdsProviderMAX::Log(std::string("MAX - Reward video ad load failed, code: ") + error.CodeName() +
                        ", error: " + error.message);
    const int index = IndexOf(adUnit);
    // Ends the load in the record, so that the retry scheduled next can ask for this unit again.
    if (index >= 0) (*m_waterfallData)[index].impressionData->LoadFailed();
    ScheduleRetry();
}

void MAXRewardVideosProvider::OnRewardedAdDisplayedEvent(const std::string& adUnit, const AdInfo& info) {
    (void)adUnit;
    AdsProviderMAX::Log("MAX - Reward video ad display success, network: " + info.networkName);
    // The ad is identified by the unique id of its record here, while the interstitial event
    // passes the ad unit.
    AdsProviderBase::OnRewardedVideoAdStarted(CoreAdImpressionData(
        CurrentImpressionData->GetAdUniqueID(), std::nullopt, m_currentAdLocation, Cost(CurrentImpressionData)));
}

void MAXRewardVideosProvider::OnRewardedAdClickedEvent(const std::string& adUnit, const AdInfo& info) {
    (void)adUnit;
    AdsProviderMAX::Log("MAX - Reward video ad clicked, network: " + info.networkName);
    AdsProviderBase::OnRewardedVideoAdClicked(m_currentAdLocation);
}

void MAXRewardVideosProvider::OnRewardedAdRevenuePaidEvent(const std::string& adUnit, const AdInfo& info) {
    (void)adUnit;
    RevenuePaid(info, "MAX - Reward video ad paid, network: ");
}

void MAXRewardVideosProvider::OnRewardedAdFailedToDisplayEvent(const std::string& adUnit, const AdError& error,
                                                              const AdInfo& info) {
    (void)adUnit;
    AdsProviderMAX::Log("MAX - Reward video ad display failed, network: " + info.networkName + ", code: " +
                        error.CodeName() + ", message: " + error.message);
    AdsProviderBase::OnRewardedVideoAdShowFailed(error.CodeValue(), error.message);
    AdEvents::SendFullscreenAdFinishedEvent(AdType::REWARD);
    // Must be sent before AdAttemptCompleted, which swaps the failed ad's record for a blank one.
    m_adsProvider.SendCustomImpressionData(*CurrentImpressionData, "error", false);
    AdAttemptCompleted();
    LoadAd();
}

// Closing the video does not settle the outcome by itself. If the reward is already in, it is paid
// out at once; if not, a wait begins that ends in either a late reward or a skip.
void MAXRewardVideosProvider::OnRewardedAdHiddenEvent(const std::string& adUnit, const AdInfo& info) {
    (void)adUnit;
    AdsProviderMAX::Log("MAX - Reward video ad hidden, network: " + info.networkName +
                        " isAdRewarded: " + AdsProviderMAX::Flag(m_isAdRewarded));
    m_isAdClosed = true;
    if (m_isAdRewarded) RewardWatchedAd();
    else WaitBeforeSkippingAd();
}

void MAXRewardVideosProvider::OnRewardedAdReceivedRewardEvent(const std::string& adUnit,
                                                             const platform::mediation::Reward& reward,
                                                             const AdInfo& info) {
    (void)adUnit;
    (void)reward;
    AdsProviderMAX::Log("MAX - Reward video ad rewarded, network: " + info.networkName);
    // When the video is still open this flag is all that happens, and the payout follows in
    // OnRewardedAdHiddenEvent.
    m_isAdRewarded = true;
    // The video is closed and its wait still runs, so the late reward wins: the wait is stopped
    // first, or the same video would be reported as skipped as well.
    if (m_isAdClosed && m_skipWait.IsRunning()) {
        StopTask(m_skipWait);
        RewardWatchedAd();
    }
}

// Gives a late reward AD_REWARD_MAX_WAIT_TIME seconds to arrive. If none does, the video counts as
// skipped, the ad is cleared and the next load starts.
void MAXRewardVideosProvider::WaitBeforeSkippingAd() {
    // Real time: a game paused (time scale 0) behind the video must still hear the skip.
    m_skipWait = WaitAndDo(
        AD_REWARD_MAX_WAIT_TIME,
        [this] {
            // Emptied before the events, so a reward arriving from now on no longer finds a
            // running wait to cancel.
            m_skipWait = {};
            AdsProviderBase::OnRewardedVideoAdSkipped();
            AdEvents::SendFullscreenAdFinishedEvent(AdType::REWARD);
            ClearAdFlags();
            AdAttemptCompleted();
            LoadAd();
        },
        true);
}

// Reached from the hidden handler when the reward came first, and from the reward handler when it
// came during the wait. Either way the outcome is reported first and the ad is cleared after it.
void MAXRewardVideosProvider::RewardWatchedAd() {
    AdsProviderBase::OnRewardedVideoAdRewarded();
    AdEvents::SendFullscreenAdFinishedEvent(AdType::REWARD);
    ClearAdFlags();
    AdAttemptCompleted();
    // After AdAttemptCompleted, so that the unit just watched has a blank record and is asked for
    // again.
    LoadAd();
}

void MAXRewardVideosProvider::ClearAdFlags() {
    // This empties the handle without stopping a wait that is still running, which is why the
    // reward handler calls StopTask first.
    m_skipWait = {};
    m_isAdRewarded = false;
    m_isAdClosed = false;
}

// Takes no ad unit, unlike the interstitial version: the shown ad's record names it. If nothing
// was shown, no entry is cleared.
void MAXRewardVideosProvider::AdAttemptCompleted() {
    AdsProviderMAX::Log("MAX - Reward video ad attempt completed");
    // The entry of the ad that was shown, which need not be the best one by now.
    if (CurrentImpressionData && CurrentImpressionData->IsLoaded())
        ClearWaterfallIndex(CurrentImpressionData->GetImpressionData()->adUnitIdentifier);
    CurrentImpressionData = std::make_shared<MAXImpressionDataWrapper>();
    // Last, because the cleared entry must no longer count as loaded when the best one is chosen.
    UpdateBestWaterfallIndex();
}

}  // namespace VLAds::Ads
