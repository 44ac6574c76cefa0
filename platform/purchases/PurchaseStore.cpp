/*
 * Plays the part of a phone store, keeping unconfirmed purchases and lasting receipts in a file.
 * Answers are queued by Post and run by Update on a later frame. A purchase goes from
 * InitiatePurchase through Decide, which picks the outcome, to Settle, which records and saves it,
 * and Deliver, which calls the listener; confirmation then erases the record or marks it lasting.
 * These steps share m_kept. The folder has to be set before the queued part of Initialize runs,
 * because that is where kept receipts reach the products.
 */
#include "platform/purchases/PurchaseStore.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "platform/files/Files.h"
#include "platform/system/PlatformLog.h"

namespace platform::purchases {

std::string_view InitializationFailureReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    return "Unknown";
}

std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

std::string_view ProductTypeName(ProductType type) {
    switch (type) {
        case ProductType::Consumable: return "Consumable";
        case ProductType::NonConsumable: return "NonConsumable";
        case ProductType::Subscription: return "Subscription";
    }
    return "Consumable";
}

namespace {

// Empty until Instance or a reset fills it; IsInstance only looks and does not create a store.
std::unique_ptr<PurchaseStore>& Slot() {
    static std::unique_ptr<PurchaseStore> store;
    return store;
}

std::string PriceText(double price) {
    char text[32];
    std::snprintf(text, sizeof text, "$%.2f", price);
    return text;
}

// A receipt as a store would hand it over; the payload says it is a test purchase.
std::string ReceiptFor(const std::string& productId, const std::string& transactionId) {
    return "{\"Store\":\"DesktopStore\",\"TransactionID\":\"" + transactionId + "\",\"ProductID\":\"" + productId +
           "\",\"Payload\":\"test purchase, nothing charged\"}";
}

}  // namespace

PurchaseStore::PurchaseStore() = default;
PurchaseStore::~PurchaseStore() = default;

PurchaseStore& PurchaseStore::Instance() {
    if (!Slot()) Slot() = std::make_unique<PurchaseStore>();
    return *Slot();
}

// Destroys the old store with its queued actions; references taken from Instance before this are
// no longer valid.
void PurchaseStore::ResetInstanceForTests() { Slot() = std::make_unique<PurchaseStore>(); }

bool PurchaseStore::IsInstance(const PurchaseStore* store) { return store && Slot().get() == store; }

void PurchaseStore::SetFolder(std::filesystem::path folder) {
    m_folder = std::move(folder);
    // Load replaces the purchases held in memory, so the folder belongs before the first purchase.
    Load();
}

int64_t PurchaseStore::Frame() const { return m_host.frame ? m_host.frame() : m_updates; }

bool PurchaseStore::Online() const { return !m_host.online || m_host.online(); }

void PurchaseStore::Post(std::function<void()> action) { m_due.push_back({Frame(), std::move(action)}); }

void PurchaseStore::Update() {
    ++m_updates;
    // Only strictly earlier frames are due. Without a host, an action posted before the first
    // Update is stamped 0 and runs when the count becomes 1; one that it posts is stamped 1 and
    // waits for the next Update.
    const int64_t now = Frame();
    // What is posted while delivering waits for a later frame.
    while (!m_due.empty() && m_due.front().frame < now) {
        // Taken out of the queue before it runs, so the action can post more and its own entry is
        // not run twice.
        std::function<void()> action = std::move(m_due.front().action);
        m_due.pop_front();
        if (action) action();
    }
}

void PurchaseStore::Initialize(std::vector<ProductDefinition> products, IStoreListener* listener) {
    Note("Initialize " + std::to_string(products.size()));
    m_listener = listener;
    Post([this, products = std::move(products)] {
        if (!m_listener) return;
        if (!Online()) {
            Note("OnInitializeFailed PurchasingUnavailable");
            m_listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable, "the store is offline");
            return;
        }
        m_products.clear();
        for (const ProductDefinition& definition : products) {
            // The definition's price and title hold unless the store lists the id; a listing
            // replaces all three values, so a 0.99 product listed at 1.99 shows "$1.99".
            Listing listing{definition.referencePrice, definition.title, true};
            if (auto listed = m_listings.find(definition.id); listed != m_listings.end()) listing = listed->second;
            Product product;
            product.definition = definition;
            product.storeSpecificId = definition.id;
            product.metadata.localizedPrice = listing.price;
            product.metadata.localizedPriceString = PriceText(listing.price);
            product.metadata.isoCurrencyCode = "USD";
            product.metadata.localizedTitle = listing.title;
            product.availableToPurchase = listing.available;
            m_products.push_back(product);
        }
        // Receipts kept from earlier runs.
        for (const Kept& kept : m_kept) {
            if (Product* product = Find(kept.productId)) {
                // A consumable has a receipt only while it is unconfirmed; the other types keep
                // theirs after confirmation.
                if (kept.pending || product->definition.type != ProductType::Consumable) {
                    product->hasReceipt = true;
                    product->transactionID = kept.transactionId;
                    product->receipt = ReceiptFor(kept.productId, kept.transactionId);
                }
            }
        }
        // Set before the callback, so that a listener can start a purchase from inside
        // OnInitialized.
        m_initialized = true;
        Note("OnInitialized " + std::to_string(m_products.size()));
        m_listener->OnInitialized();
        // Purchases paid but never confirmed are handed out again.
        std::vector<std::string> pending;
        // The ids are gathered first because Deliver can confirm a purchase, which erases from
        // m_kept and would break a loop over it.
        for (const Kept& kept : m_kept)
            if (kept.pending) pending.push_back(kept.transactionId);
        for (const std::string& transaction : pending) Deliver(transaction);
    });
}

