#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ads/AdsProviderBase.h"
#include "core/ads/CoreCompetitorImpressionData.h"

namespace VLAds::Ads {

// The providers that may serve one ad format, and the auction that picks the
// one to use: among providers holding a loaded ad with a known revenue, the
// highest revenue wins and the best other one is its runner-up.
class AdsProviderWaterfallBase {
public:
    using ProviderPtr = std::shared_ptr<AdsProviderBase>;
    static constexpr int64_t JSON_MAX_CHARACTER_COUNT = 4000;

    virtual ~AdsProviderWaterfallBase() = default;

    virtual void SetCompetitorData(const CoreCompetitorImpressionData& competitorData,
                                   AdsProviderBase& selectedProvider) = 0;
    virtual AdsProviderBase::Impression GetCoreImpressionData(AdsProviderBase* provider) = 0;
    virtual std::string GetWaterfallTypeNameForDebugLogs() const = 0;

    // Null and a second provider of the same name are ignored.
    void AddProviderToTheWaterfall(const ProviderPtr& provider);
    bool IsProviderInTheWaterfall(const std::string& providerName) const;
    const std::vector<ProviderPtr>& GetListOfProviders() const { return m_listOfProviders; }

    // The pick; the provider returned also gets fresh competitor data.
    ProviderPtr GetWinningProviderToUse();
    ProviderPtr GetCurrentProviderInUse() { return GetWinningProviderToUse(); }

    ProviderPtr GetWinnerProvider();
    ProviderPtr GetRunnerUpProvider(const ProviderPtr& winner);
    std::vector<ProviderPtr> GetListOfReadyProviders();
    bool IsCompetitorRevenueBigger(AdsProviderBase* provider, AdsProviderBase* competitor);
    bool IsProviderRevenueReady(AdsProviderBase* provider);
    void SetCompetitorsBidAndData(const ProviderPtr& selectedProvider, const ProviderPtr& runnerUpProvider);
    static CoreCompetitorImpressionData GetCompetitorData(std::optional<double> competitorBestBid,
                                                          std::string competitorName,
                                                          std::optional<std::string> allCompetitorsAuctionResultJson);
    // Name -> the mediator's JSON of every provider, nested; none when no
    // provider has any JSON.
    std::optional<std::string> GetAllCompetitorsJson();
    static int64_t GetMediatorJsonMaxCount();
    // JSON objects and lists embedded as strings inside a JSON text come out
    // as nested values; a text that is not JSON comes back unchanged.
    static std::string BeautifyJsonSubstring(const std::string& str);

private:
    std::optional<double> RevenueOf(AdsProviderBase* provider);

    std::vector<ProviderPtr> m_listOfProviders;
};

class AdsProviderInterstitialWaterfall final : public AdsProviderWaterfallBase {
public:
    void SetCompetitorData(const CoreCompetitorImpressionData& competitorData,
                           AdsProviderBase& selectedProvider) override {
        selectedProvider.SetCompetitorDataInterstitial(competitorData);
    }
    AdsProviderBase::Impression GetCoreImpressionData(AdsProviderBase* provider) override {
        return provider ? provider->GetCoreInterstitialImpressionData() : nullptr;
    }
    std::string GetWaterfallTypeNameForDebugLogs() const override { return "Interstitial"; }
};

class AdsProviderRewardedWaterfall final : public AdsProviderWaterfallBase {
public:
    void SetCompetitorData(const CoreCompetitorImpressionData& competitorData,
                           AdsProviderBase& selectedProvider) override {
        selectedProvider.SetCompetitorDataRewarded(competitorData);
    }
    AdsProviderBase::Impression GetCoreImpressionData(AdsProviderBase* provider) override {
        return provider ? provider->GetCoreRewardImpressionData() : nullptr;
    }
    std::string GetWaterfallTypeNameForDebugLogs() const override { return "Reward"; }
};

class AdsProviderBannersWaterfall final : public AdsProviderWaterfallBase {
public:
    void SetCompetitorData(const CoreCompetitorImpressionData& competitorData,
                           AdsProviderBase& selectedProvider) override {
        selectedProvider.SetCompetitorDataBanner(competitorData);
    }
    AdsProviderBase::Impression GetCoreImpressionData(AdsProviderBase* provider) override {
        return provider ? provider->GetCoreBannerImpressionData() : nullptr;
    }
    std::string GetWaterfallTypeNameForDebugLogs() const override { return "Banner"; }
};

class AdsProviderNativeWaterfall final : public AdsProviderWaterfallBase {
public:
    void SetCompetitorData(const CoreCompetitorImpressionData& competitorData,
                           AdsProviderBase& selectedProvider) override {
        selectedProvider.SetCompetitorDataNative(competitorData);
    }
    AdsProviderBase::Impression GetCoreImpressionData(AdsProviderBase* provider) override {
        return provider ? provider->GetCoreNativeImpressionData() : nullptr;
    }
    std::string GetWaterfallTypeNameForDebugLogs() const override { return "Native"; }
};

}  // namespace VLAds::Ads
