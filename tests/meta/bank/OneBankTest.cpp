#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/events/CoreEvents.h"
#include "core/facade/Umbrella.h"
#include "core/progress/LocalBank.h"
#include "core/save/buckets/game/BucketBoosters.h"
#include "engine/scene/Resources.h"
#include "gameplay/boosters/BoosterManager.h"
#include "gameplay/boosters/BoostersConfig.h"
#include "meta/bank/BalancyBank.h"
#include "meta/bank/GameBank.h"
#include "meta/market/BalancyMarketInterface.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/profiles/records/InventoryData.h"
#include "settings/profiles/records/InventorySlotData.h"
#include "tests/meta/MetaLiveOpsKit.h"

namespace {

using Balancy::Data::InventoryData;
using VLGameCore::Bank::BaseBank;
using VLGameCore::Bank::LocalBank;

constexpr const char* kAxe = "hammer_booster";
constexpr const char* kSaw = "chainsaw_booster";

class Coins : public BaseBank::IDelegate {
public:
    std::string GetGameRewardCurrencyID() override { return "coin"; }
    std::vector<std::string> GetGameCurrenciesOrrin() override { return {"coin"}; }
};

// The program's arrangement over the shipped item list: the LiveOps bank from
// the market plug-in is the bank, over the inventory every grant lands in.
class OneBankTest : public metatest::MetaLiveOpsTest {
protected:
    void ShipDocuments() override {
        const std::optional<std::string> shipped = engine::Resources::LoadText("LiveOps/Inventory.json");
        ASSERT_TRUE(shipped);
        Ship("Inventory", *shipped);
    }
    void StartGameCore() override {
        DropBank();
        bank = BalancyMarketInterface().GetServerBank();
        bank->InitialiseBank(&coins);
        ZUDiru::Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, bank.get());
    }
    void TearDown() override {
        DropBank();
        BoosterManager::ResetForTests();
        BoostersConfig::ResetForTests();
        MetaLiveOpsTest::TearDown();
    }
    void DropBank() {
        if (bank) bank->Dispose();
        bank.reset();
    }
    // The splash has gone: the bank knows its currencies.
    void AfterSplash() {
        ZUDiru::Events::CoreEvents::SendOnSplashScreenCompleted(true);
        ASSERT_EQ(GameBank::Bank(), bank.get());
    }
    void RestartAfterSplash() {
        DropBank();
        Restart();
        AfterSplash();
    }
    // The process ends before save data reached the store.
    void Kill() {
        prefs->SetSaveFails(false);
        prefs->DiscardUnsaved();
        DropBank();
        Restart();
        AfterSplash();
    }
    static int32_t Uses(const char* id) { return BoosterManager::GetBoosterUses(id); }
    int64_t LocalBalance(const std::string& subKey) const {
        return saveData->GetLong(LocalBank::SIMPLE_BANK_MONEY_CORE, subKey, 0);
    }

    Coins coins;
    std::unique_ptr<BaseBank> bank;
};

TEST_F(OneBankTest, TheGiftAndChestItemsShowInTheBankTheBoosterBarAndCoinCountersRead) {
    AfterSplash();
    EXPECT_EQ(bank->FetchCurrentMoney("coin"), 200) << "the registration gift's coins";
    EXPECT_EQ(Uses(kAxe), 1) << "the gift's axe reaches the booster bar";
    EXPECT_EQ(Uses(kSaw), 1);

    // A chest pays through the inventory.
    ASSERT_TRUE(inventory->GrantOnce("chest_0", {{inventory->GetItemModel(kAxe), 2},
                                                 {inventory->GetItemModel("coin"), 150}}));
    EXPECT_EQ(Uses(kAxe), 3);
    EXPECT_EQ(bank->FetchCurrentMoney(GameBank::DefaultCurrency()), 350);

    // A use on the board and a coin purchase take from the same counts.
    BoosterManager::AddBoosterUses(kAxe, -1);
    EXPECT_TRUE(bank->Purchase(120, "booster", "coin"));
    EXPECT_EQ(Count(kAxe), 2);
    EXPECT_EQ(Count("coin"), 230);
    Frames(2);

    RestartAfterSplash();
    EXPECT_EQ(Uses(kAxe), 2);
    EXPECT_EQ(Uses(kSaw), 1);
    EXPECT_EQ(bank->FetchCurrentMoney("coin"), 230);
}

