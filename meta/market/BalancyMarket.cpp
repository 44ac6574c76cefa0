/*
 * Keeps a table of real-money products by product id and carries a purchase from request to grant.
 * Init fills the table, a later frame fetches the products, and the answer marks entries as
 * fetched and checks their receipts for items to restore. PurchaseIAP holds the callback and id of
 * the one running purchase; its delivery or failure clears that state before answering. Deliveries
 * can also arrive unasked and are then handled without a callback. LiveOpsStore makes the grant,
 * and the platform gets its confirmation only for a response marked both successful and saved.
 */
#include "meta/market/BalancyMarket.h"

#include <algorithm>
#include <exception>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "meta/bank/BalancyInventory.h"
#include "platform/purchases/PurchaseStore.h"
#include "settings/liveops/DataEditor.h"
#include "settings/models/smartobjects/InAppProduct.h"
#include "settings/models/smartobjects/Price.h"
#include "settings/models/store/Product.h"
#include "settings/models/store/ProductRestore.h"
#include "settings/server/BalancyBootstrapEvents.h"
#include "core/debug/Guarded.h"

using Balancy::Models::SmartObjects::PriceType;
using ZUDiru::Debugging::Debugger;

engine::Event<const std::string&> BalancyMarket::ItemRestored;

namespace {

void Log(const std::string& text) { Debugger::Log(text, SharedSystems::MARKET); }

// Sets only the error text; the other fields keep the defaults of Response.
LiveOpsStore::Response FailedResponse(const std::string& message) {
    LiveOpsStore::Response response;
    response.error.message = message;
    return response;
}

}  // namespace

BalancyMarket::BalancyMarket() : m_appStore(platform::purchases::PurchaseStore::Instance()) {}
BalancyMarket::~BalancyMarket() = default;

void BalancyMarket::Init() {
    // The delegate has to be in place before the first fetch, or the answer would find nobody to
    // tell.
    m_appStore.Initialise(this);
    for (const auto& product : Balancy::DataEditor::Store::Products()) AddToTable(product);
    // Dropping an earlier subscription first means a repeated Init leaves one handler and not two.
    BalancyBootstrapEvents::ProfileWasReset.UnsubscribeOwner(this);
    BalancyBootstrapEvents::ProfileWasReset.Subscribe([this] { CheckReceipts(); }, this);
    // Counted down in Update: the first call takes 1 to 0, the second finds 0, fetches and leaves
    // -1, which stops the count. Custom items added in between are still part of that fetch.
    m_framesToFetch = 1;
}

void BalancyMarket::OnDestroy() {
    MonoSingleton::OnDestroy();
    BalancyBootstrapEvents::ProfileWasReset.UnsubscribeOwner(this);
    // The app store outlives this call as a member; with a null delegate, late answers from the
    // platform go nowhere.
    m_appStore.Initialise(nullptr);
}

void BalancyMarket::Update() {
    // One frame after the market starts, the products are fetched.
    if (m_framesToFetch >= 0 && m_framesToFetch-- == 0) FetchAppstoreProducts();
    // Deliveries and failures that the platform reports reach the delegate methods below from
    // within this call.
    m_appStore.Update();
}

void BalancyMarket::AddToTable(const StoreItem& item) {
    const auto price = item ? item->Price() : nullptr;
    // Only real-money prices belong to the platform; soft and virtual ones stay out of the table.
    if (!price || price->Type() != PriceType::Hard || price->IsVirtual()) return;
    const auto product = price->Product();
    if (!product || product->ProductId().empty()) return;
    // Must be tested before the insert below. Two items sharing one product id give one fetch
    // entry, while the table keeps the later item, which is the one a purchase then grants.
    // Replacing an entry also resets its fetched mark until the next fetch answer.
    if (m_table.find(product->ProductId()) == m_table.end()) m_fetchList.push_back(product->ProductId());
    Entry entry;
    entry.storeItem = item;
    entry.referencePrice = product->Price();
    entry.liveOpsType = static_cast<int32_t>(product->Type());
    m_table.insert_or_assign(product->ProductId(), entry);
}

void BalancyMarket::AddCustomStoreItems(const std::vector<StoreItem>& items) {
    for (const StoreItem& item : items) AddToTable(item);
}

void BalancyMarket::AddCustomPrices(const std::vector<std::string>& productIds) {
    for (const std::string& id : productIds) {
        // Unlike AddToTable this keeps an existing entry, so a bare price can't displace one that
        // has an item to grant.
        if (id.empty() || m_table.find(id) != m_table.end()) continue;
        m_fetchList.push_back(id);
        // The empty entry has no item and type 0, which AppStore::TypeFor turns into
        // NonConsumable.
        m_table.insert_or_assign(id, Entry{});
    }
}

