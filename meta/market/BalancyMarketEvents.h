/*
 * Three static events, with one send method for each, tell subscribers how a payment went. In
 * StoreItemExtensions::Pay the attempt is sent first, and a paid price or a bought product follows
 * only on success.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/runtime/Event.h"

namespace Balancy::Models::SmartObjects {
class StoreItem;
class Price;
}  // namespace Balancy::Models::SmartObjects

// What price payment announces after each payment. Nothing in the game
// listens; the hub is there for the game's own additions.
class BalancyMarketEvents {
public:
    enum class PurchaseType : int32_t { NONE = 0, FREE = 1, IAP = 2, SOFT = 3, AD = 4 };
    using StoreItem = std::shared_ptr<const Balancy::Models::SmartObjects::StoreItem>;
    using Price = std::shared_ptr<const Balancy::Models::SmartObjects::Price>;

    BalancyMarketEvents() = delete;

    // Pay sends this for a store item got by videos, for free or with soft currency.
    static engine::Event<const StoreItem&, PurchaseType, const std::string&> OnProductPurchased;
    // Pay sends this for a price paid without a store item, and for real money in either case.
    static engine::Event<const Price&, PurchaseType, const std::string&> OnPricePaid;
    static engine::Event<const std::string&> PurchaseAttempted;

    static void SendProductPurchased(const StoreItem& item, PurchaseType type, const std::string& info) {
        OnProductPurchased.Invoke(item, type, info);
    }
    static void SendPricePaid(const Price& price, PurchaseType type, const std::string& info) {
        OnPricePaid.Invoke(price, type, info);
    }
    static void SendPurchaseAttempted(const std::string& info) { PurchaseAttempted.Invoke(info); }
    static void ResetForTests();
};
