/*
 * Runs the booster rules against a real save, bank and config over an in-memory preference store:
 * price growth, unlocking, held uses and what survives a restart. The fixture starts these
 * services with a remote record for the axe and one for the saw. A price comes from the record
 * plus a saved purchase counter, and unlocking leaves a flag, some uses and an event, which the
 * services note in a list. Tests about local values first clear both the stored settings and the
 * LiveOps data, because a record from either would hide them. Open stands for a new process over
 * the same store.
 */
#include <gtest/gtest.h>

#include "core/save/buckets/game/BucketBoosters.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Resources.h"
#include "gameplay/boosters/ChainsawBoosterData.h"
#include "gameplay/boosters/HammerBoosterData.h"
#include "presentation/vorlen/Vorlen.h"
#include "tests/gameplay/boosters/BoosterTestSupport.h"

using namespace boostertest;

namespace {

// Every test gets fresh services, and teardown undoes setup in reverse order, so no event
// subscription, config or save leaks into the next test.
class BoosterManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both resets come before Start, because Start creates a GameObject and subscribes the
        // event recorder; resetting afterwards would undo that work.
        engine::Engine::Reset();
        GameplayEvents::ResetForTests();
        services.Start();
    }
    void TearDown() override {
        services.Stop();
        GameplayEvents::ResetForTests();
        engine::Engine::Reset();
    }
    // Looked up anew on each call, since tests swap the config instance and a pointer kept from
    // the old one would dangle.
    BoosterData* Axe() { return BoostersConfig::Get().Find(kAxe); }
    // Writes the purchase counter directly, so a price can be checked at a given count without
    // coins or a real purchase.
    static void SetPurchases(const std::string& id, int32_t count) {
        Vorlen::SetInt(BucketBoosters::BUCKET_COST_LEVEL, count, id);
    }

    BoosterServices services;
};

TEST_F(BoosterManagerTest, EachPurchaseRaisesThePriceUntilTheCap) {
    ASSERT_TRUE(Axe());
    // Price is 120 + 50 * min(purchases, 2): 120 at none, 170 at one, 220 at two, and still 220 at
    // three and four because the record's LevelCap is 2.
    const int32_t expected[] = {120, 170, 220, 220, 220};
    for (int32_t purchases = 0; purchases < 5; ++purchases) {
        SetPurchases(kAxe, purchases);
        EXPECT_EQ(Axe()->Price(), expected[purchases]) << purchases << " purchases";
    }
    BoostersConfig::ServerData record;
    ASSERT_TRUE(BoostersConfig::Get().FindBoosterServerData(kSaw, record));
    EXPECT_EQ(record.pricePackOf3, 350);
}

TEST_F(BoosterManagerTest, WithoutARemoteRecordTheLocalValuesHoldAndPurchasesDoNotCount) {
    services.Stop();
    services.Start(false);
    // Start has already installed a config built from an empty table. This one replaces it and
    // holds only an axe whose values are all local.
    BoostersConfig::SetInstance(std::make_unique<BoostersConfig>());
    auto axe = std::make_unique<HammerBoosterData>();
    axe->SetClientId(kAxe);
    axe->SetLocalValues(7, 3, 90);
    BoostersConfig::Instance()->AddBoosterData(std::move(axe));
    // With a record, four purchases would raise the price; without one there is no increment to
    // apply, so it stays at 90.
    SetPurchases(kAxe, 4);
    EXPECT_EQ(Axe()->Price(), 90);
    EXPECT_EQ(Axe()->UnlockLevel(), 7);
    EXPECT_EQ(Axe()->UnlockUses(), 3);
    // Starting from -1 shows that GetCost writes 0 to its output even when it returns false.
    int32_t cost = -1;
    EXPECT_FALSE(BoostersConfig::Get().GetCost(kAxe, cost));
    EXPECT_EQ(cost, 0);
}

TEST_F(BoosterManagerTest, UnlockedByLevelCountsLevelNumbersFromOne) {
    // The axe's remote record unlocks at level 1, which would pass at both levels below. With it
    // cleared, the local level 5 decides.
    BoostersConfig::Get().SetStoredSettings({});
    Balancy::ModelStore::SetCurrent(nullptr);
    Balancy::DataEditor::ResetForTests();
    Axe()->SetLocalValues(5, 2, 100);
    // The override counts from zero: 3 is level 4, one short of the unlock level, and 4 is level
    // 5, which is enough.
    services.progress->OverrideLevel(3);
    EXPECT_FALSE(Axe()->IsUnlocked()) << "level 4";
    services.progress->OverrideLevel(4);
    EXPECT_TRUE(Axe()->IsUnlocked()) << "level 5";
}

