/*
 * Copies the app ids and banner timings from the General part of the model at construction.
 */
#include "settings/adapters/mediation/AdsMediatorOstrelAdapter.h"

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AdsMediatorOstrelAdapter::AdsMediatorOstrelAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) return;
    auto general = model->General();
    if (!general) return;
    SetAppIdAndroid(ToText(general->AppIdAndroid()));
    SetAppIdIOS(ToText(general->AppIdIOS()));
    // Both timings pass through without conversion, so they stay in the unit the model uses.
    SetBannerRefreshTimeInMs(general->BannerRefreshTimeInMs());
    SetRetryBannerAdsRequestTimeAfterLostBidInMs(general->RetryBannerAdsRequestTimeAfterLostBidInMs());
}

}  // namespace VLGameSettings
