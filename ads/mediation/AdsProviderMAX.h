#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ads/mediation/MAXAdProviderUtils.h"
#include "core/ads/AdFormat.h"
#include "core/ads/AdsProviderBase.h"
#include "core/json/JsonValue.h"
#include "platform/mediation/MediationTypes.h"

namespace VLAds::Ads {

class MAXInterstitialsProvider;
class MAXRewardVideosProvider;
class MAXBannersProvider;

// The program's ad provider over the ad-mediation SDK. It starts the SDK with
// the SDK key of the build's settings, passes the player's consent on, and
// once the SDK is initialised creates one sub-provider per format it was
// dealt. It serves no native ads.
class AdsProviderMAX : public AdsProviderBase {
public:
    static constexpr const char* PROVIDER_NAME = "MAX";
    static constexpr int64_t JSON_MAX_CHARACTER_COUNT = 4000;
    static constexpr float BANNER_HEIGHT_DP = 60.0f;
    static constexpr float BANNER_HEIGHT_IPAD_DP = 90.0f;
    static constexpr double TABLET_DIAGONAL_SCREEN_SIZE = 6.5;  // inches

    // The consent answers (answered, consented) the provider passes on.
    using ConsentSource = std::function<std::pair<bool, bool>()>;

    // The account's SDK key, a setting of the build handed in before Init. It
    // is passed to the SDK only and never logged.
    static void SetSdkKey(std::string key);
    static const std::string& SdkKey();
    // Where the consent answers come from; without one, consent counts as unanswered.
    static void SetConsentSource(ConsentSource source);
    // Registers this kind with the provider registry.
    static void RegisterProviderKind();

    AdsProviderMAX();
    ~AdsProviderMAX() override;

    void Init(engine::Handle<engine::GameObject> parentObject) override;
    int GetWaterfallIndex() override;
    bool IsInterstitialReady() override;
    void ShowInterstitial(const std::string& location, std::function<void()> adShowCalledCallback) override;
    bool IsRewardedVideoAvailable(const std::string& location) override;
    void ShowRewardedVideo(const std::string& location, std::function<void()> adShowCalledCallback) override;
    void OnPauseChanged(bool isPaused) override;
    void LoadBanner() override;
    void SetBannerPosition(BannerPosition pos) override;
    void SetBannerBackgroundColor(const engine::Color& color) override;
    void DestroyBanner() override;
    void SetConsent(bool consented) override;
    std::optional<ZUDiru::Utils::JsonTable> GetWaterfallStatusData() override;
    void SetBannersVisible(bool visible) override;
    std::string GetProviderName() override { return PROVIDER_NAME; }
    float GetBannerHeight() override;
    void ClearInterstitial() override;
    Impression GetCoreInterstitialImpressionData() override;
    Impression GetCoreRewardImpressionData() override;
    Impression GetCoreBannerImpressionData() override;
    Impression GetCoreNativeImpressionData() override { return nullptr; }
    void SetCompetitorDataInterstitial(const CoreCompetitorImpressionData& competitorData) override;
    void SetCompetitorDataRewarded(const CoreCompetitorImpressionData& competitorData) override;
    void SetCompetitorDataBanner(const CoreCompetitorImpressionData& competitorData) override;
    void SetCompetitorDataNative(const CoreCompetitorImpressionData& competitorData) override { (void)competitorData; }

    static void CanUseProvider(const std::function<void(bool)>& canUseCallback);
    void OnSDKInitialised(const platform::mediation::SdkConfiguration& sdkConfiguration);
    // One unified ad-impression event ("loaded", "paid" or "error").
    void SendCustomImpressionData(MAXImpressionDataWrapper& impressionData, const std::string& type,
                                  bool sendInstantly);
    std::string ReturnAllCompetitorsAuctionResultJson(MAXImpressionDataWrapper& impressionData);
    static int64_t GetMediatorJsonMaxCount();
    // "interstitial", "reward", "banner"; none for other formats.
    static std::optional<std::string> GetAdFormatStandard(const std::string& adFormat);
    static bool IsTabletOrIpad();
    static ZUDiru::Utils::JsonTable WaterFallStatusFromListToHashTable(const MaxWaterfall& waterfallInfoList);
    static ZUDiru::Utils::JsonTable GetWaterfallTable(const MaxWaterfallStatusData& waterfall);
    // The auction record of a loaded ad; none when the record is missing or not loaded.
    static Impression MakeImpression(const MAXImpressionRecord& record, AdFormat format);

    bool IsInitialised() const { return m_initialised; }
    MAXImpressionRecord CurrentIntImpressionData() const;
    MAXImpressionRecord CurrentRVImpressionData() const;
    MAXImpressionRecord CurrentBannerImpressionData() const;
    MAXImpressionRecord PendingIntImpressionData() const;
    MAXImpressionRecord PendingRVImpressionData() const;
    MAXInterstitialsProvider* Interstitials() const { return m_interstitialsProvider.get(); }
    MAXRewardVideosProvider* RewardVideos() const { return m_rewardVideosProvider.get(); }
    MAXBannersProvider* Banners() const { return m_bannersProvider.get(); }

    // Log text helpers of the mediation code: numbers as the shortest round
    // trip, flags as "True" and "False".
    static std::string Number(double value);
    static std::string Flag(bool value);
    static void Log(std::string_view text);
    static void LogError(std::string_view text);

private:
    bool m_initialised = false;
    uint64_t m_initToken = 0;
    std::unique_ptr<MAXInterstitialsProvider> m_interstitialsProvider;
    std::unique_ptr<MAXRewardVideosProvider> m_rewardVideosProvider;
    std::unique_ptr<MAXBannersProvider> m_bannersProvider;
};

}  // namespace VLAds::Ads