// May be called again at will: the app store ignores it while initialising and answers at once
// when ready.
void BalancyMarket::FetchAppstoreProducts() {
    std::vector<AppStore::Definition> definitions;
    for (const std::string& id : m_fetchList) {
        auto found = m_table.find(id);
        if (found == m_table.end()) continue;
        const Entry& entry = found->second;
        AppStore::Definition definition;
        definition.id = id;
        definition.liveOpsType = entry.liveOpsType;
        definition.referencePrice = entry.referencePrice;
        // A custom price has no item to take a name from, so its id serves as the title.
        definition.title = entry.storeItem ? entry.storeItem->Name() : id;
        definitions.push_back(definition);
    }
    m_appStore.FetchProducts(definitions);
}

const AppStore::Product* BalancyMarket::GetProduct(const std::string& productId) const {
    return m_appStore.GetProduct(productId);
}

void BalancyMarket::OnFetchedAppStoreProducts(const std::vector<AppStore::Product>& products) {
    Log("Found app store products, total: " + std::to_string(products.size()));
    for (const AppStore::Product& product : products) {
        Log("id: " + product.storeSpecificId);
        Log(std::string("has receipt: ") + (product.hasReceipt ? "True" : "False"));
        Log(std::string("availableToPurchase: ") + (product.availableToPurchase ? "True" : "False"));
        Log("product type: " + std::string(platform::purchases::ProductTypeName(product.definition.type)));
        // The table is keyed by the configured product id, so a product is found only when its
        // store-specific id is the same text.
        auto found = m_table.find(product.storeSpecificId);
        if (found == m_table.end()) {
            Debugger::Error("Product not found in dictionary: " + product.storeSpecificId);
            continue;
        }
        found->second.fetched = true;
    }
    // Runs after the loop because it looks only at entries whose fetched mark is set.
    CheckReceipts();
}

void BalancyMarket::CheckReceipts() {
    // Ids are gathered first and restored after the walk, so ItemRestored handlers that add
    // products don't change the table while it is being iterated.
    std::vector<std::string> withReceipts;
    for (const auto& [id, entry] : m_table) {
        const AppStore::Product* product = entry.fetched ? m_appStore.GetProduct(id) : nullptr;
        if (!product) continue;
        Log("Checking Receipts for product : " + product->storeSpecificId +
            " has reciept: " + (product->hasReceipt ? "True" : "False"));
        if (product->hasReceipt) withReceipts.push_back(product->storeSpecificId);
    }
    if (!withReceipts.empty()) RestorePurchases(withReceipts);
}

// Goes from the restore records to the receipts: a record names one item and the products that
// entitle the player to it, and a match with any of them is enough.
void BalancyMarket::RestorePurchases(const std::vector<std::string>& productIds) {
    Log("Starting to Restore");
    BalancyInventory* inventory = BalancyInventory::Exist() ? BalancyInventory::Instance() : nullptr;
    if (!inventory) return;
    for (const auto& restore : Balancy::DataEditor::Store::ProductRestores()) {
        const auto item = restore ? restore->ItemToRestore() : nullptr;
        if (!item) continue;
        for (const auto& iap : restore->IAPs()) {
            if (!iap || std::find(productIds.begin(), productIds.end(), iap->ProductId()) == productIds.end()) continue;
            // An owned item is not given again. When two products of one record both have
            // receipts, the first grants the item and the second normally ends here.
            if (inventory->GetItemCount(item) > 0) {
                Log("Failed to Restore: " + iap->ProductId());
                continue;
            }
            Log("Restored: " + iap->ProductId());
            // Keyed by the receipt's transaction: its delivery, pending still, then pays nothing more.
            const AppStore::Product* product = m_appStore.GetProduct(iap->ProductId());
            // Without a transaction id the key falls back to the product id, which allows one such
            // restore per product.
            const std::string key = product && !product->transactionID.empty()
                                        ? LiveOpsStore::GrantKey({"", 0.0f, "", "", product->transactionID})
                                        : "restore." + iap->ProductId();
            inventory->GrantOnce(key, {{item, 1}});
            // Written before the event goes out, so listeners react to an item that is already in
            // the saved profile.
            BalancyInventory::SaveProfileNow();
            ItemRestored.Invoke(item->ClientID());
        }
    }
}

void BalancyMarket::RestorePurchases(std::function<void(bool)> done) {
    // The platform's answer says only whether the restore ran. What it brought back shows in the
    // receipts, so these are read again before done is called.
    m_appStore.RestorePurchases([this, done = std::move(done)](bool result) {
        if (result) CheckReceipts();
        else Log("AppStore RestorePurchases failed");
        if (done) done(result);
    });
}

