#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::purchases {

enum class ProductType : int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

enum class InitializationFailureReason : int32_t {
    PurchasingUnavailable = 0,
    NoProductsAvailable = 1,
    AppNotKnown = 2,
};

enum class PurchaseFailureReason : int32_t {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};

std::string_view InitializationFailureReasonName(InitializationFailureReason reason);
std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason);
std::string_view ProductTypeName(ProductType type);

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
    // What the game's catalogue says it costs (US dollars) and is called; a
    // listing of the store replaces them.
    double referencePrice = 0.0;
    std::string title;
};

struct ProductMetadata {
    std::string localizedPriceString;  // "$0.99"
    double localizedPrice = 0.0;       // 0.99
    std::string isoCurrencyCode;       // "USD"
    std::string localizedTitle;
};

// A product as the store reports it. The receipt and the transaction id are
// those of the purchase last delivered (a non-consumable keeps its receipt).
struct Product {
    ProductDefinition definition;
    std::string storeSpecificId;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    bool hasReceipt = false;
    std::string receipt;
    std::string transactionID;
};

enum class ProcessingResult : int32_t { Complete = 0, Pending = 1 };

// The store's callbacks, always on the main thread inside Update, never
// inside the call that caused them.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    // A purchase to hand out. Pending: the store delivers it again (at the
    // next start) until ConfirmPendingPurchase is called for it.
    virtual ProcessingResult ProcessPurchase(const Product& product) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason, const std::string& message) = 0;
};

// The desktop's stand-in for the phone store's purchasing service. No money
// is ever taken: a purchase is approved or refused by the script (tests), by
// the confirmation hook (the desktop's "Buy ... for ...?" pop-up), or
// approved when neither is set.
//
// Purchases that were delivered but not confirmed are kept in the data folder
// and delivered again after the next initialisation, so a process that dies
// between the payment and the grant loses nothing. Non-consumables keep their
// receipt there too. An empty folder keeps everything in memory.
//
// Main thread only. Every call is written to the journal.
class PurchaseStore {
public:
    enum class Outcome : int32_t { Approve, Cancel, Decline, NoConnection };
    struct Host {
        std::function<int64_t()> frame;  // the current frame; empty: the number of Update calls
        std::function<bool()> online;    // reachability; empty: online
    };
    // The desktop store's own price list, US dollars by product id; an
    // unavailable product is listed but cannot be bought.
    struct Listing {
        double price = 0.0;
        std::string title;
        bool available = true;
    };
    // Asks the player; answer(true) buys, answer(false) cancels. May answer later.
    using Confirmer = std::function<void(const Product& product, std::function<void(bool)> answer)>;
    using RestoreCallback = std::function<void(bool success, const std::string& error)>;

    static constexpr const char* kPendingFile = "purchases.txt";

    PurchaseStore();
    ~PurchaseStore();
    PurchaseStore(const PurchaseStore&) = delete;
    PurchaseStore& operator=(const PurchaseStore&) = delete;

    static PurchaseStore& Instance();
    static void ResetInstanceForTests();
    // Whether the store is the process's store still (not replaced by a reset).
    static bool IsInstance(const PurchaseStore* store);

    void SetHost(Host host) { m_host = std::move(host); }
    // Where pending purchases and receipts are kept; empty: memory only.
    void SetFolder(std::filesystem::path folder);
    void SetListings(std::map<std::string, Listing> listings) { m_listings = std::move(listings); }
    void SetConfirmer(Confirmer confirmer) { m_confirmer = std::move(confirmer); }
    // Outcomes taken one per purchase, oldest first; then the confirmer or approval.
    void ScriptOutcome(Outcome outcome) { m_script.push_back(outcome); }
    // Whether the store restores transactions on request (an Apple store does).
    void SetSupportsRestore(bool supported) { m_supportsRestore = supported; }
    bool SupportsRestore() const { return m_supportsRestore; }

    // Answers the listener on a later frame: OnInitialized with every product
    // asked for, then the pending purchases again; OnInitializeFailed when offline.
    void Initialize(std::vector<ProductDefinition> products, IStoreListener* listener);
    bool IsInitialized() const { return m_initialized; }
    // The listener is going away: nothing more is delivered to it.
    void RemoveListener(const IStoreListener* listener) {
        if (m_listener == listener) m_listener = nullptr;
    }
    const Product* GetProduct(const std::string& id) const;
    std::vector<Product> Products() const;

    // Ends on a later frame in ProcessPurchase or OnPurchaseFailed.
    void InitiatePurchase(const std::string& productId);
    // The purchase was handed out: forget it (a consumable loses its receipt).
    void ConfirmPendingPurchase(const std::string& productId);
    // Delivers every kept receipt again, then calls back (later frame).
    void RestoreTransactions(RestoreCallback done);

    // Delivers what is due; the program calls it once per frame.
    void Update();

    std::vector<std::string> PendingTransactions() const;
    const std::vector<std::string>& Journal() const { return m_journal; }

private:
    struct Kept {
        std::string productId;
        std::string transactionId;
        bool pending = false;  // delivered, not confirmed
    };

    int64_t Frame() const;
    bool Online() const;
    void Post(std::function<void()> action);
    void Load();
    void Save();
    void Decide(const std::string& productId);
    void Settle(const std::string& productId, Outcome outcome);
    void Deliver(const std::string& transactionId);
    void Fail(const std::string& productId, PurchaseFailureReason reason, const std::string& message);
    Product* Find(const std::string& id);
    void Note(std::string entry) { m_journal.push_back(std::move(entry)); }

    Host m_host;
    std::filesystem::path m_folder;
    std::map<std::string, Listing> m_listings;
    Confirmer m_confirmer;
    std::deque<Outcome> m_script;
    bool m_supportsRestore = true;
    IStoreListener* m_listener = nullptr;
    std::vector<Product> m_products;
    std::vector<Kept> m_kept;
    std::optional<std::string> m_purchasing;
    struct Due {
        int64_t frame = 0;
        std::function<void()> action;
    };
    std::deque<Due> m_due;
    std::vector<std::string> m_journal;
    int64_t m_updates = 0;
    uint64_t m_nextTransaction = 1;
    bool m_initialized = false;
};

}  // namespace platform::purchases
