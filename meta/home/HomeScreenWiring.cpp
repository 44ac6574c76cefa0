/*
 * Runs the home screen's start-up chores and joins its events to the analytics. Start pays owed
 * rewards, logs what the player holds, readies the data packet and begins counting taps. Tab
 * changes are listened to while the component is enabled, and the decoration switch is static, so
 * it can be set before a screen exists.
 */
#include "meta/home/HomeScreenWiring.h"

#include <memory>
#include <optional>
#include <string>

#include "core/analytics/AnalyticsDataPacketManager.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/progress/BaseBank.h"
#include "engine/scene/GameObject.h"
#include "gameplay/analytics/HomeScreenAnalytics.h"
#include "gameplay/analytics/HomeScreenDataPacket.h"
#include "meta/bank/GameBank.h"
#include "meta/home/GiftProgress.h"
#include "meta/home/TabToolbarEvents.h"
#include "meta/home/TapTracker.h"
#include "meta/levelcomplete/RewardsManager.h"

using ZUDiru::Debugging::Debugger;

namespace {

std::function<bool()>& DecorationEnabled() {
    static std::function<bool()> enabled;
    return enabled;
}

}  // namespace

void HomeScreenWiring::SetDecorationEnabled(std::function<bool()> enabled) { DecorationEnabled() = std::move(enabled); }

void HomeScreenWiring::Start() {
    // A kill between a saved win and its level-complete screen left that level's rewards unpaid.
    RewardsManager::PayOwedRewards();
    // What the player holds as the home screen opens (coins, the gift box's fill), for the development log.
    std::string held = "Home screen: ";
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    // Without a bank the log line reads "no coins".
    held += (bank ? std::to_string(bank->FetchCurrentMoney("coin")) : std::string("no")) + " coins";
    if (const std::optional<GiftBoxProgress> gift = HomeGiftProgress::Current())
        held += ", gift box " + std::to_string(gift->filled) + "/" + std::to_string(gift->needed);
    Debugger::Log(held, SharedSystems::GAME_CORE);
    std::shared_ptr<HomeScreenDataPacket> packet =
        VLAnalytics::Analytics::AnalyticsDataPacketManager::GetPacket<HomeScreenDataPacket>();
    if (packet) {
        // Reset comes before the context, so that clearing the packet cannot wipe it.
        packet->ResetValues();
        // An empty std::function throws when called, so it is tested first.
        const bool decoration = DecorationEnabled() && DecorationEnabled()();
        packet->SetContext(decoration ? "Brushvale" : "Image");
    }
    engine::Handle<TapTracker> tracker = GetComponent<TapTracker>();
    if (!tracker) tracker = gameObject()->AddComponent<TapTracker>();
    // A weak reference, so the tracker does not keep the packet alive; with no packet the taps are
    // dropped.
    std::weak_ptr<HomeScreenDataPacket> weak = packet;
    tracker->StartTracking([weak] {
        if (std::shared_ptr<HomeScreenDataPacket> taps = weak.lock()) taps->IncrementTap();
    });
}

void HomeScreenWiring::OnEnable() {
    engine::Handle<HomeScreenWiring> self(this);
    TabToolbarEvents::TabChange.Subscribe(
        [self](int index, bool immediately) {
            HomeScreenWiring* wiring = self.get();
            // The handle is checked when the event arrives, as the object may be gone by then; the
            // analytics are looked up at the same moment.
            if (!wiring) return;
            if (HomeScreenAnalytics* analytics = wiring->GetComponent<HomeScreenAnalytics>().get())
                analytics->OnTabChange(index, immediately);
        },
        this);
}

void HomeScreenWiring::OnDisable() { TabToolbarEvents::TabChange.UnsubscribeOwner(this); }
