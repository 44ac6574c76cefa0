/*
 * Drives the LiveOps bank through its life and checks both the balances it reports and the money
 * events it raises. The fixture parses a two-currency document into the model store and records
 * each event as text. A bank learns its currencies in two steps, first InitialiseBank and then the
 * splash-completed event, and Start performs both. The market plug-in test reads the inventory
 * that its bank writes to, and the last test runs the real start-up to see which bank it picks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/events/CoreEvents.h"
#include "core/events/GameCoreEvents.h"
#include "core/facade/GameCoreAccess.h"
#include "core/facade/GameCoreInterface.h"
#include "core/facade/Umbrella.h"
#include "core/startup/Bootstrap.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "meta/bank/BalancyBank.h"
#include "meta/bank/CurrencyInventory.h"
#include "meta/market/BalancyMarketInterface.h"
#include "settings/liveops/DataEditor.h"
#include "settings/liveops/ModelStore.h"
#include "settings/models/VorlenItem.h"

using Balancy::DataEditor;
using Balancy::ModelStore;
using VLGameCore::Bank::BalancyBank;
using VLGameCore::Bank::BaseBank;
using VLGameCore::Bank::CurrencyInventory;
using VLGameCore::Events::GameCoreEvents;
using ZUDiru::Debugging::Debugger;
using ZUDiru::Events::CoreEvents;

namespace {

// Coins carry a registration gift of 200, yet the tests expect a coin balance of 0 after the
// splash: the bank alone does not pay the gift. With MaxStack 0 a balance can still grow to the
// 32-bit maximum, which the clamping test needs.
constexpr const char* kInventory = R"({"models": [
  {"$type": "Inventory.Currency", "$id": "item.coin", "Name": "Coins", "MaxStack": 0, "ClientID": "coin",
   "Sprite": {"Name": "coin"}, "GiftedAtRegistration": 200},
  {"$type": "Inventory.Currency", "$id": "item.paint", "Name": "Paint", "MaxStack": 0, "ClientID": "paint_point",
   "Sprite": {"Name": "paint"}, "GiftedAtRegistration": 0}
]})";

class RewardCurrency : public BaseBank::IDelegate {
public:
    std::string GetGameRewardCurrencyID() override { return "coin"; }
    std::vector<std::string> GetGameCurrenciesOrrin() override { return {"coin", "paint_point"}; }
};

class BalancyBankTest : public ::testing::Test {
protected:
    // The order matters. The statics are cleared first, the models must be current before
    // PrepareGeneratedData runs, and the listener is added after the event reset, which would
    // otherwise drop it.
    void SetUp() override {
        Debugger::ResetForTests();
        Debugger::Init();
        GameCoreEvents::ResetForTests();
        CoreEvents::ResetForTests();
        DataEditor::ResetForTests();
        ModelStore::SetCurrent(ModelStore::Parse({{"Inventory", kInventory}}));
        DataEditor::PrepareGeneratedData();
        GameCoreEvents::MoneyValueChanged.Subscribe([this](int64_t value, const std::string& id, int64_t diff) {
            events.push_back(std::to_string(value) + "|" + id + "|" + std::to_string(diff));
        });
    }
    // The listener captures the fixture, so the events are reset here, before the fixture and its
    // list are destroyed.
    void TearDown() override {
        GameCoreEvents::ResetForTests();
        CoreEvents::ResetForTests();
        DataEditor::ResetForTests();
        ModelStore::SetCurrent(nullptr);
        BalancyMarketInterface::ResetForTests();
        Debugger::ResetForTests();
    }

    // A bank past the splash: currencies mapped.
    void Start(BalancyBank& bank) {
        // The mapping announces every currency at 0, so the list is cleared afterwards and a test
        // sees just the events it causes itself.
        bank.InitialiseBank(&delegate);
        CoreEvents::SendOnSplashScreenCompleted(true);
        events.clear();
    }

    // Banks keep working with this delegate through a plain pointer. As a fixture member it
    // outlives the banks, which are locals of the test bodies.
    RewardCurrency delegate;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(BalancyBankTest, BeforeTheSplashNoCurrencyIsKnownAndNothingChanges) {
    BalancyBank bank;
    bank.InitialiseBank(&delegate);
    // Money added before the mapping is dropped and not queued: the balance after the splash is 0,
    // not 50.
    bank.AddMoney(50, "", "", "coin");
    // -1 means an unknown currency, which keeps it apart from an empty balance of 0.
    EXPECT_EQ(bank.FetchCurrentMoney("coin"), -1);
    // Even a price of 0 is refused while the currency is unknown.
    EXPECT_FALSE(bank.CanAfford(0, "coin"));
    EXPECT_FALSE(bank.Purchase(0, "", "coin"));
    EXPECT_TRUE(events.empty());

    CoreEvents::SendOnSplashScreenCompleted(true);
    EXPECT_EQ(events, (std::vector<std::string>{"0|coin|0", "0|paint_point|0"}));
    EXPECT_EQ(bank.FetchCurrentMoney("coin"), 0);
    EXPECT_EQ(bank.FetchCurrentMoney("gems"), -1) << "not in the schema";
    bank.Dispose();
}

TEST_F(BalancyBankTest, EveryChangeIsAnnouncedOnceAndTheEmptyIdIsTheRewardCurrency) {
    BalancyBank bank;
    Start(bank);
    bank.AddMoney(120, "level", "collect", "");
    bank.OverrideMoney(50, "coin");
    EXPECT_TRUE(bank.Purchase(50, "revive", "coin"));
    EXPECT_FALSE(bank.Purchase(1, "revive", "coin"));
    EXPECT_EQ(bank.FetchCurrentMoney(""), 0);
    // Worked through: 0 + 120 = 120, then the override to 50 reports 50 - 120 = -70, then the
    // purchase of 50 reports -50. The refused purchase of 1 adds no entry.
    EXPECT_EQ(events, (std::vector<std::string>{"120|coin|120", "50|coin|-70", "0|coin|-50"}));

    // Changes other code makes on the inventory reach the counters too.
    bank.Inventory().AddItems(bank.GetCurrencyModel("paint_point"), 7);
    EXPECT_EQ(events.back(), "7|paint_point|7");
    bank.Dispose();
}

TEST_F(BalancyBankTest, AmountsBeyondThirtyTwoBitsClampAndNegativeAmountsAreRefused) {
    BalancyBank bank;
    Start(bank);
    const int64_t max32 = std::numeric_limits<int32_t>::max();
    // 2^32 + 5 would have become 5 when cut to its low bits.
    bank.AddMoney((int64_t{1} << 32) + 5, "", "", "coin");
    EXPECT_EQ(bank.FetchCurrentMoney("coin"), max32);
    bank.AddMoney(10, "", "", "coin");
    EXPECT_EQ(bank.FetchCurrentMoney("coin"), max32);
    // max32 is a 64-bit value, so adding 1 does not overflow here. Cut to 32 bits, the price would
    // turn negative and look affordable.
    EXPECT_FALSE(bank.CanAfford(max32 + 1, "coin"));
    EXPECT_FALSE(bank.Purchase(max32 + 1, "", "coin"));

    bank.OverrideMoney(30, "coin");
    events.clear();
    bank.AddMoney(-10, "", "", "coin");
    bank.OverrideMoney(-1, "coin");
    // Subtracting a price of -5 would raise the balance from 30 to 35, so a negative price has to
    // be refused.
    EXPECT_FALSE(bank.Purchase(-5, "", "coin"));
    EXPECT_EQ(bank.FetchCurrentMoney("coin"), 30);
    EXPECT_TRUE(events.empty());
    bank.Dispose();
}

TEST_F(BalancyBankTest, TheMarketPlugInMakesBanksOverOneSharedInventory) {
    BalancyMarketInterface market;
    std::unique_ptr<BaseBank> first = market.GetServerBank();
    ASSERT_TRUE(dynamic_cast<BalancyBank*>(first.get()));
    auto* bank = static_cast<BalancyBank*>(first.get());
    Start(*bank);
    bank->AddMoney(25, "", "", "coin");
    EXPECT_EQ(BalancyMarketInterface::SharedInventory()->GetTotalAmount(bank->GetCurrencyModel("coin")), 25);
    bank->Dispose();
}

TEST_F(BalancyBankTest, TheStartUpTakesTheServerBankFromTheGamesMarketPlugIn) {
    engine::Engine::Reset();
    ZUDiru::Umbrella::ResetForTests();
    platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
    engine::Handle<engine::GameObject> go = engine::GameObject::Create("Bootstrap");
    // The object stays inactive until the game core and market interfaces are set, because
    // activating it runs the start-up, which needs both.
    go->SetActive(false);
    engine::Handle<ZUDiru::Bootstrap> bootstrap = go->AddComponent<ZUDiru::Bootstrap>();
    auto gameCore = go->AddComponent<VLGameCore::Interface::GameCoreInterface>();
    gameCore->SetBankType(VLGameCore::BankType::SERVER_BANK);
    gameCore->SetGameRewardCurrencyID("coin");
    bootstrap->SetGameCoreInterface(gameCore);
    bootstrap->SetMarketInterface(go->AddComponent<BalancyMarketInterface>());
    go->SetActive(true);

    ZUDiru::Umbrella::GameCoreAccess* access = ZUDiru::Umbrella::GameCore();
    ASSERT_NE(access, nullptr);
    auto* bank = dynamic_cast<BalancyBank*>(access->Bank()->BaseBank());
    ASSERT_NE(bank, nullptr) << "the LiveOps bank from the market plug-in";
    EXPECT_EQ(bank->FetchCurrentMoney("coin"), 0) << "mapped once the start-up has completed";

    engine::Engine::Reset();
    ZUDiru::Umbrella::ResetForTests();
    platform::Prefs::Reset();
}