TEST_F(OneBankTest, BoostersAnOlderVersionCountedAsItemsMoveToTheCurrenciesOnce) {
    // A profile of the version that kept the boosters apart from the coins.
    auto older = Balancy::Data::InventorySlotData::Instantiate();
    older->SetItemId(std::string("item.hammer_booster"));
    older->SetCount(4);
    Profile()->Inventories()->Slots(InventoryData::Kind::Items).Add(older);
    Frames(2);

    RestartAfterSplash();
    EXPECT_EQ(Uses(kAxe), 5);
    for (const auto& slot : Profile()->Inventories()->Slots(InventoryData::Kind::Items))
        EXPECT_NE(*slot->ItemId(), "item.hammer_booster");
    Frames(2);
    RestartAfterSplash();
    EXPECT_EQ(Uses(kAxe), 5) << "moved once";
}

TEST_F(OneBankTest, TheLocalBanksBalancesMoveIntoTheInventoryExactlyOnce) {
    // What the local bank kept: coins (also under its bare default key) and axe uses.
    saveData->SetLong(LocalBank::SIMPLE_BANK_MONEY_CORE, "coin", 120);
    saveData->SetLong(LocalBank::SIMPLE_BANK_MONEY_CORE, "", 5);
    saveData->SetLong(LocalBank::SIMPLE_BANK_MONEY_CORE, kAxe, 3);
    saveData->Save();

    RestartAfterSplash();
    EXPECT_EQ(bank->FetchCurrentMoney("coin"), 325);
    EXPECT_EQ(Uses(kAxe), 4);
    EXPECT_EQ(Uses(kSaw), 1);
    for (const char* subKey : {"coin", "", kAxe}) EXPECT_EQ(LocalBalance(subKey), 0) << subKey;
    EXPECT_TRUE(inventory->WasGranted(BalancyInventory::LOCAL_BANK_GRANT));

    // Ended after the profile was written, before save data let go of the balances: nothing twice.
    saveData->SetLong(LocalBank::SIMPLE_BANK_MONEY_CORE, "coin", 120);
    saveData->SetLong(LocalBank::SIMPLE_BANK_MONEY_CORE, kAxe, 3);
    saveData->Save();
    RestartAfterSplash();
    EXPECT_EQ(bank->FetchCurrentMoney("coin"), 325);
    EXPECT_EQ(Uses(kAxe), 4);
    EXPECT_EQ(LocalBalance("coin"), 0);

    RestartAfterSplash();
    EXPECT_EQ(bank->FetchCurrentMoney("coin"), 325);
}

TEST_F(OneBankTest, AnUnlockKeepsItsFirstUsesWhereverTheProcessEnds) {
    AfterSplash();
    const BoosterData* axe = BoostersConfig::Get().Find(kAxe);
    ASSERT_NE(axe, nullptr);
    const int32_t gift = Uses(kAxe);
    // The flag's save never lands: the process ends after the uses were written.
    prefs->SetSaveFails(true);
    EXPECT_TRUE(BoosterManager::IntroduceBooster(kAxe));
    EXPECT_EQ(Uses(kAxe), gift + axe->UnlockUses());
    Kill();
    EXPECT_TRUE(BoosterManager::IsBoosterUnlocked(kAxe)) << "the unlock stands with its uses";
    EXPECT_EQ(Uses(kAxe), gift + axe->UnlockUses());
    // The lesson starting again grants nothing more and saves the flag.
    EXPECT_FALSE(BoosterManager::IntroduceBooster(kAxe));
    EXPECT_EQ(Uses(kAxe), gift + axe->UnlockUses());
    EXPECT_TRUE(Vorlen::GetBool(BucketBoosters::BUCKET_UNLOCKED, false, kAxe));
    Kill();
    EXPECT_TRUE(BoosterManager::IsBoosterUnlocked(kAxe));
    EXPECT_EQ(Uses(kAxe), gift + axe->UnlockUses());
}

}  // namespace