void BalancyMarket::PurchaseIAP(const std::string& productId, Callback callback) {
    PurchaseIAP(productId, "", std::move(callback));
}

void BalancyMarket::PurchaseIAP(const std::string& productId, const std::string& offerGroup, Callback callback) {
    if (m_inProgress) {
        Debugger::Error(ALREADY_IN_PROGRESS);
        // The first purchase goes on; this caller hears at once that nothing started.
        Answer(std::move(callback), FailedResponse(ALREADY_IN_PROGRESS));
        return;
    }
    // All four fields are set before BuyProductID, which can fail inside the call;
    // OnAppStorePurchasedFailed then needs the id and the flag to find the callback.
    m_callback = std::move(callback);
    m_offerGroup = offerGroup;
    m_purchasing = productId;
    m_inProgress = true;
    m_appStore.BuyProductID(productId);
    // Without a store (offline at start) the purchase failed at once: try to reach it again.
    if (!m_appStore.IsInitialized()) FetchAppstoreProducts();
}

// The callback is taken by value, so it survives its own run even when it starts another purchase
// and m_callback is overwritten. An empty one is skipped.
void BalancyMarket::Answer(Callback callback, const LiveOpsStore::Response& response) {
    if (callback) ZUDiru::Debugging::RunGuarded("BalancyMarket: a purchase callback failed", [&] { callback(response); });
}

void BalancyMarket::OnAppStorePurchasedComplete(const AppStore::Product& product) {
    const std::string& id = product.storeSpecificId;
    // Either id may match the request. A delivery for some other product leaves the running
    // purchase waiting with its callback untouched.
    const bool awaited = m_inProgress && (m_purchasing == id || m_purchasing == product.definition.id);
    Callback callback;
    if (awaited) {
        callback = std::move(m_callback);
        // A moved-from std::function has no specified content, so it is emptied explicitly. The
        // state is cleared before the grant and the answer, which lets the callback begin the next
        // purchase without being refused.
        m_callback = nullptr;
        m_inProgress = false;
        m_purchasing.clear();
    }
    auto found = m_table.find(id);
    if (found == m_table.end()) {
        // Left pending at the platform: nothing here can grant it.
        Debugger::Error("Product not found in dictionary: " + id);
        if (awaited) Answer(std::move(callback), FailedResponse("Product not found in dictionary: " + id));
        return;
    }
    LiveOpsStore::PaymentInfo payment;
    payment.receipt = product.receipt;
    payment.price = static_cast<float>(product.metadata.localizedPrice);
    payment.currency = product.metadata.isoCurrencyCode;
    payment.productId = product.definition.id;
    payment.orderId = product.transactionID;

    LiveOpsStore::Response response;
    const Entry& entry = found->second;
    if (!entry.storeItem) {
        // A custom price has nothing to grant here, so it counts as done and can be confirmed.
        response.success = response.saved = true;
    } else if (!awaited && product.definition.type != platform::purchases::ProductType::Consumable &&
               LiveOpsStore::HasPayment(payment.productId)) {
        // A restored or repeated delivery of a lasting product already paid for.
        Log("Already granted: " + payment.productId);
        // Counted as done without a second grant, so the confirmation below ends the redelivery.
        // Consumables don't take this branch, since buying one again is a purchase of its own.
        response.success = response.saved = true;
    } else {
        // Offers would go through the offer group; the game's store sells none, so both paths grant the item.
        response = LiveOpsStore::ItemWasPurchased(entry.storeItem, payment);
    }
    // A grant that failed or wasn't saved stays pending, so the platform can deliver it again.
    // Confirmation also comes before the answer, whatever the callback goes on to do.
    if (response.success && response.saved) m_appStore.Confirm(product.definition.id);
    // For a delivery nobody asked for the callback is empty and this does nothing.
    Answer(std::move(callback), response);
}

void BalancyMarket::OnAppStorePurchasedFailed(const std::string& reason, const std::string& productId) {
    Debugger::Error("Purchase failed: " + reason);
    // An empty id is taken to mean the running purchase; a failure that names another product is
    // only logged.
    if (!m_inProgress || (!productId.empty() && productId != m_purchasing)) return;
    // Same order as on completion: take the callback, clear the state, then answer, so a retry
    // from inside the callback is accepted.
    Callback callback = std::move(m_callback);
    m_callback = nullptr;
    m_inProgress = false;
    m_purchasing.clear();
    Answer(std::move(callback), FailedResponse(reason));
}
