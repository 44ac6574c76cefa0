/*
 * Gathers the attribution settings from two places in the model: the list of custom events and the
 * General part.
 */
#include "settings/adapters/services/AppsFlyerAdapter.h"

#include "settings/adapters/services/AppsFlyerCustomEventsAdapter.h"
#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AppsFlyerAdapter::AppsFlyerAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) return;
    // Adapted ahead of the General check so the events survive a missing General.
    SetCustomEvents(AdaptEach<AppsFlyerCustomEventsAdapter>(model->CustomEvents()));
    auto general = model->General();
    // Without General the plain values keep their defaults, but both conversion tables become
    // empty lists. With no model at all the constructor has already returned and leaves them
    // untouched.
    if (!general) {
        SetConversionTable(MakeList<float>({}));
        SetConversionTableWithStrings(MakeList<Text>({}));
        return;
    }
    SetSystemDisableAfterHours(general->SystemDisableAfterHours());
    SetAttributionWindow(general->AttributionWindow());
    SetConversionMethod(ToText(general->ConversionMethod()));
    SetConversionTable(CopyList(general->ConversionTable()));
    SetConversionTableWithStrings(CopyTexts(general->ConversionTableWithStrings()));
    SetSendConversionData(general->SendConversionData());
    SetSendRevenueData(general->SendRevenueData());
    SetIdleThresholdSeconds(general->IdleThresholdSeconds());
}

}  // namespace VLGameSettings
