#pragma once

#include <memory>
#include <string>

#include "core/settings/ads/AdsBreakPopup.h"
#include "settings/models/settings/ads/AdsBreakPopup.h"

namespace VLGameSettings {

// The ad-break pop-up; the percentages become floats (same number), the delays widen, the colour
// becomes "#RRGGBBAA".
// Built over a sub-model that may be absent: then present with default values, nested sections built
// the same way and lists empty.
class AdsBreakPopupAdapter : public StoredAdsBreakPopup {
public:
    using SectionType = AdsBreakPopup;
    using Model = Balancy::Models::Settings::Core::AdsBreakPopup;

    explicit AdsBreakPopupAdapter(const std::shared_ptr<const Model>& model);
    // Each channel clamped to [0, 1], times 255, to the nearest byte (a half to
    // the even one): (1, 0.5, 0, 1) gives "#FF8000FF".
    static std::string ToHtml(float r, float g, float b, float a);
};

}  // namespace VLGameSettings