TEST_F(BoosterManagerTest, UsesNeverGoBelowZero) {
    struct Case {
        int32_t held;
        int32_t change;
        int32_t after;
    };
    // Each row is held, change, after. For instance 3 - 5 would be -2 and ends at 0, while a
    // change of 0 leaves 4 alone.
    const Case cases[] = {{1, -1, 0}, {0, -1, 0}, {3, -5, 0}, {2, 3, 5}, {4, 0, 4}};
    for (const Case& c : cases) {
        BoosterManager::SetBoosterUses(kAxe, c.held);
        BoosterManager::AddBoosterUses(kAxe, c.change);
        EXPECT_EQ(BoosterManager::GetBoosterUses(kAxe), c.after) << c.held << " " << c.change;
        // The balance is also read straight from the bank, so a negative amount hidden by a
        // clamped getter would still fail.
        EXPECT_GE(services.bank->FetchCurrentMoney(kAxe), 0);
    }
    BoosterManager::SetBoosterUses(kAxe, -4);
    EXPECT_EQ(BoosterManager::GetBoosterUses(kAxe), 0);
}

TEST_F(BoosterManagerTest, IntroducingGrantsTheUnlockUsesOnceAndAnUnlockWithNoneEndsAtZero) {
    EXPECT_TRUE(BoosterManager::IntroduceBooster(kAxe));
    // The second call reports false and grants nothing; had it granted again, the uses would be 4
    // instead of the record's 2.
    EXPECT_FALSE(BoosterManager::IntroduceBooster(kAxe));
    EXPECT_EQ(BoosterManager::GetBoosterUses(kAxe), 2);
    EXPECT_TRUE(BoosterManager::IsBoosterUnlocked(kAxe));

    // The saw is introduced with no uses; its tutorial's use then leaves 0, not -1.
    EXPECT_TRUE(BoosterManager::IntroduceBooster(kSaw));
    BoosterManager::AddBoosterUses(kSaw, -1);
    EXPECT_EQ(BoosterManager::GetBoosterUses(kSaw), 0);
    EXPECT_EQ(services.events, (std::vector<std::string>{"unlocked:hammer_booster", "unlocked:chainsaw_booster"}));
}

TEST_F(BoosterManagerTest, AnIntroductionIsOneSaveSoNoEndSplitsTheFlagFromItsUses) {
    // Compared as a difference, so saves made while the services started do not count.
    const int before = services.store->SaveCount();
    EXPECT_TRUE(BoosterManager::IntroduceBooster(kAxe));
    EXPECT_EQ(services.store->SaveCount() - before, 1) << "the flag and the first uses in one save";
    // The process ends right after it.
    services.store->DiscardUnsaved();
    // Save manager and bank are rebuilt over the same store, so the checks below read what was
    // written and not what was in memory.
    services.Open();
    EXPECT_TRUE(BoosterManager::IsBoosterUnlocked(kAxe));
    EXPECT_EQ(BoosterManager::GetBoosterUses(kAxe), 2);
}

TEST_F(BoosterManagerTest, UnlockAllRaisesOnlyForBoostersNotYetFlagged) {
    EXPECT_FALSE(BoosterManager::IsAllBoostersUnlocked());
    BoosterManager::IntroduceBooster(kAxe);
    // Drops the axe's own unlock event, leaving only what UnlockAllBoosters raises.
    services.events.clear();
    BoosterManager::UnlockAllBoosters();
    EXPECT_EQ(services.events, (std::vector<std::string>{"unlocked:chainsaw_booster"}));
    EXPECT_TRUE(BoosterManager::IsAllBoostersUnlocked());
}

TEST_F(BoosterManagerTest, ReplenishGivesFiveToPricedBoostersOnly) {
    BoosterData* saw = BoostersConfig::Get().Find(kSaw);
    ASSERT_TRUE(saw);
    Balancy::ModelStore::SetCurrent(nullptr);
    Balancy::DataEditor::ResetForTests();
    BoostersConfig::Get().SetStoredSettings({});
    // A local price of 0 makes the saw free, so replenishing passes it over. The axe keeps its own
    // local price and is topped up.
    saw->SetLocalValues(1, 0, 0);
    EXPECT_TRUE(saw->IsFree());
    BoosterManager::ReplenishBoosters();
    EXPECT_EQ(BoosterManager::GetBoosterUses(kAxe), BoosterManager::REPLENISH_AMOUNT);
    EXPECT_EQ(BoosterManager::GetBoosterUses(kSaw), 0);
}

