/*
 * Decides whether an ad is shown and ties each one to an analytics event by an integer key. A show
 * call opens the event, passes the key into the callbacks given to the ads service, and the first
 * answer closes the event before the caller's own callback runs. State shared by those callbacks
 * lives on the heap, since the show call may have returned by the time they run. Analytics
 * failures are logged and turned into a negative key, so the ad goes ahead without an event.
 */
#include "gameplay/analytics/AdsAnalytics.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "core/ads/AdEvents.h"
#include "core/analytics/AnalyticsDataPacketManager.h"
#include "core/analytics/BalancyInventoryDataPacket.h"
#include "core/analytics/schemas/GenericEvent.h"
#include "core/debug/Debugger.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/Umbrella.h"
#include "gameplay/analytics/GameStateDataPacket.h"
#include "gameplay/analytics/GameplayAnalyticsEvent.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/liveops/DataEditor.h"

namespace VLAnalytics::Analytics {

namespace {

using ZUDiru::Debugging::Debugger;

// Accepts an empty action, which is what lets callers leave out the fail callback. Exceptions from
// game code are logged here and do not travel back into the ads service that made the call; the
// first argument only labels the log entry.
void Run(const char* what, const AdsAnalytics::Action& action) {
    if (!action) return;
    try {
        action();
    } catch (const std::exception& e) {
        Debugger::Error(std::string("AdsAnalytics ") + what + " failed: " + e.what());
    } catch (...) {
        Debugger::Error(std::string("AdsAnalytics ") + what + " failed");
    }
}

}  // namespace

// Shared by both kinds of ad, so a newer event replaces the key of one still open. The show
// methods carry their own key and do not depend on this one.
int32_t AdsAnalytics::s_key = 0;

// The interval counts from level 1, not from the start level. With start 5 and every 3, index 4
// (level 5) is refused because 5 % 3 = 2, and index 5 (level 6) is the first one due. Without
// settings the defaults are start 0 and every 1, which make every level due.
bool AdsAnalytics::IsInterstitialDue(int32_t currentLevelIndex) {
    if (Vorlen::HasPurchasedNoAds()) return false;
    int32_t startLevel = 0;
    int32_t everyXLevels = 1;
    if (auto settings = Balancy::DataEditor::Gameplay::AdSettings()) {
        startLevel = settings->InterstitialStartLevel();
        everyXLevels = settings->InterstitialEveryXLevels();
    }
    // Guards the modulo below against a zero divisor.
    everyXLevels = std::max(1, everyXLevels);
    // Widened before adding one, so the largest 32-bit index does not overflow.
    const int64_t level = static_cast<int64_t>(currentLevelIndex) + 1;
    return level >= startLevel && level % everyXLevels == 0;
}

void AdsAnalytics::ShowInterstitialAd(const std::string& location, Action finished) {
    // When no ad is due, the callback runs inside this call and no event is opened.
    if (!IsInterstitialDue(Vorlen::CurrentLevel())) {
        Run("interstitial finished", finished);
        return;
    }
    const int32_t key = StartAdsEvent(TYPE_INTERSTITIAL, location);
    // The outcome is whether the ad reached the screen, known when it ends.
    struct Request {
        bool shown = false;
        bool answered = false;
        engine::EventToken token = 0;
    };
    auto request = std::make_shared<Request>();
    // Subscribed before the ad is requested, so a show signalled during the request is not missed.
    // The token is kept in the shared request because the closing callback needs it to
    // unsubscribe.
    request->token = VLAds::Ads::AdEvents::InterstitialAdShown.Subscribe([request, location](const std::string& shownAt) {
        // A signal without a location is taken as this ad's; one naming another location is
        // ignored, as is one that comes after the end.
        if (!request->answered && (shownAt == location || shownAt.empty())) request->shown = true;
    });
    Vorlen::ShowInterstitialAd(location, [request, key, finished = std::move(finished)] {
        if (request->answered) return;
        // Set before anything else runs, so a repeated answer, even one set off by the callback
        // itself, neither closes the event nor calls finished again.
        request->answered = true;
        VLAds::Ads::AdEvents::InterstitialAdShown.Unsubscribe(request->token);
        SendAdsEvent(key, request->shown);
        Run("interstitial finished", finished);
    });
}

void AdsAnalytics::ShowRewardAd(const std::string& location, Action success, Action fail) {
    // Opened first: a service that answers at once closes this very event.
    const int32_t key = StartAdsEvent(TYPE_REWARD, location);
    // One flag for both callbacks: the first answer settles the outcome, and a success that
    // follows a fail is dropped.
    auto answered = std::make_shared<bool>(false);
    Vorlen::ShowRewardAd(
        location,
        [answered, key, success = std::move(success)] {
            if (*answered) return;
            *answered = true;
            SendAdsEvent(key, true);
            Run("reward success", success);
        },
        [answered, key, fail = std::move(fail)] {
            if (*answered) return;
            *answered = true;
            SendAdsEvent(key, false);
            Run("reward fail", fail);
        });
}

int32_t AdsAnalytics::StartAdsEvent(const std::string& adType, const std::string& location) {
    ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics();
    if (!analytics) return -1;
    try {
        auto event = std::make_shared<GenericEvent>();
        event->SetEventName(EVENT_NAME);
        // The outcome starts as false and is overwritten by SendAdsEvent.
        event->SetBoolParam(0, false);
        event->SetStringParam(0, adType);
        event->SetStringParam(1, location);
        const int32_t key = analytics->AddEventWithKey(event);
        // A refused event leaves the latest key unchanged and skips building the packets.
        if (key < 0) return -1;
        s_key = key;
        event->GetDataDictionary().insert_or_assign(
            GameplayAnalyticsEvent::VERY_LONG_STRING,
            AnalyticsDataPacketManager::GetJsonFromKeys({GameStateDataPacket::TypeName, BalancyInventoryDataPacket::TypeName}));
        return key;
    } catch (const std::exception& e) {
        Debugger::Error(std::string("ad_watch event failed: ") + e.what());
    } catch (...) {
        Debugger::Error("ad_watch event failed");
    }
    return -1;
}

void AdsAnalytics::SendAdsEvent(int32_t key, bool success) {
    ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics();
    // Negative keys come from a failed start, so callers can pass the key on without checking it.
    if (!analytics || key < 0) return;
    try {
        std::shared_ptr<GenericEvent> event = analytics->GetOrJoinEventWithKey<GenericEvent>(key);
        if (!event) return;
        event->SetEventName(EVENT_NAME);
        event->SetBoolParam(0, success);
        analytics->CloseEventWithKey<GenericEvent>(key);
    } catch (const std::exception& e) {
        Debugger::Error(std::string("ad_watch event failed: ") + e.what());
    } catch (...) {
        Debugger::Error("ad_watch event failed");
    }
}

}  // namespace VLAnalytics::Analytics
