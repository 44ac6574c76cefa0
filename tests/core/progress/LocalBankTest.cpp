/*
 * Tests a bank that keeps one balance per currency in save data, announces each accepted change as
 * an event and, when the remote switch is on, reports it to analytics. The fixture starts each
 * test with an empty in-memory store and records the events as text. Each test then builds its own
 * SaveDataManager and puts a LocalBank on top of it. Refusals are checked from both sides: the
 * balance stays put and no event appears.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/BaseProvider.h"
#include "core/analytics/schemas/BaseSchema.h"
#include "core/facade/Umbrella.h"
#include "core/save/BucketBase.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsInterface.h"
#include "core/settings/GameSettingsManager.h"
#include "core/settings/IGameSettings.h"
#include "core/settings/game/GameCore.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "core/debug/Debugger.h"
#include "core/events/GameCoreEvents.h"
#include "core/progress/LocalBank.h"
#include "core/save/SaveDataManager.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"

using VLGameCore::Bank::LocalBank;
using VLGameCore::Events::GameCoreEvents;
using ZUDiru::Debugging::Debugger;
using ZUDiru::SaveData::BucketBase;
using ZUDiru::SaveData::BucketList;
using ZUDiru::SaveData::KeyBucketTable;
using ZUDiru::SaveData::SaveDataManager;

namespace {

// A game bucket that still registers the bank's older key.
class LegacyBankBucket : public BucketBase {
public:
    std::string GetBucketKey() const override { return "BUCKET_LEGACY_BANK"; }
    void AddKeys(KeyBucketTable& table) override { AddKey(table, LocalBank::SIMPLE_BANK_MONEY); }
};

// Handed to SaveDataManager::Initialise, which asks it for extra buckets. Tests that pass null
// there run without the older key's bucket.
class LegacyGame : public SaveDataManager::IDelegate {
public:
    void CreateProjectBuckets(BucketList& buckets) override { buckets.push_back(std::make_shared<LegacyBankBucket>()); }
};

class LocalBankTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debugger::ResetForTests();
        Debugger::Init();
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        // Must come before the subscription below, which it would otherwise remove.
        GameCoreEvents::ResetForTests();
        platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
        // Each event becomes "balance|currency|change", so lowering 50 coins to 30 is recorded as
        // "30|coin|-20".
        GameCoreEvents::MoneyValueChanged.Subscribe([this](int64_t value, const std::string& id, int64_t diff) {
            events.push_back(std::to_string(value) + "|" + id + "|" + std::to_string(diff));
        });
    }
    void TearDown() override {
        // The subscribed lambda holds this fixture's pointer, so it has to be gone before the
        // fixture is destroyed.
        GameCoreEvents::ResetForTests();
        platform::Prefs::Reset();
        Debugger::ResetForTests();
    }

    std::vector<std::string> lines;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(LocalBankTest, BalancesChangeInSaveDataAndEveryChangeIsAnnounced) {
    SaveDataManager saveData;
    saveData.Initialise(nullptr, {});
    LocalBank bank(&saveData);
    bank.InitialiseBank(nullptr);
    // Initialising announces itself once, with no currency and no change.
    EXPECT_EQ(events, std::vector<std::string>{"0||0"});

    // The coins go 0 + 50 = 50, are then set to 30, and spending 10 leaves 20. Asking for 21 is
    // one too many and is refused, so the event list below has no entry for it.
    bank.AddMoney(50, "level_end", "coins", "coin");
    bank.OverrideMoney(30, "coin");
    EXPECT_TRUE(bank.Purchase(10, "booster", "coin"));
    EXPECT_FALSE(bank.Purchase(21, "booster", "coin"));
    EXPECT_FALSE(bank.Purchase(-5, "booster", "coin")) << "spending must never add money";
    EXPECT_EQ(bank.FetchCurrentMoney("coin"), 20);
    // A currency that was never used reads as 0.
    EXPECT_EQ(bank.FetchCurrentMoney("paint_point"), 0);
    // The fallback of -1 tells a missing entry from a stored one; 20 proves the balance really is
    // in save data.
    EXPECT_EQ(saveData.GetLong(LocalBank::SIMPLE_BANK_MONEY_CORE, "coin", -1), 20);
    EXPECT_EQ(events, (std::vector<std::string>{"0||0", "50|coin|50", "30|coin|-20", "20|coin|-10"}));
    bank.Dispose();
}

TEST_F(LocalBankTest, OlderKeyIsMovedOverAtInitialisation) {
    LegacyGame game;
    SaveDataManager saveData;
    saveData.Initialise(&game, {});
    // Written before the bank is initialised, because that is when the older balance is taken
    // over.
    saveData.SetLong(LocalBank::SIMPLE_BANK_MONEY, "coin", 40);
    LocalBank bank(&saveData);
    bank.InitialiseBank(nullptr);
    EXPECT_EQ(bank.FetchCurrentMoney("coin"), 40);
    // Getting the fallback -1 back means the old entry is gone, so the 40 coins exist in one place
    // only.
    EXPECT_EQ(saveData.GetLong(LocalBank::SIMPLE_BANK_MONEY, "coin", -1), -1);
    bank.Dispose();
}

TEST_F(LocalBankTest, BalanceClampsInsteadOfWrappingAndNoSaveDataChangesNothing) {
    SaveDataManager saveData;
    saveData.Initialise(nullptr, {});
    LocalBank bank(&saveData);
    // Adding 1 to the largest int64_t would overflow, which is undefined for signed integers in
    // C++, so the bank has to stop at the limit. InitialiseBank is not called here: adding and
    // reading work without it.
    bank.AddMoney(std::numeric_limits<int64_t>::max(), "", "", "coin");
    bank.AddMoney(1, "", "", "coin");
    EXPECT_EQ(bank.FetchCurrentMoney("coin"), std::numeric_limits<int64_t>::max());

    // A bank without save data drops every change and reads 0. Even a purchase for 0 is refused,
    // although a balance of 0 would cover it.
    LocalBank detached;
    events.clear();
    detached.AddMoney(5, "", "", "coin");
    EXPECT_EQ(detached.FetchCurrentMoney("coin"), 0);
    EXPECT_FALSE(detached.Purchase(0, "", "coin"));
    EXPECT_TRUE(events.empty());
}

TEST_F(LocalBankTest, NegativeAmountsAndBalancesAreRefused) {
    SaveDataManager saveData;
    saveData.Initialise(nullptr, {});
    LocalBank bank(&saveData);
    bank.AddMoney(40, "", "", "coin");
    events.clear();
    // Negative amounts are turned away in all three calls. Adding -100 would have left -60, and
    // spending -5 would have raised the 40 to 45.
    bank.AddMoney(-100, "", "", "coin");
    bank.OverrideMoney(-5, "coin");
    EXPECT_FALSE(bank.Purchase(-5, "", "coin"));
    EXPECT_EQ(bank.FetchCurrentMoney("coin"), 40);
    EXPECT_TRUE(events.empty());
    // Exactly the balance can be spent; one more cannot.
    EXPECT_FALSE(bank.Purchase(41, "", "coin"));
    EXPECT_TRUE(bank.Purchase(40, "", "coin"));
    EXPECT_EQ(bank.FetchCurrentMoney("coin"), 0);
}

namespace {

// Keeps only the names of the events in the order they arrive, which is enough to see whether a
// transaction was reported.
class BankJournal : public VLAnalytics::Analytics::BaseProvider {
public:
    void StartSession() override {}
    void FlushSession() override {}
    void LogEventInternal(VLAnalytics::Analytics::BaseSchema& schema) override { names.push_back(schema.EventName()); }
    std::vector<std::string> names;
};

// The tree is a public member, so the test can flip the switch between two transactions without
// rebuilding the settings manager.
class FixedBankSettings : public VLGameSettings::IGameSettings {
public:
    void Initialise(engine::Handle<VLGameSettings::GameSettingsInterface>) override {}
    void DoOnApplicationPause(bool) override {}
    std::shared_ptr<const VLGameSettings::GameSettings> GetGameSettings() override { return tree; }
    std::shared_ptr<const VLGameSettings::GameSettings> tree;
};

class BankSettingsPlugin : public VLGameSettings::GameSettingsInterface {
public:
    explicit BankSettingsPlugin(std::shared_ptr<FixedBankSettings> source) : m_source(std::move(source)) {}
    std::shared_ptr<VLGameSettings::IGameSettings> GetGameSettingsServer() override { return m_source; }

private:
    std::shared_ptr<FixedBankSettings> m_source;
};

}  // namespace

TEST_F(LocalBankTest, BankAnalyticsFollowTheRemoteSwitch) {
    // This fixture's SetUp does not touch the engine, so the test that creates engine objects
    // resets it itself, here and at the end.
    engine::Engine::Reset();
    auto source = std::make_shared<FixedBankSettings>();
    VLGameSettings::GameSettingsManager settings;
    settings.Initialise(engine::GameObject::Create("Settings")->AddComponent<BankSettingsPlugin>(source));
    ZUDiru::Umbrella::InitialiseGameSettingsUmbrella(&settings);
    VLAnalytics::Analytics::AnalyticsManager analytics;
    engine::Handle<BankJournal> journal = engine::GameObject::Create("Journal")->AddComponent<BankJournal>();
    analytics.RegisterProvider(engine::Handle<VLAnalytics::Analytics::BaseProvider>(journal));
    ZUDiru::Umbrella::InitialiseAnalyticsUmbrella(&analytics);
    SaveDataManager saveData;
    saveData.Initialise(nullptr, {});
    LocalBank bank(&saveData);

    // The same bank runs through both passes, so the switch must be read at each transaction; a
    // value remembered from the first pass would keep analytics off in the second.
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        source->tree = VLGameSettings::MakeSnapshot<VLGameSettings::StoredGameSettings>([&](auto& tree) {
            tree.SetGameCore(VLGameSettings::MakeSnapshot<VLGameSettings::StoredGameCore>(
                [&](auto& gameCore) { gameCore.SetEnableBankAnalytics(enabled); }));
        });
        // Names from the previous pass must not be counted again.
        journal->names.clear();
        // The balance carries over: the first pass ends at 10 - 5 = 5, the second at 5 + 10 - 5 =
        // 10, so 500 is out of reach in both. With the switch on, the deposit and the accepted
        // purchase give one event each.
        bank.AddMoney(10, "level", "collect", "coin");
        EXPECT_TRUE(bank.Purchase(5, "", "coin"));
        EXPECT_FALSE(bank.Purchase(500, "", "coin")) << "a refused purchase sends nothing";
        const std::vector<std::string> expected =
            enabled ? std::vector<std::string>{"bank_transaction", "bank_transaction"} : std::vector<std::string>{};
        EXPECT_EQ(journal->names, expected);
    }
    // The facade still points at the local settings and analytics managers, so it is emptied
    // before they go out of scope.
    ZUDiru::Umbrella::ResetForTests();
    engine::Engine::Reset();
}
