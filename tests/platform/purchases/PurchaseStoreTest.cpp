/*
 * Tests PurchaseStore from initialisation through purchase, confirmation and restore, with a
 * listener that writes its callbacks into a list. Calls such as Initialize and InitiatePurchase
 * return without a result, and the answer reaches the listener in a later Update. Stores opened by
 * one test share a folder, so opening another one plays the part of a new process that finds the
 * earlier purchases on disk.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/purchases/PurchaseStore.h"
#include "tests/platform/files/TempDir.h"

using namespace platform::purchases;

namespace {

// Writes down every callback, in order.
class Journal : public IStoreListener {
public:
    void OnInitialized() override { calls.push_back("initialized"); }
    void OnInitializeFailed(InitializationFailureReason reason, const std::string&) override {
        calls.push_back("init failed " + std::string(InitializationFailureReasonName(reason)));
    }
    ProcessingResult ProcessPurchase(const Product& product) override {
        calls.push_back("process " + product.definition.id + " " + product.transactionID);
        last = product;
        return result;
    }
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason, const std::string&) override {
        calls.push_back("failed " + product.definition.id + " " + std::string(PurchaseFailureReasonName(reason)));
    }
    std::vector<std::string> calls;
    Product last;
    // Pending leaves a purchase open until ConfirmPendingPurchase is called; a test that wants it
    // settled at once sets Complete.
    ProcessingResult result = ProcessingResult::Pending;
};

class PurchaseStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<PurchaseStore> Open() {
        auto store = std::make_unique<PurchaseStore>();
        // The second function reads the fixture's flag at the time of the call, so a test can go
        // offline by changing online.
        store->SetHost({nullptr, [this] { return online; }});
        store->SetFolder(dir.Path());
        return store;
    }
    // The single Update delivers the result of Initialize, so the journal already holds
    // "initialized" when this returns, followed by purchases left unconfirmed earlier.
    void Start(PurchaseStore& store) {
        store.Initialize({{"coins", ProductType::Consumable, 0.99, "Coins"}, {"no_ads", ProductType::NonConsumable, 2.99, "No Ads"}},
                         &journal);
        store.Update();
    }

    TempDir dir;
    Journal journal;
    bool online = true;
};

TEST_F(PurchaseStoreTest, StartsOnALaterFrameWithPricedProducts) {
    auto store = Open();
    store->Initialize({{"coins", ProductType::Consumable, 0.99, "Coins"}}, &journal);
    EXPECT_TRUE(journal.calls.empty()) << "never inside the call";
    store->Update();
    ASSERT_EQ(journal.calls, std::vector<std::string>{"initialized"});
    const Product* coins = store->GetProduct("coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->metadata.localizedPriceString, "$0.99");
    EXPECT_DOUBLE_EQ(coins->metadata.localizedPrice, 0.99);
    EXPECT_EQ(coins->metadata.isoCurrencyCode, "USD");
    EXPECT_TRUE(coins->availableToPurchase);
    EXPECT_FALSE(coins->hasReceipt);

    online = false;
    auto offline = Open();
    // A second listener keeps the offline store's callbacks apart from those of the first store.
    Journal other;
    offline->Initialize({{"coins", ProductType::Consumable, 0.99, "Coins"}}, &other);
    offline->Update();
    EXPECT_EQ(other.calls, std::vector<std::string>{"init failed PurchasingUnavailable"});
    EXPECT_FALSE(offline->IsInitialized());
}

TEST_F(PurchaseStoreTest, AnUnconfirmedPurchaseComesBackAtTheNextStartUntilConfirmed) {
    {
        auto store = Open();
        Start(*store);
        store->InitiatePurchase("coins");
        EXPECT_EQ(journal.calls.size(), 1u) << "the answer comes later";
        store->Update();
        ASSERT_EQ(journal.calls.back(), "process coins desktop-1");
        EXPECT_TRUE(journal.last.hasReceipt);
        EXPECT_FALSE(journal.last.receipt.empty());
        // The process dies before the purchase was confirmed.
    }
    journal.calls.clear();
    {
        auto store = Open();
        Start(*store);
        // The purchase returns in the same Update that reports initialisation, after it and under
        // its old transaction id, so the game can recognise it.
        EXPECT_EQ(journal.calls, (std::vector<std::string>{"initialized", "process coins desktop-1"}));
        store->ConfirmPendingPurchase("coins");
        EXPECT_TRUE(store->PendingTransactions().empty());
        EXPECT_FALSE(store->GetProduct("coins")->hasReceipt) << "a consumable's receipt goes with its confirmation";
    }
    journal.calls.clear();
    // The third start checks that the confirmation was stored as well: nothing is delivered again.
    auto store = Open();
    Start(*store);
    EXPECT_EQ(journal.calls, std::vector<std::string>{"initialized"});
    // Transaction ids stay unique across starts.
    store->InitiatePurchase("coins");
    store->Update();
    // The first purchase has been confirmed and is no longer pending, yet its number is not
    // reused, so the counter must outlive both the purchase and the process.
    EXPECT_EQ(journal.calls.back(), "process coins desktop-2");
}

TEST_F(PurchaseStoreTest, ScriptedOutcomesEndInFailuresWithTheirReasons) {
    auto store = Open();
    Start(*store);
    // Scripted outcomes queue up and are taken one per purchase, in this order.
    store->ScriptOutcome(PurchaseStore::Outcome::Cancel);
    store->ScriptOutcome(PurchaseStore::Outcome::Decline);
    store->ScriptOutcome(PurchaseStore::Outcome::NoConnection);
    for (int i = 0; i < 3; ++i) {
        store->InitiatePurchase("coins");
        // Each purchase has to finish before the next starts, or the store would refuse it with
        // ExistingPurchasePending.
        store->Update();
    }
    // An id missing from the product list still gets a failure callback, with a product that
    // carries the requested id.
    store->InitiatePurchase("unknown");
    store->Update();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"initialized", "failed coins UserCancelled",
                                                       "failed coins PaymentDeclined",
                                                       "failed coins PurchasingUnavailable",
                                                       "failed unknown ProductUnavailable"}));
    EXPECT_TRUE(store->PendingTransactions().empty());
    // A second purchase while one runs is refused by the store too.
    store->InitiatePurchase("coins");
    store->InitiatePurchase("no_ads");
    store->Update();
    EXPECT_EQ(journal.calls.back(), "failed no_ads ExistingPurchasePending");
    // The running purchase is unharmed by the refused one and is reported first. Its number is 1,
    // so the failed attempts before it used up no transaction ids.
    EXPECT_EQ(journal.calls[journal.calls.size() - 2], "process coins desktop-1");
}

TEST_F(PurchaseStoreTest, TheConfirmationAsksThePlayerAndCancelBuysNothing) {
    auto store = Open();
    Start(*store);
    std::function<void(bool)> answer;
    std::string asked;
    store->SetConfirmer([&](const Product& product, std::function<void(bool)> reply) {
        asked = product.metadata.localizedTitle + " " + product.metadata.localizedPriceString;
        // Keeping the reply lets the test answer later; until then the purchase stays open however
        // often Update runs.
        answer = std::move(reply);
    });
    store->InitiatePurchase("no_ads");
    EXPECT_EQ(asked, "No Ads $2.99");
    store->Update();
    EXPECT_EQ(journal.calls.size(), 1u) << "waits for the player";
    answer(false);
    answer(true);  // a second answer is ignored
    store->Update();
    // The first answer counts: a false followed by a true still ends as a cancelled purchase.
    EXPECT_EQ(journal.calls.back(), "failed no_ads UserCancelled");
    EXPECT_TRUE(store->PendingTransactions().empty());
}

TEST_F(PurchaseStoreTest, ARestoreDeliversTheOwnedNonConsumablesAgain) {
    auto store = Open();
    Start(*store);
    // With Complete the listener settles a purchase as it is delivered, so no
    // ConfirmPendingPurchase is needed and nothing stays pending.
    journal.result = ProcessingResult::Complete;
    store->InitiatePurchase("no_ads");
    store->Update();
    store->InitiatePurchase("coins");
    store->Update();
    EXPECT_TRUE(store->PendingTransactions().empty());
    EXPECT_TRUE(store->GetProduct("no_ads")->hasReceipt);
    journal.calls.clear();
    bool restored = false;
    store->RestoreTransactions([&](bool success, const std::string&) { restored = success; });
    // The restore reports back through Update, like the other calls.
    EXPECT_FALSE(restored);
    store->Update();
    EXPECT_TRUE(restored);
    // Of the two completed purchases just the non-consumable returns, under its first id
    // desktop-1; the coins are used up and cannot be restored.
    EXPECT_EQ(journal.calls, std::vector<std::string>{"process no_ads desktop-1"});
    // A new process still knows the receipt.
    auto next = Open();
    Journal other;
    next->Initialize({{"no_ads", ProductType::NonConsumable, 2.99, "No Ads"}}, &other);
    next->Update();
    EXPECT_TRUE(next->GetProduct("no_ads")->hasReceipt);
    // The stored receipt is there without a second delivery, since a settled purchase is not
    // processed again at a start.
    EXPECT_EQ(other.calls, std::vector<std::string>{"initialized"});
}

}  // namespace
