#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Balancy::Models {
class VorlenItem;
}
namespace Balancy::Models::SmartObjects {
class StoreItem;
class Price;
}  // namespace Balancy::Models::SmartObjects

// The one way every price is paid: free, rewarded videos, soft currency or
// real money. The answer (paid or not) reaches onComplete exactly once.
class StoreItemExtensions {
public:
    using StoreItem = std::shared_ptr<const Balancy::Models::SmartObjects::StoreItem>;
    using Price = std::shared_ptr<const Balancy::Models::SmartObjects::Price>;
    using Completion = std::function<void(bool)>;

    enum class Kind { RewardedVideo, Free, Soft, RealMoney, NotPayable };

    StoreItemExtensions() = delete;

    static Kind KindOf(const Price& price);
    static void Pay(const Price& price, Completion onComplete, const std::string& adContext, const StoreItem& storeItem,
                    const std::string& analyticInfo);
    static void Purchase(const StoreItem& storeItem, Completion onComplete, const std::string& adContext,
                         const std::string& analyticInfo);
    static bool CanAfford(const Price& price);
    static bool CanAfford(const StoreItem& storeItem);
    static std::shared_ptr<const Balancy::Models::VorlenItem> FirstItem(const Price& price);
    static int32_t FirstValue(const Price& price);

    // What the price shows as the real-money answer's currency and amount: the fetched store product's.
    static void SendIAPCompleted(const std::string& productId);
    static void SendIAPFailed(const std::string& productId, const std::string& error);
};
