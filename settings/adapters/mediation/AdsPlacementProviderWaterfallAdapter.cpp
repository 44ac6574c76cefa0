/*
 * Turns one flag value per ad format into a list of mediator names. The constructor reads the
 * flags and the static helper decodes them, so all five formats share one name table and one
 * order.
 */
#include "settings/adapters/mediation/AdsPlacementProviderWaterfallAdapter.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AdsPlacementProviderWaterfallAdapter::AdsPlacementProviderWaterfallAdapter(const std::shared_ptr<const Model>& model) {
    using Balancy::Models::AdsPlacementProviders;
    // No bits set, so a missing model yields an empty list for each format rather than an unset
    // one.
    const AdsPlacementProviders none = static_cast<AdsPlacementProviders>(0);
    SetInterstitial(GetSelectedEnumValues(model ? model->Interstitial() : none));
    SetPlayable(GetSelectedEnumValues(model ? model->Playable() : none));
    SetReward(GetSelectedEnumValues(model ? model->Reward() : none));
    SetBanner(GetSelectedEnumValues(model ? model->Banner() : none));
    SetNative(GetSelectedEnumValues(model ? model->Native() : none));
}

List<Text> AdsPlacementProviderWaterfallAdapter::GetSelectedEnumValues(Balancy::Models::AdsPlacementProviders flags) {
    using Balancy::Models::AdsPlacementProviders;
    // The enumeration's values in ascending numeric order.
    static const std::pair<AdsPlacementProviders, const char*> kValues[] = {
        {AdsPlacementProviders::IronSource, "IronSource"},
        {AdsPlacementProviders::MAX, "MAX"},
    };
    std::vector<Text> names;
    for (const auto& [value, name] : kValues) {
        // Any shared bit selects the name, and bits outside the table are ignored. A new mediator
        // needs its own row, placed by value, or it never appears in the lists.
        if ((static_cast<int32_t>(flags) & static_cast<int32_t>(value)) != 0) names.emplace_back(name);
    }
    return MakeList(std::move(names));
}

}  // namespace VLGameSettings