// Points into m_products, so the result lasts only until an initialisation rebuilds the list. Null
// for an unknown id.
Product* PurchaseStore::Find(const std::string& id) {
    for (Product& product : m_products)
        if (product.definition.id == id || product.storeSpecificId == id) return &product;
    return nullptr;
}

const Product* PurchaseStore::GetProduct(const std::string& id) const {
    return const_cast<PurchaseStore*>(this)->Find(id);
}

std::vector<Product> PurchaseStore::Products() const { return m_products; }

void PurchaseStore::InitiatePurchase(const std::string& productId) {
    Note("InitiatePurchase " + productId);
    const Product* product = Find(productId);
    // A refusal goes through Post like the other answers and leaves m_purchasing alone, so it does
    // not disturb a purchase in progress.
    if (!m_initialized || !product || !product->availableToPurchase) {
        Post([this, productId] { Fail(productId, PurchaseFailureReason::ProductUnavailable, "unknown product"); });
        return;
    }
    if (m_purchasing) {
        Post([this, productId] {
            Fail(productId, PurchaseFailureReason::ExistingPurchasePending, "a purchase is already running");
        });
        return;
    }
    // Blocks further purchases until Settle clears it, so a confirmer has to answer before another
    // can start.
    m_purchasing = productId;
    Decide(productId);
}

void PurchaseStore::Decide(const std::string& productId) {
    // A scripted outcome wins even over being offline; after it come the connection, the confirmer
    // and plain approval, in that order.
    if (!m_script.empty()) {
        const Outcome outcome = m_script.front();
        m_script.pop_front();
        Post([this, productId, outcome] { Settle(productId, outcome); });
        return;
    }
    if (!Online()) {
        Post([this, productId] { Settle(productId, Outcome::NoConnection); });
        return;
    }
    const Product* product = Find(productId);
    if (m_confirmer && product) {
        // The answer may come at once or much later; it is settled on a later frame either way.
        auto answered = std::make_shared<bool>(false);
        // Copies of the answer function share the flag, so a second answer is ignored instead of
        // settling and recording the purchase twice.
        m_confirmer(*product, [this, productId, answered](bool buy) {
            if (*answered) return;
            *answered = true;
            Post([this, productId, buy] { Settle(productId, buy ? Outcome::Approve : Outcome::Cancel); });
        });
        return;
    }
    Post([this, productId] { Settle(productId, Outcome::Approve); });
}

void PurchaseStore::Settle(const std::string& productId, Outcome outcome) {
    // Cleared before any callback, so the listener can start the next purchase from inside it.
    m_purchasing.reset();
    switch (outcome) {
        case Outcome::Cancel:
            Fail(productId, PurchaseFailureReason::UserCancelled, "the player cancelled");
            return;
        case Outcome::Decline:
            Fail(productId, PurchaseFailureReason::PaymentDeclined, "the payment was declined");
            return;
        case Outcome::NoConnection:
            Fail(productId, PurchaseFailureReason::PurchasingUnavailable, "the store is offline");
            return;
        case Outcome::Approve: break;
    }
    // Looked up by id again, because an Initialize may have rebuilt the list since the purchase
    // began.
    Product* product = Find(productId);
    if (!product) {
        Fail(productId, PurchaseFailureReason::ProductUnavailable, "unknown product");
        return;
    }
    Kept kept;
    kept.productId = product->definition.id;
    // With the counter at 8 this purchase is "desktop-8" and the file saved below says "next 9",
    // so a later run does not reuse the id.
    kept.transactionId = "desktop-" + std::to_string(m_nextTransaction++);
    kept.pending = true;
    // A non-consumable owned already has one lasting entry.
    m_kept.erase(std::remove_if(m_kept.begin(), m_kept.end(),
                                [&](const Kept& k) { return k.productId == kept.productId && !k.pending; }),
                 m_kept.end());
    m_kept.push_back(kept);
    // Paid: kept before anyone hears of it.
    Save();
    Deliver(kept.transactionId);
}

