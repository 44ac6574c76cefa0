/*
 * Returns the stored handles as they stand, an unset one included, so callers test the result
 * before using it. Nothing is created or looked up here.
 */
#include "core/ads/AdsInterface.h"

namespace VLAds::Interface {

engine::Handle<engine::GameObject> AdsInterface::GetRewardAdBlocker() { return m_prefabRewardAdBlocker; }
engine::Handle<engine::GameObject> AdsInterface::GetInterstitialClearPrefab() { return m_prefabInterstitialClear; }
engine::Handle<engine::GameObject> AdsInterface::GetAdBreakPopup() { return m_prefabAdBreakPopup; }
engine::Handle<engine::GameObject> AdsInterface::GetBannerBackgroundPrefab() { return m_prefabBannerBackground; }
engine::Handle<engine::GameObject> AdsInterface::GetNativeView() { return m_nativeViewObject; }

}  // namespace VLAds::Interface
