#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/facade/Umbrella.h"
#include "core/ui/CoreUI.h"
#include "core/progress/LocalBank.h"
#include "core/progress/ProgressManager.h"
#include "core/save/SaveDataManager.h"
#include "core/save/buckets/game/ProjectSaveDataInterface.h"
#include "engine/scene/GameObject.h"
#include "gameplay/boosters/BoosterAnalytics.h"
#include "gameplay/boosters/BoosterManager.h"
#include "gameplay/boosters/BoostersConfig.h"
#include "gameplay/boosters/UIBoosterWidget.h"
#include "gameplay/flow/GameplayEvents.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "settings/liveops/DataEditor.h"
#include "settings/liveops/ModelStore.h"

namespace boostertest {

// The remote booster records the tests play with: the axe's price rises by
// 50 from 120 for two purchases; the saw's by 50 from 150 for five.
constexpr const char* kGameplay = R"({"models": [
  {"$type": "BoosterData", "$id": "booster.hammer", "ClientId": "hammer_booster", "UnlockLevel": 1, "UnlockUses": 2,
   "InitialCost": 120, "IncrementCost": 50, "LevelCap": 2, "PricePackOf3": 250},
  {"$type": "BoosterData", "$id": "booster.chainsaw", "ClientId": "chainsaw_booster", "UnlockLevel": 1, "UnlockUses": 0,
   "InitialCost": 150, "IncrementCost": 50, "LevelCap": 5, "PricePackOf3": 350},
  {"$type": "Gameplay.Boosters", "$id": "gameplay.boosters", "BoosterDatas": ["booster.hammer", "booster.chainsaw"]}
]})";

constexpr const char* kAxe = "hammer_booster";
constexpr const char* kSaw = "chainsaw_booster";

class Coins : public VLGameCore::Bank::BaseBank::IDelegate {
public:
    std::string GetGameRewardCurrencyID() override { return "coin"; }
    std::vector<std::string> GetGameCurrenciesOrrin() override { return {"coin"}; }
};

// Save data with the game's buckets, a bank over it paying in "coin", a
// stage tracker for the current level, the remote booster records and the
// booster definitions built in. Start after the engine was reset.
struct BoosterServices {
    void Start(bool withRecords = true) {
        store = std::make_shared<platform::MemoryPreferenceStore>();
        platform::Prefs::SetStore(store);
        Open();
        Balancy::DataEditor::ResetForTests();
        if (withRecords) {
            Balancy::ModelStore::SetCurrent(Balancy::ModelStore::Parse({{"Gameplay", kGameplay}}));
            Balancy::DataEditor::PrepareGeneratedData();
        } else {
            Balancy::ModelStore::SetCurrent(nullptr);
        }
        auto config = std::make_unique<BoostersConfig>();
        config->FromJson(ZUDiru::Utils::JsonValue(ZUDiru::Utils::JsonTable{}));
        BoostersConfig::SetInstance(std::move(config));
        BoosterAnalytics::SetInteractionHook(
            [this](const std::string& name, const std::string& context, int32_t cost, bool saw) {
                interactions.push_back(context + ":" + name + ":" + std::to_string(cost) + (saw ? ":saw" : ""));
            });
        GameplayEvents::BoosterUsed.Subscribe([this](const std::string& id) { events.push_back("used:" + id); });
        GameplayEvents::BoosterBeingUsed.Subscribe([this](const std::string& id) { events.push_back("being:" + id); });
        GameplayEvents::BoosterUnlocked.Subscribe([this](const std::string& id) { events.push_back("unlocked:" + id); });
    }
    // The process again over the same store (what was saved survives).
    void Open() {
        if (bank) bank->Dispose();
        // The facade holds the old save data until it is published again.
        ZUDiru::Umbrella::ResetForTests();
        bank.reset();
        save.reset();
        if (!game) game = engine::GameObject::Create("Game")->AddComponent<ProjectSaveDataInterface>();
        save = std::make_unique<ZUDiru::SaveData::SaveDataManager>();
        save->Initialise(game.get(), {});
        ZUDiru::Umbrella::InitialiseCoreUmbrella(nullptr, save.get(), nullptr, nullptr, {}, nullptr, coreUI, nullptr,
                                                 {}, nullptr, {});
        bank = makeBank ? makeBank(save.get()) : std::make_unique<VLGameCore::Bank::LocalBank>(save.get());
        bank->InitialiseBank(&coins);
        if (!progress) progress = std::make_unique<VLGameCore::Progress::ProgressManager>();
        ZUDiru::Umbrella::InitialiseGameCoreUmbrella(nullptr, progress.get(), bank.get());
    }
    void Stop() {
        if (bank) bank->Dispose();
        UIBoosterWidget::ResetForTests();
        BoosterAnalytics::ResetForTests();
        BoosterManager::ResetForTests();
        BoostersConfig::ResetForTests();
        Balancy::DataEditor::ResetForTests();
        Balancy::ModelStore::SetCurrent(nullptr);
        ZUDiru::Umbrella::ResetForTests();
        bank.reset();
        save.reset();
        progress.reset();
        platform::Prefs::Reset();
    }

    int64_t CoinsHeld() { return bank->FetchCurrentMoney("coin"); }
    void GiveCoins(int64_t amount) { bank->AddMoney(amount, "none", "collect", "coin"); }

    Coins coins;
    std::shared_ptr<platform::MemoryPreferenceStore> store;
    engine::Handle<ProjectSaveDataInterface> game;
    std::unique_ptr<ZUDiru::SaveData::SaveDataManager> save;
    std::unique_ptr<VLGameCore::Bank::LocalBank> bank;
    std::unique_ptr<VLGameCore::Progress::ProgressManager> progress;
    // The bank over the save data (a LocalBank unless a test sets its own).
    std::function<std::unique_ptr<VLGameCore::Bank::LocalBank>(ZUDiru::SaveData::SaveDataManager*)> makeBank;
    // The core UI pop-ups open on, when a test has one.
    ZUDiru::UI::CoreUI* coreUI = nullptr;
    std::vector<std::string> interactions;
    std::vector<std::string> events;
};

}  // namespace boostertest
