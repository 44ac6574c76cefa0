/*
 * Checks the inventory service on a fully booted client: how it sorts items into two player
 * inventories, pays the registration gift, honours one-time grants and survives a restart. Each
 * test begins after the gift has been paid, so coins start at 200 and each booster at 1. Restart
 * replaces the service object, which is why the tests read it again through the fixture
 * afterwards. Where a change must survive, two frames run before the restart so that it reaches
 * the files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/CoreEvents.h"
#include "core/events/GameCoreEvents.h"
#include "meta/bank/BalancyBank.h"
#include "meta/market/BalancyMarketInterface.h"
#include "meta/bank/BalancyInventory.h"
#include "meta/bank/CurrencyInventory.h"
#include "meta/bank/PlayerInventories.h"
#include "settings/profiles/records/InventoryData.h"
#include "settings/profiles/records/ZUDiruData.h"
#include "tests/meta/MetaLiveOpsKit.h"

namespace {

using VLGameCore::Bank::PlayerInventories;
using ZUDiru::Events::CoreEvents;

class BalancyInventoryTest : public metatest::MetaLiveOpsTest {};

TEST_F(BalancyInventoryTest, RegistersGameItemsThenCurrenciesAndCountsEachInItsOwnInventory) {
    ASSERT_TRUE(inventory);
    // The document lists no_ads third, but game items are registered before currencies. Within
    // each group the document order is kept.
    EXPECT_EQ(inventory->GetItemIds(),
              (std::vector<std::string>{"no_ads", "coin", "paint_point", "hammer_booster", "chainsaw_booster"}));
    inventory->AddItems("paint_point", 15);
    inventory->AddItems("hammer_booster", 2);
    inventory->AddItems("no_ads", 1);
    EXPECT_EQ(Count("paint_point"), 15);
    // One axe from the registration gift plus the 2 added here.
    EXPECT_EQ(Count("hammer_booster"), 3);
    auto paint = inventory->GetItemModel("paint_point");
    auto axe = inventory->GetItemModel("hammer_booster");
    auto noAds = inventory->GetItemModel("no_ads");
    EXPECT_EQ(PlayerInventories::Currencies()->GetTotalAmount(paint), 15);
    EXPECT_EQ(PlayerInventories::Currencies()->GetTotalAmount(axe), 3) << "booster uses are a currency";
    EXPECT_EQ(PlayerInventories::Items()->GetTotalAmount(noAds), 1);
    EXPECT_EQ(PlayerInventories::Currencies()->GetTotalAmount(noAds), 0);
    // The items inventory has a slot for the axe even though its uses are counted among the
    // currencies. Counting from 0, the list no_ads, coin, paint_point, hammer_booster puts it at
    // 3.
    EXPECT_EQ(PlayerInventories::Items()->SlotOf(axe), 3) << "item slots follow the registration order";
    // An unknown id counts as 0. The fixture's own -1 would mean that there is no inventory
    // service at all.
    EXPECT_EQ(Count("unknown"), 0);
    EXPECT_FALSE(inventory->GetItemModel("unknown"));
}

TEST_F(BalancyInventoryTest, RemovesOnlyWhatIsOwnedAndReplacesWholeAmounts) {
    inventory->AddItems("paint_point", 5);
    // Removal is all or nothing: asking for 6 of 5 takes none of them.
    EXPECT_FALSE(inventory->RemoveItems("paint_point", 6));
    EXPECT_EQ(Count("paint_point"), 5);
    EXPECT_TRUE(inventory->RemoveItems("paint_point", 5));
    EXPECT_EQ(Count("paint_point"), 0);
    EXPECT_FALSE(inventory->RemoveItems("unknown", 0));

    inventory->AddItems("paint_point", 4);
    // Unlike RemoveItems, a negative add takes whatever is there: 4 - 10 would be -6 and is held
    // at 0.
    inventory->AddItems("paint_point", -10);
    EXPECT_EQ(Count("paint_point"), 0) << "subtracting more than is owned stops at 0";

    // The 200 gifted coins are overwritten, not added to, so the result is 35 and not 235.
    inventory->ReplaceItems("coin", 35);
    EXPECT_EQ(Count("coin"), 35);
    inventory->ReplaceItems("unknown", 3);
    EXPECT_EQ(Count("unknown"), 0);
}

TEST_F(BalancyInventoryTest, ANewInstallGetsTheRegistrationGiftOnceAndKeepsItsCountsAcrossRestarts) {
    EXPECT_EQ(Count("coin"), 200);
    EXPECT_EQ(Count("hammer_booster"), 1);
    EXPECT_EQ(Count("chainsaw_booster"), 1);
    EXPECT_EQ(Count("paint_point"), 0);
    ASSERT_TRUE(Profile());
    EXPECT_TRUE(Profile()->CoreData()->GiftedAtRegistration());
    inventory->AddItems("coin", 50);
    Frames(2);

    Restart();
    ASSERT_TRUE(inventory);
    // 200 + 50 = 250; a second gift would have made it 450.
    EXPECT_EQ(Count("coin"), 250) << "no second gift, and the coins earned are still there";
    EXPECT_EQ(Count("hammer_booster"), 1);
}

TEST_F(BalancyInventoryTest, AProcessKilledInTheFrameOfTheGiftGetsNoSecondGift) {
    // Boot gave the gift in its last frames; the gift's own forced save wrote items and flag together.
    Restart();
    ASSERT_TRUE(inventory);
    EXPECT_EQ(Count("coin"), 200);
    EXPECT_EQ(Count("hammer_booster"), 1);
}

TEST_F(BalancyInventoryTest, AGiftFoundPaidWithItsFlagLostOnlySetsTheFlag) {
    // A profile written by a version that kept the flag apart from the items.
    Profile()->CoreData()->SetGiftedAtRegistration(false);
    Frames(2);
    Restart();
    // The count would be 400 if the start relied on the flag alone to decide whether the gift is
    // still owed.
    EXPECT_EQ(Count("coin"), 200);
    EXPECT_TRUE(Profile()->CoreData()->GiftedAtRegistration());
}

TEST_F(BalancyInventoryTest, GrantsPayOncePerKey) {
    auto coin = inventory->GetItemModel("coin");
    EXPECT_TRUE(inventory->GrantOnce("chest_3", {{coin, 10}}));
    EXPECT_FALSE(inventory->GrantOnce("chest_3", {{coin, 10}}));
    EXPECT_EQ(Count("coin"), 210);
    EXPECT_TRUE(inventory->WasGranted("chest_3"));
    // An empty key is refused outright, so the balance stays at 200 + 10 = 210.
    EXPECT_FALSE(inventory->GrantOnce("", {{coin, 10}}));
    EXPECT_EQ(Count("coin"), 210);
}

TEST_F(BalancyInventoryTest, TheNoAdsItemRaisesTheEventWhenReceivedAndOnLoad) {
    int raised = 0;
    CoreEvents::OnNoAdsPurchased.Subscribe([&] { ++raised; });
    EXPECT_FALSE(inventory->HasPurchasedNoAds());
    inventory->AddItems("no_ads", 1);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(inventory->HasPurchasedNoAds());
    EXPECT_TRUE(Said("item was modified no_ads with amount 1"));
    Frames(2);

    Restart();
    int onLoad = 0;
    CoreEvents::OnNoAdsPurchased.Subscribe([&] { ++onLoad; });
    // The listener joins after Boot and so misses anything raised during the start. Calling the
    // load step directly must raise the event once, because the item is owned.
    inventory->OnEverythingLoaded();
    EXPECT_EQ(onLoad, 1);
    EXPECT_TRUE(inventory->HasPurchasedNoAds());
}

TEST_F(BalancyInventoryTest, AClientIdAsItemAndCurrencyStandsOnceAndMapsToTheCurrency) {
    // SetUp has already booted with the default items. Unlike Restart, this drops the profile
    // files and the preferences as well, so no earlier counts or gifts mix with the new document.
    DropProcess();
    std::filesystem::remove_all(Profiles());
    Ship("Inventory", R"({"models": [
      {"$type": "Inventory.GameItem", "$id": "item.gem_old", "ClientID": "gem", "GiftedAtRegistration": 0},
      {"$type": "Inventory.Currency", "$id": "item.gem", "ClientID": "gem", "GiftedAtRegistration": 0}]})");
    prefs = std::make_shared<platform::MemoryPreferenceStore>();
    platform::Prefs::SetStore(prefs);
    ZUDiru::Debugging::Debugger::Init();
    Boot();
    EXPECT_EQ(inventory->GetItemIds(), std::vector<std::string>{"gem"});
    ASSERT_TRUE(inventory->GetItemModel("gem"));
    // The game item is registered first, but the currency with the same client id replaces it as
    // the model.
    EXPECT_EQ(inventory->GetItemModel("gem")->Id(), "item.gem");
}

class RewardCurrency : public VLGameCore::Bank::BaseBank::IDelegate {
public:
    std::string GetGameRewardCurrencyID() override { return "coin"; }
    std::vector<std::string> GetGameCurrenciesOrrin() override { return {"coin"}; }
};

TEST_F(BalancyInventoryTest, TheLiveOpsBankCountsInTheProfilesCurrencyInventoryAndHearsItsChanges) {
    // Declared before the bank, which holds a pointer to it, so it is destroyed after the bank.
    RewardCurrency currency;
    BalancyMarketInterface market;
    auto bank = market.GetServerBank();
    ASSERT_TRUE(bank);
    bank->InitialiseBank(&currency);
    CoreEvents::SendOnSplashScreenCompleted(true);
    EXPECT_EQ(bank->FetchCurrentMoney("coin"), 200) << "the registration gift, in the same inventory";
    std::vector<int64_t> announced;
    // Subscribing after the splash keeps the mapping's own announcement out of the list, leaving
    // just 200 + 25 = 225.
    VLGameCore::Events::GameCoreEvents::MoneyValueChanged.Subscribe(
        [&](int64_t value, const std::string&, int64_t) { announced.push_back(value); });
    inventory->AddItems("coin", 25);
    EXPECT_EQ(announced, std::vector<int64_t>{225}) << "changes made on the inventory reach the coin counters";
    EXPECT_TRUE(bank->Purchase(100, "", "coin"));
    EXPECT_EQ(Count("coin"), 125);
    Frames(2);
    // The bank listens to the inventory, so it lets go before Restart throws that inventory away.
    bank->Dispose();
    bank.reset();

    Restart();
    EXPECT_EQ(Count("coin"), 125) << "the bank's spending was saved with the profile";
}

}  // namespace
