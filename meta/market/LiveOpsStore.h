#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Balancy::Models::SmartObjects {
class StoreItem;
class Price;
}  // namespace Balancy::Models::SmartObjects

// The LiveOps service's store as the game uses it: it settles a store item's
// price and grants its reward into the player's inventories, in one profile
// record, and writes the profile before it answers. A real-money purchase is
// granted once per transaction: the grant's key is the order id, so a
// completion delivered twice, a restart before the platform heard of the
// grant, or a restore of a granted product pays nothing more.
class LiveOpsStore {
public:
    using StoreItem = std::shared_ptr<const Balancy::Models::SmartObjects::StoreItem>;

    enum class ErrorCode : int32_t { None = 0, NotLoaded = 1, NoStoreItem = 2, NotEnoughResources = 3, SaveFailed = 4 };
    struct Error {
        ErrorCode code = ErrorCode::None;
        std::string message;
    };
    struct Response {
        bool success = false;
        Error error;
        // The grant is in the written profile (the platform may forget the purchase).
        bool saved = false;
    };
    using Callback = std::function<void(const Response&)>;

    // A store platform's payment: what the LiveOps service records.
    struct PaymentInfo {
        std::string receipt;
        float price = 0.0f;
        std::string currency;
        std::string productId;
        std::string orderId;
    };

    LiveOpsStore() = delete;

    static std::string ErrorCodeName(ErrorCode code);
    static std::string GrantKey(const PaymentInfo& payment) { return "iap." + payment.orderId; }

    // Real money paid: grant once by the order id and record the payment.
    static Response ItemWasPurchased(const StoreItem& item, const PaymentInfo& payment);
    static void ItemWasPurchased(const StoreItem& item, const PaymentInfo& payment, const Callback& callback);
    // A free store item.
    static Response PurchaseFree(const StoreItem& item);
    // Takes the soft price and grants the reward; refuses when it cannot be paid.
    static Response PurchaseWithSoft(const StoreItem& item);
    // One rewarded video watched for the item; bought once enough were watched.
    static void AdWasWatched(const StoreItem& item);
    static bool HasEnoughResources(const StoreItem& item);
    static int32_t AdsWatched(const StoreItem& item);
    static Response PurchaseWithAds(const StoreItem& item);
    // Whether a real-money purchase of the store product was recorded.
    static bool HasPayment(const std::string& productId);

    static void ResetForTests();
};
