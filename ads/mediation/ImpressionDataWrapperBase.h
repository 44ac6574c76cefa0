#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/ads/CoreCompetitorImpressionData.h"
#include "engine/time/Time.h"

namespace VLAds::Ads {

// What a provider knows of the ad loaded on one ad unit: the SDK's record of
// it (T), when its load started and ended, a unique id given to the loaded
// ad, where it was shown and whom it beat in the provider auction.
template <class T>
class ImpressionDataWrapperBase {
public:
    virtual ~ImpressionDataWrapperBase() = default;

    // Where the ad was shown (set when its revenue is paid).
    std::string AdImpressionLocation;

    virtual void StartLoad() {
        m_loading = true;
        m_loadStartTime = Now();
    }
    virtual const std::optional<T>& GetImpressionData() const { return m_impressionData; }
    // Time spent in the background does not count as load time.
    virtual void OnPauseChanged(bool isPaused) {
        const int64_t now = Now();
        if (isPaused) m_lastPauseTime = now;
        else if (m_loading && m_lastPauseTime > 0) m_loadStartTime += now - m_lastPauseTime;
    }
    // Milliseconds; none unless both ends are known and in order.
    virtual std::optional<int64_t> GetLoadDuration() const {
        if (m_loadedTime > 0 && m_loadStartTime > 0 && m_loadStartTime < m_loadedTime)
            return m_loadedTime - m_loadStartTime;
        return std::nullopt;
    }
    virtual void SetAdLocation(const std::string& adLocation) { AdImpressionLocation = adLocation; }
    virtual void SetCompetitorImpressionData(std::optional<CoreCompetitorImpressionData> competitorData) {
        m_competitorImpressionData = std::move(competitorData);
    }
    virtual std::string GetAdUniqueID() const { return m_adUniqueId; }
    virtual bool IsLoaded() const { return m_impressionData.has_value(); }

    virtual CoreCompetitorImpressionData GetCompetitorImpressionData() = 0;
    virtual void AdLoaded(const T& impressionData) = 0;
    virtual void AdPaid(const T& impressionData) = 0;
    virtual std::optional<double> GetRevenue() const = 0;
    virtual std::string GetJsonRepresentation() const = 0;

protected:
    // Epoch milliseconds of the device's (injectable) wall clock.
    static int64_t Now() { return engine::Time::EpochMilliseconds(); }

    std::optional<T> m_impressionData;
    std::string m_adUniqueId;
    bool m_loading = false;
    int64_t m_loadStartTime = 0;
    int64_t m_loadedTime = 0;
    int64_t m_lastPauseTime = 0;
    std::optional<CoreCompetitorImpressionData> m_competitorImpressionData;
};

}  // namespace VLAds::Ads
