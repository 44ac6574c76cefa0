/*
 * Copies the ad-break pop-up's values and turns its background colour from four float channels
 * into a hex string. Without a model the colour code is not computed and keeps its stored default.
 */
#include "settings/adapters/ads/AdsBreakPopupAdapter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AdsBreakPopupAdapter::AdsBreakPopupAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) return;
    SetMinRewardAmountInt(model->MinRewardAmountInt());
    SetMinRewardAmountRV(model->MinRewardAmountRV());
    SetBackgroundTransparency(model->BackgroundTransparency());
    // Only the type changes, with no division by 100: 50 becomes 50.0, not 0.5.
    SetRewardPercentageInt(ToFloat(model->RewardPercentageInt()));
    SetRewardPercentageRV(ToFloat(model->RewardPercentageRV()));
    SetEnableRVOption(model->EnableRVOption());
    SetNoRewardOffered(model->NoRewardOffered());
    SetAutoplayIntAfterMs(Widen(model->AutoPlayIntAfterMS()));
    SetDelayUntilNoThanksMs(Widen(model->DelayUntilNoThanksMS()));
    SetEnableCollectButton(model->EnableCollectButton());
    const Balancy::Models::Color& colour = model->BackgroundColor();
    SetBackgroundColorHexCode(ToHtml(colour.r, colour.g, colour.b, colour.a));
}

namespace {

// NaN counts as 0; nearbyint rounds a half to the even neighbour.
uint32_t ToByte(float channel) {
    // Must come before the clamp, which would let NaN through, and converting NaN to an integer is
    // undefined.
    if (std::isnan(channel)) return 0;
    const double clamped = std::clamp(static_cast<double>(channel), 0.0, 1.0);
    // For 0.5 the product is 127.5, which goes to the even 128, printed as 80.
    return static_cast<uint32_t>(std::nearbyint(clamped * 255.0));
}

}  // namespace

std::string AdsBreakPopupAdapter::ToHtml(float r, float g, float b, float a) {
    // Exactly '#', eight hex digits and the terminating zero; ToByte never exceeds 255, so two
    // digits per channel are enough.
    char text[10];
    std::snprintf(text, sizeof(text), "#%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
    return text;
}

}  // namespace VLGameSettings
