#include "meta/home/HomeScreenWiring.h"

#include <memory>

#include "core/analytics/AnalyticsDataPacketManager.h"
#include "engine/scene/GameObject.h"
#include "gameplay/analytics/HomeScreenAnalytics.h"
#include "gameplay/analytics/HomeScreenDataPacket.h"
#include "meta/home/TabToolbarEvents.h"
#include "meta/home/TapTracker.h"

namespace {

std::function<bool()>& DecorationEnabled() {
    static std::function<bool()> enabled;
    return enabled;
}

}  // namespace

void HomeScreenWiring::SetDecorationEnabled(std::function<bool()> enabled) { DecorationEnabled() = std::move(enabled); }

void HomeScreenWiring::Start() {
    std::shared_ptr<HomeScreenDataPacket> packet =
        VLAnalytics::Analytics::AnalyticsDataPacketManager::GetPacket<HomeScreenDataPacket>();
    if (packet) {
        packet->ResetValues();
        const bool decoration = DecorationEnabled() && DecorationEnabled()();
        packet->SetContext(decoration ? "Brushvale" : "Image");
    }
    engine::Handle<TapTracker> tracker = GetComponent<TapTracker>();
    if (!tracker) tracker = gameObject()->AddComponent<TapTracker>();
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
            if (!wiring) return;
            if (HomeScreenAnalytics* analytics = wiring->GetComponent<HomeScreenAnalytics>().get())
                analytics->OnTabChange(index, immediately);
        },
        this);
}

void HomeScreenWiring::OnDisable() { TabToolbarEvents::TabChange.UnsubscribeOwner(this); }