TEST_F(BoosterManagerTest, FlagsPurchasesAndUsesSurviveARestart) {
    BoosterManager::IntroduceBooster(kAxe);
    Vorlen::IncrementAndSetInt(BucketBoosters::BUCKET_COST_LEVEL, 0, kAxe, 1);
    // The count has to reach the store before Open reads it back; the price of 170 below is 120
    // plus one step of 50.
    Vorlen::Save();
    services.Open();
    EXPECT_TRUE(BoosterManager::IsBoosterUnlocked(kAxe));
    EXPECT_FALSE(BoosterManager::IsBoosterUnlocked(kSaw));
    EXPECT_EQ(BoosterManager::GetBoosterUses(kAxe), 2);
    EXPECT_EQ(Axe()->Price(), 170);
}

TEST_F(BoosterManagerTest, TheShippedDefinitionsMatchTheShippedRemoteRecords) {
    // Dropping the fixture's config makes Instance load the shipped one.
    BoostersConfig::ResetForTests();
    BoostersConfig* shipped = BoostersConfig::Instance();
    ASSERT_TRUE(shipped) << "content/Configs/BoostersConfig.json";
    ASSERT_EQ(shipped->BoosterDatas().size(), 2u);
    EXPECT_EQ(shipped->BoosterDatas()[0]->ClientId(), kAxe);
    EXPECT_EQ(shipped->BoosterDatas()[1]->ClientId(), kSaw);
    EXPECT_NE(dynamic_cast<HammerBoosterData*>(shipped->BoosterDatas()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<ChainsawBoosterData*>(shipped->BoosterDatas()[1].get()), nullptr);
    // The stored copy of the remote list, read without LiveOps loaded.
    Balancy::ModelStore::SetCurrent(nullptr);
    Balancy::DataEditor::ResetForTests();
    // Kept as a copy, because the config's own settings are emptied below to expose the local
    // values.
    const std::vector<BoostersConfig::ServerData> stored = shipped->Settings();
    ASSERT_EQ(stored.size(), shipped->BoosterDatas().size());
    for (const auto& data : shipped->BoosterDatas()) EXPECT_NE(data->LayerMask(), 0) << data->ClientId();

    // Each definition's own fallback values are its record's, so a game without LiveOps plays the same.
    shipped->SetStoredSettings({});
    for (const BoostersConfig::ServerData& record : stored) {
        SCOPED_TRACE(record.clientId);
        const BoosterData* data = shipped->Find(record.clientId);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->UnlockLevel(), record.unlockLevel);
        EXPECT_EQ(data->UnlockUses(), record.unlockUses);
        EXPECT_EQ(data->Price(), record.initialCost);
    }
    shipped->SetStoredSettings(stored);

    // The stored copy is the shipped LiveOps document's list, field by field and in order.
    const std::optional<std::string> document = engine::Resources::LoadText("LiveOps/Gameplay.json");
    ASSERT_TRUE(document);
    // The model store has to be set before the generated data is prepared from it, the same order
    // as in the services' Start.
    Balancy::ModelStore::SetCurrent(Balancy::ModelStore::Parse({{"Gameplay", *document}}));
    Balancy::DataEditor::PrepareGeneratedData();
    const auto boosters = Balancy::DataEditor::Gameplay::Boosters();
    ASSERT_TRUE(boosters);
    const auto live = boosters->BoosterDatas();
    ASSERT_EQ(live.size(), stored.size());
    // Compared by index, so a reordered list fails even when every record is present.
    for (size_t i = 0; i < live.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(live[i]);
        EXPECT_EQ(live[i]->ClientId(), stored[i].clientId);
        EXPECT_EQ(live[i]->UnlockLevel(), stored[i].unlockLevel);
        EXPECT_EQ(live[i]->UnlockUses(), stored[i].unlockUses);
        EXPECT_EQ(live[i]->InitialCost(), stored[i].initialCost);
        EXPECT_EQ(live[i]->IncrementCost(), stored[i].incrementCost);
        EXPECT_EQ(live[i]->LevelCap(), stored[i].levelCap);
        EXPECT_EQ(live[i]->PricePackOf3(), stored[i].pricePackOf3);
    }
}

}  // namespace
