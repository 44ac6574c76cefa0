/*
 * Drives purchases from the request to the granted item and checks that each ends in one answer
 * and at most one grant. A real-money request goes through the market to the scripted platform,
 * which replies on a later frame, so those tests step frames before they look; soft prices and
 * refusals are answered inside the call. Crash tests write the platform's pending file by hand and
 * then restart, which makes the market meet a payment it has or has not already granted. Inventory
 * counts are compared with a value taken at the start of the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/CoreEvents.h"
#include "core/registry/MarketManager.h"
#include "engine/scene/GameObject.h"
#include "meta/bank/BalancyInventory.h"
#include "platform/system/Reachability.h"
#include "settings/models/smartobjects/StoreItem.h"
#include "tests/meta/market/MarketFixture.h"

using platform::purchases::PurchaseStore;

namespace markettest {
namespace {

// These are the store's product ids, used for table lookups and receipts. Buy takes the client ids
// of the documents instead.
constexpr const char* kCoinsSmall = "timbertumble.coins_500";
constexpr const char* kNoAds = "timbertumble.no_ads";

// No frame is stepped here: the table must already be filled when the test body begins. The exact
// count of five means that adding a real-money product to the store document requires a change
// here too.
TEST_F(MarketTest, TheMarketFetchesTheShippedRealMoneyProducts) {
    ASSERT_NE(Market(), nullptr);
    EXPECT_TRUE(Market()->Store().IsInitialized());
    const AppStore::Product* coins = Market()->GetProduct(kCoinsSmall);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->metadata.localizedPriceString, "$0.99");
    EXPECT_EQ(coins->definition.type, platform::purchases::ProductType::Consumable);
    EXPECT_EQ(Market()->GetProduct(kNoAds)->definition.type, platform::purchases::ProductType::NonConsumable);
    // Every real-money product of the store is in the table; soft and video ones are not.
    EXPECT_EQ(Market()->Table().size(), 5u);
    EXPECT_EQ(AppStore::TypeFor(0), platform::purchases::ProductType::NonConsumable);
    EXPECT_EQ(AppStore::TypeFor(4), platform::purchases::ProductType::NonConsumable);
}

// The order matters: grant, save, then confirm. If the confirmation came first and the process
// died before the save, the platform would forget a payment whose coins were never stored.
TEST_F(MarketTest, ARealMoneyPurchaseAnswersOnceGrantsOnceAndConfirmsAfterTheSave) {
    const int32_t coins = Count("coin");
    Buy("coins_small");
    EXPECT_TRUE(answers.empty()) << "the platform answers on a later frame";
    Frames(2);
    ASSERT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Count("coin"), coins + 500);
    EXPECT_TRUE(Store().PendingTransactions().empty()) << "confirmed once the grant was saved";
    EXPECT_FALSE(Market()->IsPurchaseInProgress());
    EXPECT_TRUE(BalancyMarketInterface::HasPurchasedProduct(kCoinsSmall));
    // The event says what happened: paid in dollars, no receipt check with a server.
    const auto events = provider->Named("iap_complete");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(liveopstest::TextOf(events[0], "app_iap_context"), "not orrin receipt verification");
    EXPECT_EQ(liveopstest::TextOf(events[0], "app_iap_currency"), "USD");
    EXPECT_EQ(liveopstest::TextOf(events[0], "app_iap_id"), kCoinsSmall);
    // Further frames give a late second answer the chance to show up.
    Frames(5);
    EXPECT_EQ(answers.size(), 1u);
}

// The three outcomes share one rule: the request ends, the caller hears false, and no transaction
// stays behind to be delivered later.
TEST_F(MarketTest, CancelDeclineAndNoConnectionAnswerFalseOnceAndGrantNothing) {
    const int32_t coins = Count("coin");
    for (auto outcome : {PurchaseStore::Outcome::Cancel, PurchaseStore::Outcome::Decline,
                         PurchaseStore::Outcome::NoConnection}) {
        Store().ScriptOutcome(outcome);
        Buy("coins_small");
        // The request must finish before the next round. Otherwise the next Buy would be refused
        // as a second request and would never reach its scripted outcome.
        Frames(2);
    }
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Count("coin"), coins);
    EXPECT_FALSE(Market()->IsPurchaseInProgress());
    EXPECT_EQ(provider->Named("iap_failed").size(), 3u);
    EXPECT_TRUE(Store().PendingTransactions().empty());
}

// The refusal overtakes the purchase in progress, so the second request's false is the first entry
// in the list and the first request's true comes after it.
TEST_F(MarketTest, ASecondRequestIsAnsweredAtOnceAndOnlyTheFirstReachesTheStore) {
    Buy("coins_small");
    Buy("coins_large");
    EXPECT_EQ(answers, std::vector<bool>{false}) << "refused, not left waiting";
    Frames(2);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(Lines(Store().Journal(), "InitiatePurchase"), 1u);
}

// A failed purchase also serves as a retry of the store's start. The first two requests answer
// false because the store is not ready at that moment; the second one makes it start, and the
// third then goes through.
TEST_F(MarketTest, WithoutAStoreAPurchaseFailsAtOnceAndTheStoreIsAskedAgain) {
    // Offline at start: the platform never came up.
    storeOnline = false;
    // The flag has to be down before the restart, since the store is brought up during it.
    Restart();
    Frames(3);
    ASSERT_FALSE(Market()->Store().IsInitialized());
    Buy("coins_small");
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(Market()->IsPurchaseInProgress());
    storeOnline = true;
    Buy("coins_small");  // fails again, and the store is asked once more
    Frames(2);
    EXPECT_TRUE(Market()->Store().IsInitialized());
    Buy("coins_small");
    Frames(2);
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
}

// The payment is known only from the platform's file, with no running request and no caller
// waiting. The grant therefore has to come from the delivery at start, not from a Buy callback.
TEST_F(MarketTest, APurchasePaidBeforeAKillIsGrantedOnceAfterTheRestart) {
    const int32_t coins = Count("coin");
    // The platform took the payment; the process died before the grant.
    std::filesystem::create_directories(Data() / "store");
    // The number on the first line is one above that of the listed transaction: 8 with desktop-7
    // here, 2 with desktop-1 in the next test.
    ASSERT_TRUE(platform::Files::WriteAtomic(Data() / "store" / PurchaseStore::kPendingFile,
                                             std::string("next 8\n") + kCoinsSmall + " desktop-7 1\n"));
    Restart();
    Frames(3);
    EXPECT_EQ(Count("coin"), coins + 500);
    EXPECT_TRUE(Store().PendingTransactions().empty());
    // The second restart reads the platform's file again. Had the transaction stayed in it, this
    // is where the coins could be paid twice.
    Restart();
    Frames(3);
    EXPECT_EQ(Count("coin"), coins + 500) << "confirmed: not delivered again";
}

// Here the grant is already in the saved profile, so the redelivered transaction must be
// recognised by its id. The hand-written file has to name desktop-1, the id this first purchase
// received; under another id it would look like a new payment.
TEST_F(MarketTest, AKillBetweenTheGrantAndTheConfirmationGrantsNothingMore) {
    const int32_t coins = Count("coin");
    Buy("coins_small");
    Frames(2);
    ASSERT_EQ(Count("coin"), coins + 500);
    // As if the confirmation never reached the platform's file.
    ASSERT_TRUE(platform::Files::WriteAtomic(Data() / "store" / PurchaseStore::kPendingFile,
                                             std::string("next 2\n") + kCoinsSmall + " desktop-1 1\n"));
    Restart();
    Frames(3);
    EXPECT_EQ(Count("coin"), coins + 500);
    EXPECT_TRUE(Store().PendingTransactions().empty()) << "found granted: confirmed now";
}

TEST_F(MarketTest, ACompletionDeliveredTwiceIsGrantedOnce) {
    const int32_t coins = Count("coin");
    Buy("coins_small");
    Frames(2);
    // A copy, so setting the transaction id leaves the market's own table entry unchanged.
    AppStore::Product product = *Market()->GetProduct(kCoinsSmall);
    product.transactionID = "desktop-1";
    Market()->OnAppStorePurchasedComplete(product);
    EXPECT_EQ(Count("coin"), coins + 500);
    // The caller was released by the first completion, so the repeat has nobody to answer.
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// A completion may arrive for something other than the awaited product. It must not end the
// running purchase, or the real answer would come when nobody is listening any more.
TEST_F(MarketTest, AnUnknownProductsCompletionLeavesTheRunningPurchaseToFinish) {
    Buy("coins_small");
    AppStore::Product stray;
    stray.definition.id = stray.storeSpecificId = "somebody.else";
    stray.transactionID = "x-1";
    Market()->OnAppStorePurchasedComplete(stray);
    EXPECT_TRUE(Market()->IsPurchaseInProgress());
    Frames(2);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(Market()->IsPurchaseInProgress());
}

// Unlike the stray product above, this one carries the awaited definition id, so the wait has to
// end. With no table entry to grant from, the answer is false. If the purchase stayed in progress,
// later requests would be refused.
TEST_F(MarketTest, TheAwaitedPurchaseCompletingForAProductNotInTheTableEndsWithAFailure) {
    Buy("coins_small");
    AppStore::Product odd;
    odd.definition.id = kCoinsSmall;  // the purchase waited for, under a store id the table does not know
    odd.storeSpecificId = "store.specific.unknown";
    odd.transactionID = "x-2";
    Market()->OnAppStorePurchasedComplete(odd);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(Market()->IsPurchaseInProgress()) << "the next purchase can start";
    Frames(2);  // the platform's own answer finds nobody waiting
    EXPECT_EQ(answers, std::vector<bool>{false});
}

// Owning the item is what limits the grant: the restore reports success to its caller, yet the
// count stays at 1.
TEST_F(MarketTest, NoAdsIsBoughtOnceAndARestoreGrantsNothingMore) {
    int noAdsEvents = 0;
    // The handler refers to a local counter, so the event is cleared at the end of the test,
    // before that counter goes away.
    ZUDiru::Events::CoreEvents::OnNoAdsPurchased.Subscribe([&] { ++noAdsEvents; });
    BalancyMarketInterface plugin;
    int succeeded = 0, failed = 0;
    plugin.BuyNoAds(ZUDiru::MarketInterface::NoAdsType::NO_ADS_BUTTON, [&] { ++succeeded; }, [&] { ++failed; });
    Frames(2);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(Count("no_ads"), 1);
    EXPECT_TRUE(plugin.HasPurchasedNoAds());
    // At least one, since the number of times the event is raised is not fixed here.
    EXPECT_GE(noAdsEvents, 1);
    EXPECT_FALSE(Store().GetProduct(kNoAds)->receipt.empty());

    // The restore's success is heard, and the owned product pays nothing more.
    int restored = 0, notRestored = 0;
    plugin.RestorePurchases([&] { ++restored; }, [&] { ++notRestored; });
    Frames(2);
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(notRestored, 0);
    EXPECT_EQ(Count("no_ads"), 1);
    // The banner variant is not in the store: the caller hears so.
    plugin.BuyNoAds(ZUDiru::MarketInterface::NoAdsType::BANNER_CLOSE, [&] { ++succeeded; }, [&] { ++failed; });
    // No frame is stepped before this check: a variant that is not sold fails inside the call.
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(plugin.CanShowBannerCloseButton());
    ZUDiru::Events::CoreEvents::OnNoAdsPurchased.Clear();
}

// After the restart the item comes back from the store's receipt during start, before the test
// asks for a restore. The explicit restore then has to find the item already held.
TEST_F(MarketTest, AfterAReinstallTheNoAdsReceiptRestoresOneItemOnce) {
    BalancyMarketInterface plugin;
    plugin.BuyNoAds(ZUDiru::MarketInterface::NoAdsType::NO_ADS_BUTTON, {}, {});
    Frames(2);
    ASSERT_EQ(Count("no_ads"), 1);
    // A reinstall: the LiveOps profile is gone, the store's receipt stays.
    std::filesystem::remove_all(Profiles());
    Restart();
    Frames(3);
    EXPECT_EQ(Count("no_ads"), 1);
    Market()->RestorePurchases(std::vector<std::string>{kNoAds});
    EXPECT_EQ(Count("no_ads"), 1) << "a second check grants nothing";
}

TEST_F(MarketTest, TheSettingsRestoreWithoutAStoreFailsOnce) {
    BalancyMarketInterface plugin;
    ASSERT_NE(Market(), nullptr);
    // Immediate destruction is needed so that the market is gone within this same frame. The
    // plugin itself lives on and has to answer without it.
    engine::Object::DestroyImmediate(Market()->gameObject());
    ASSERT_FALSE(BalancyMarket::Exist());
    int restored = 0, failed = 0;
    plugin.RestorePurchases([&] { ++restored; }, [&] { ++failed; });
    EXPECT_EQ(restored, 0);
    EXPECT_EQ(failed, 1);
}

// With 200 coins the price of 250 is refused and nothing is taken. Adding 100 makes 300, the
// purchase goes through, and 50 coins are left.
TEST_F(MarketTest, ASoftPriceIsPaidOnlyWhenAffordableAndTheRewardLandsInTheBank) {
    const int32_t coins = Count("coin");  // the registration gift: 200
    const int32_t axes = Count("hammer_booster");
    Buy("hammer_pack");  // 250 coins
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Count("coin"), coins);
    inventory->AddItems("coin", 100);
    Buy("hammer_pack");
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(Count("coin"), coins + 100 - 250);
    EXPECT_EQ(Count("hammer_booster"), axes + 3);
    // Written before the answer.
    Restart();
    // No frame or save comes between the answer and the restart, so the axes can survive only if
    // they were already stored.
    EXPECT_EQ(Count("hammer_booster"), axes + 3);
}

// This fixture publishes no ads service, so no video can be shown and the request has to end by
// itself with a single false.
TEST_F(MarketTest, ARewardedVideoPriceFailsCleanlyWithoutAds) {
    const int32_t coins = Count("coin");
    Buy("free_coins");
    Frames(2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Count("coin"), coins);
}

// The refused attempt after one video must not reset the count, or the second video would bring it
// only to 1. The successful purchase uses both up and puts the count back to 0.
TEST_F(MarketTest, VideoPricesNeedAsManyVideosAsTheyAsk) {
    const auto axe = Product("free_axe");  // two videos
    LiveOpsStore::AdWasWatched(axe);
    EXPECT_FALSE(LiveOpsStore::HasEnoughResources(axe));
    EXPECT_FALSE(LiveOpsStore::PurchaseWithAds(axe).success);
    LiveOpsStore::AdWasWatched(axe);
    const int32_t axes = Count("hammer_booster");
    EXPECT_TRUE(LiveOpsStore::PurchaseWithAds(axe).success);
    EXPECT_EQ(Count("hammer_booster"), axes + 1);
    EXPECT_EQ(LiveOpsStore::AdsWatched(axe), 0) << "counting starts again";
}

TEST_F(MarketTest, PriceKindsFollowTheirOrder) {
    using Kind = StoreItemExtensions::Kind;
    EXPECT_EQ(StoreItemExtensions::KindOf(Product("free_coins")->Price()), Kind::RewardedVideo);
    EXPECT_EQ(StoreItemExtensions::KindOf(Product("hammer_pack")->Price()), Kind::Soft);
    EXPECT_EQ(StoreItemExtensions::KindOf(Product("no_ads")->Price()), Kind::RealMoney);
    // A missing price is a valid argument and gives a kind of its own, so callers need no null
    // check first.
    EXPECT_EQ(StoreItemExtensions::KindOf(nullptr), Kind::NotPayable);
    // For the axes this is the amount and the currency of the first price entry: 250 of "coin".
    EXPECT_EQ(StoreItemExtensions::FirstValue(Product("hammer_pack")->Price()), 250);
    EXPECT_EQ(StoreItemExtensions::FirstItem(Product("hammer_pack")->Price())->ClientID(), "coin");
}

}  // namespace
}  // namespace markettest

namespace markettest {
namespace {

// Goes through MarketManager instead of calling the plugin directly. The component made here is a
// new object beside the one the fixture used, yet purchases reach the same market.
TEST_F(MarketTest, TheRegisteredMarketAnswersTheFacadesQuestions) {
    engine::Handle<engine::GameObject> host = engine::GameObject::Create("Market");
    ZUDiru::MarketManager manager;
    manager.Initialise(engine::Handle<ZUDiru::MarketInterface>(host->AddComponent<BalancyMarketInterface>().get()));
    EXPECT_FALSE(manager.HasPurchasedNoAds());
    int succeeded = 0;
    // The failure callback is left empty, since only success is expected.
    manager.BuyNoAds(ZUDiru::MarketInterface::NoAdsType::NO_ADS_BUTTON, [&] { ++succeeded; }, {});
    Frames(2);
    EXPECT_EQ(succeeded, 1);
    EXPECT_TRUE(manager.HasPurchasedNoAds());
    EXPECT_FALSE(manager.GetSubscriptionsEnabled());
}

}  // namespace
}  // namespace markettest
