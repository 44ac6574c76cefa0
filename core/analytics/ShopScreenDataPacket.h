#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsDataPacketBase.h"

namespace VLAnalytics::Analytics {

// A visit to the shop, key "store_screen": its length, the taps, whether the
// player owns no-ads and whether the latest purchase attempt bought something
// for money or coins (free and watch-an-ad prices do not count).
class ShopScreenDataPacket : public AnalyticsDataPacketBase {
public:
    static constexpr const char* TypeName = "ShopScreenDataPacket";
    static constexpr const char* HASHTABLE_KEY = "store_screen";

    // How a purchased item was paid for.
    enum class PriceKind { Free, Ad, Money, SoftCurrency };

    void FillHashTable(Table& table) override;
    std::string HashtableKey() const override { return HASHTABLE_KEY; }
    void ResetValues() override;

    void IncrementTaps() { ++m_numTaps; }
    // The shop reports every purchase attempt.
    void OnItemPurchased(bool succeeded, PriceKind price);

    // Whether the player owns a "no_ads" item; the game sets who answers.
    using NoAdsOwned = std::function<bool()>;
    static void SetNoAdsOwned(NoAdsOwned source);
    static void ResetForTests();

    int32_t Taps() const { return m_numTaps; }
    bool WasProductPurchased() const { return m_wasProductPurchased; }

private:
    int32_t m_numTaps = 0;
    double m_startTime = 0.0;
    bool m_wasProductPurchased = false;
};

// The decoration level, key "brushvale_level_end", written only while the
// decoration game is on. The decoration game lives above the SDK and sets the
// source of what the packet reports.
class BrushvaleLevelEndDataPacket : public AnalyticsDataPacketBase {
public:
    static constexpr const char* TypeName = "BrushvaleLevelEndDataPacket";
    static constexpr const char* HASHTABLE_KEY = "brushvale_level_end";

    struct Rooms {
        bool enabled = false;
        int32_t activeIndex = -1;  // -1: no room is active
        std::vector<std::string> orderedIds;
        int32_t progress = 0;  // percent of the active room
        int32_t complete = 0;  // rooms whose record is complete
    };
    using Source = std::function<Rooms()>;
    static void SetSource(Source source);
    static void ResetForTests();

    void FillHashTable(Table& table) override;
    std::string HashtableKey() const override { return HASHTABLE_KEY; }
    void ResetValues() override;

    void IncrementTap() { ++m_numTaps; }
    void SetPointsEarned(int32_t points) { m_pointsEarned = points; }

private:
    int32_t m_numTaps = 0;
    double m_startTime = 0.0;
    int32_t m_pointsEarned = 0;
};

}  // namespace VLAnalytics::Analytics
