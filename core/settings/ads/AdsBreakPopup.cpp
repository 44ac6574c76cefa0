/*
 * Implements the stored ad-break pop-up values; the background colour is null, not an empty
 * string, until set.
 */
#include "core/settings/ads/AdsBreakPopup.h"

#include <utility>

namespace VLGameSettings {

AdsBreakPopup::~AdsBreakPopup() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAdsBreakPopup, Type, Name)
VLGAMESETTINGS_ADS_BREAK_POPUP_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
