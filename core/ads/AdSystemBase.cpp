/*
 * Gives the ad format systems their common lookups in the game settings and the one routine that
 * fills and sends their analytics event. A derived system supplies the schema and picks its own
 * list out of the placement waterfall, while this base does the null checks and adds the shared
 * fields. The facade accessors can return null, and each result is tested before use.
 */
#include "core/ads/AdSystemBase.h"

#include <utility>

#include "core/ads/AdEvents.h"
#include "core/ads/AdsProviderBase.h"
#include "core/analytics/schemas/AdSchema.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/ads/Ads.h"
#include "core/settings/game/XPromo.h"

namespace VLAds::Ads {

// One flag for all systems together, so an ad shown by one is seen by the others. The relaxed
// accesses order no other data between threads.
std::atomic<bool> AdSystemBase::s_isAdShowing{false};

AdSystemBase::AdSystemBase(std::string systemName) : m_systemName(std::move(systemName)) {}

AdSystemBase::~AdSystemBase() = default;

namespace {

// The returned shared pointer keeps the settings object alive while the caller reads its sections,
// even if the facade moves on to another one.
std::shared_ptr<const VLGameSettings::GameSettings> CurrentSettings() {
    ZUDiru::Umbrella::GameSettingsAccess* access = ZUDiru::Umbrella::GameSettings();
    return access ? access->GetGameSettings() : nullptr;
}

}  // namespace

std::optional<std::vector<std::string>> AdSystemBase::GetProvidersWaterfall() {
    std::shared_ptr<const VLGameSettings::GameSettings> settings = CurrentSettings();
    // A missing section gives nullopt, which callers can tell apart from a list that is present
    // but empty.
    if (!settings || !settings->Ads() || !settings->Ads()->PlacementProviderWaterfall()) return std::nullopt;
    return GetWaterfallFromAdsPlacementProvider(*settings->Ads()->PlacementProviderWaterfall());
}

std::string AdSystemBase::GetMediatorName() const {
    return m_currentProviderInUse ? m_currentProviderInUse->GetProviderName() : std::string();
}

// Missing settings or a missing section count as not simulated.
bool AdSystemBase::IsXPromoSimulationMode() {
    std::shared_ptr<const VLGameSettings::GameSettings> settings = CurrentSettings();
    return settings && settings->XPromo() && settings->XPromo()->SimulationMode();
}

void AdSystemBase::OnAdStarted() { AdEvents::SendAdStartedShowEvent(); }

void AdSystemBase::SendPelionAdEvent(AdInteraction interaction, int waterfallChosen) {
    std::unique_ptr<VLAnalytics::Analytics::AdSchema> schema = GetNewAdSchema();
    // A system that returns no schema sends no event for this interaction.
    if (!schema) return;
    // Does nothing in the base; a system that has a unique ad id overrides it.
    SetAdUniqueIDToSchema(*schema);
    schema->SetSimulated(IsXPromoSimulationMode());
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    schema->SetImpressionsCount(core ? core->GetInt("impressions_count", 0) : 0);
    // There is no default case, so a new AdInteraction value needs its own case here; without one
    // the event would go out with no interaction set.
    switch (interaction) {
        case AdInteraction::SHOWN: schema->SetInteractionShown(); break;
        case AdInteraction::CLICKED: schema->SetInteractionClicked(); break;
        case AdInteraction::REWARDED: schema->SetInteractionRewarded(); break;
        case AdInteraction::SKIPPED: schema->SetInteractionSkipped(); break;
        case AdInteraction::CLOSED: schema->SetInteractionClosed(); break;
        case AdInteraction::FAILED: schema->SetInteractionFailed(); break;
    }
    // The default argument 0 leaves the schema's own stack count in place, as does a negative
    // index.
    if (waterfallChosen > 0) schema->SetStackCount(waterfallChosen);
    // The schema is passed by reference and destroyed when this method returns. Without an
    // analytics access the filled event is dropped.
    if (ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics()) analytics->AddEvent(*schema);
}

}  // namespace VLAds::Ads