void PurchaseStore::Deliver(const std::string& transactionId) {
    auto kept = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& k) { return k.transactionId == transactionId; });
    // A purchase without a listener or a matching product stays in m_kept and can be delivered
    // later.
    if (kept == m_kept.end() || !m_listener) return;
    Product* product = Find(kept->productId);
    if (!product) return;
    product->hasReceipt = true;
    product->transactionID = kept->transactionId;
    product->receipt = ReceiptFor(kept->productId, kept->transactionId);
    Note("ProcessPurchase " + product->definition.id + " " + transactionId);
    // Both are copies, so confirming the purchase during the call changes neither what the
    // listener was handed nor the id used below.
    const std::string productId = product->definition.id;
    const Product copy = *product;
    // Pending leaves the entry for the next start. When an owned receipt is restored, confirming
    // it finds nothing pending and writes no file.
    if (m_listener->ProcessPurchase(copy) == ProcessingResult::Complete) ConfirmPendingPurchase(productId);
}

void PurchaseStore::ConfirmPendingPurchase(const std::string& productId) {
    Note("ConfirmPendingPurchase " + productId);
    bool changed = false;
    Product* product = Find(productId);
    // Confirms all pending entries of the product at once, since the caller names a product and
    // not a transaction.
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        if (it->productId != productId || !it->pending) {
            ++it;
            continue;
        }
        changed = true;
        const bool lasting = product && product->definition.type != ProductType::Consumable;
        // A non-consumable or subscription is marked as owned and stays for RestoreTransactions; a
        // consumable is used up and its entry goes.
        if (lasting) {
            it->pending = false;
            ++it;
        } else {
            it = m_kept.erase(it);
        }
    }
    if (product && product->definition.type == ProductType::Consumable) {
        product->hasReceipt = false;
        product->receipt.clear();
    }
    if (changed) Save();
}

void PurchaseStore::RestoreTransactions(RestoreCallback done) {
    Note("RestoreTransactions");
    Post([this, done = std::move(done)] {
        if (!Online() || !m_initialized) {
            if (done) done(false, "the store is offline");
            return;
        }
        // Only confirmed entries count as owned; pending ones come back through Initialize. The
        // ids are copied because the listener may change m_kept during delivery.
        std::vector<std::string> owned;
        for (const Kept& kept : m_kept)
            if (!kept.pending) owned.push_back(kept.transactionId);
        for (const std::string& transaction : owned) Deliver(transaction);
        if (done) done(true, "");
    });
}

void PurchaseStore::Fail(const std::string& productId, PurchaseFailureReason reason, const std::string& message) {
    Note("OnPurchaseFailed " + productId + " " + std::string(PurchaseFailureReasonName(reason)));
    if (!m_listener) return;
    // An id the store does not know still reaches the listener, in a product that carries nothing
    // but that id.
    Product product;
    if (const Product* known = Find(productId)) product = *known;
    else product.definition.id = product.storeSpecificId = productId;
    m_listener->OnPurchaseFailed(product, reason, message);
}

std::vector<std::string> PurchaseStore::PendingTransactions() const {
    std::vector<std::string> pending;
    for (const Kept& kept : m_kept)
        if (kept.pending) pending.push_back(kept.transactionId);
    return pending;
}

// The file: "next N", then one line per kept purchase: product, transaction, pending flag.
void PurchaseStore::Load() {
    m_kept.clear();
    if (m_folder.empty()) return;
    const std::optional<std::string> text = Files::ReadAll(m_folder / kPendingFile);
    if (!text) return;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string first;
        if (!(fields >> first)) continue;
        if (first == "next") {
            uint64_t next = 0;
            // The counter only goes up: a file saying 5 does not lower a counter already at 7, so
            // ids are not given out twice.
            if (fields >> next) m_nextTransaction = std::max(m_nextTransaction, next);
            continue;
        }
        Kept kept;
        kept.productId = first;
        int pending = 0;
        // A complete line reads "coins desktop-4 1". The fields are split at white space, so ids
        // must contain none.
        if (!(fields >> kept.transactionId >> pending)) {
            PlatformLog::Warning("PurchaseStore: a damaged line in the purchases file was skipped");
            continue;
        }
        kept.pending = pending != 0;
        m_kept.push_back(kept);
    }
}

// Rewrites the whole file. After a first, unconfirmed purchase of "coins" it holds "next 2" and
// "coins desktop-1 1".
void PurchaseStore::Save() {
    if (m_folder.empty()) return;
    std::string text = "next " + std::to_string(m_nextTransaction) + "\n";
    for (const Kept& kept : m_kept)
        text += kept.productId + " " + kept.transactionId + " " + (kept.pending ? "1" : "0") + "\n";
    std::string error;
    Files::CreateDirectories(m_folder);
    // The list in memory stays as it is after a failure, so the next Save tries to write it again.
    if (!Files::WriteAtomic(m_folder / kPendingFile, text, &error))
        PlatformLog::Error("PurchaseStore: the purchases file was not written: " + error);
}

}  // namespace platform::purchases
