#pragma once

#include <memory>
#include <string>

#include "core/events/GameCoreEvents.h"
#include "core/facade/CoreUIInterface.h"
#include "core/save/buckets/game/ProjectSaveDataInterface.h"
#include "core/settings/GameSettingsManager.h"
#include "core/ui/CoreUI.h"
#include "engine/ui/factory/UIFactory.h"
#include "presentation/install/PresentationInstallers.h"
#include "presentation/popups/PopUpBase.h"
#include "presentation/templates/GameTemplates.h"
#include "core/utils/CoroutineHelper.h"
#include "meta/bank/BalancyInventory.h"
#include "meta/bank/PlayerInventories.h"
#include "settings/profiles/UserProfile.h"
#include "settings/profiles/records/ProfileData.h"
#include "settings/server/BalancyGameSettingsInterface.h"
#include "settings/server/BalancyServerInterface.h"
#include "tests/settings/LiveOpsTestKit.h"

namespace metatest {

// The game's items as shipped: coins, paint and the two boosters as currencies (the bank counts them),
// the no-ads item as a game item.
constexpr const char* kInventoryDocument = R"({"models": [
  {"$type": "Inventory.Currency", "$id": "item.coin", "Name": "Coins", "MaxStack": 0, "ClientID": "coin",
   "Sprite": {"Name": "coin"}, "GiftedAtRegistration": 200},
  {"$type": "Inventory.Currency", "$id": "item.paint_point", "Name": "Paint", "MaxStack": 0, "ClientID": "paint_point",
   "Sprite": {"Name": "paint_point"}, "GiftedAtRegistration": 0},
  {"$type": "Inventory.GameItem", "$id": "item.no_ads", "Name": "No Ads", "MaxStack": 1, "ClientID": "no_ads",
   "Sprite": {"Name": "no_ads"}, "GiftedAtRegistration": 0},
  {"$type": "Inventory.Currency", "$id": "item.hammer_booster", "Name": "Axe", "MaxStack": 0,
   "ClientID": "hammer_booster", "Sprite": {"Name": "hammer_booster"}, "GiftedAtRegistration": 1},
  {"$type": "Inventory.Currency", "$id": "item.chainsaw_booster", "Name": "Chainsaw", "MaxStack": 0,
   "ClientID": "chainsaw_booster", "Sprite": {"Name": "chainsaw_booster"}, "GiftedAtRegistration": 1}
]})";

// A whole LiveOps start over the stand-in client with files in a temporary
// data folder: the backend plug-in, the inventory service, and a way to kill
// the process (everything in memory dropped, the files kept) and boot again.
class MetaLiveOpsTest : public liveopstest::LiveOpsTest {
protected:
    void SetUp() override {
        LiveOpsTest::SetUp();
        ShipDocuments();
        Boot();
    }
    void TearDown() override {
        DropProcess();
        // A test's listeners must not outlive it.
        VLGameCore::Events::GameCoreEvents::ResetForTests();
        LiveOpsTest::TearDown();
    }

    virtual void ShipDocuments() { Ship("Inventory", kInventoryDocument); }
    virtual void RegisterTemplates() {}
    // Services a test publishes before the backend starts (a bank).
    virtual void StartGameCore() {}

    // The start-up: core services, the backend, the inventory service; the
    // client's first frames deliver everything.
    void Boot() {
        // Save data with the game's buckets, the analytics hub, and a core canvas for pop-ups.
        Look::GameTemplates::RegisterAll();
        RegisterTemplates();
        engine::Handle<engine::GameObject> ui = engine::GameObject::Create("Core UI");
        coreUIInterface = ui->AddComponent<ZUDiru::Interface::CoreUIInterface>();
        canvas = engine::UI::UIFactory::CreateCanvas("CoreCanvas");
        coreUIInterface->SetSceneCanvas(engine::Handle<engine::GameObject>(canvas->gameObject()));
        coreUI = std::make_unique<ZUDiru::UI::CoreUI>();
        coreUI->Initialise(coreUIInterface);
        saveInterface = ui->AddComponent<ProjectSaveDataInterface>();
        saveData = std::make_unique<ZUDiru::SaveData::SaveDataManager>();
        saveData->Initialise(saveInterface.get(), {});
        useStats = std::make_unique<ZUDiru::Stats::UseStatsManager>();
        useStats->Initialise(saveData.get());
        ZUDiru::Umbrella::InitialiseCoreUmbrella(nullptr, saveData.get(), nullptr, useStats.get(), {}, nullptr,
                                                 coreUI.get(), nullptr, {}, nullptr, {});
        StartGameCore();
        engine::Handle<engine::GameObject> host = engine::GameObject::Create("Bootstrap");
        server = host->AddComponent<BalancyServerInterface>();
        server->SetGameId("timber-tumble");
        server->SetPublicKey("test-key");
        BalancyServerInterface::DesktopSettings desktop;
        desktop.contentFolder = Content();
        desktop.dataFolder = LiveOpsData();
        server->SetDesktopSettings(desktop);
        inventory = BalancyInventory::Instance();
        server->Initialise(*server, {});
        Frames(6);
    }

    // The process dies: nothing more is written, every static starts afresh.
    void DropProcess() {
        engine::Engine::Reset();
        ZUDiru::UI::PopUpBase::ResetForTests();
        coreUI.reset();
        BalancyInventory::ResetForTests();
        ZUDiru::Utils::CoroutineHelper::ResetForTests();
        VLGameCore::Bank::PlayerInventories::ResetForTests();
        ResetAll();
        hub.reset();
        useStats.reset();
        saveData.reset();
        inventory = nullptr;
    }
    // Killed and started again on the same files (preferences kept, as the device keeps them).
    void Restart() {
        auto kept = prefs;
        DropProcess();
        prefs = kept;
        platform::Prefs::SetStore(prefs);
        ZUDiru::Debugging::Debugger::Init();
        Boot();
    }

    std::shared_ptr<Balancy::Data::ProfileData> Profile() const { return UserProfile::Get<Balancy::Data::ProfileData>(); }
    int32_t Count(const std::string& clientId) const { return inventory ? inventory->GetItemCount(clientId) : -1; }

    engine::Handle<BalancyServerInterface> server;
    engine::Handle<ZUDiru::Interface::CoreUIInterface> coreUIInterface;
    engine::Handle<engine::UI::Canvas> canvas;
    engine::Handle<ProjectSaveDataInterface> saveInterface;
    std::unique_ptr<ZUDiru::UI::CoreUI> coreUI;
    BalancyInventory* inventory = nullptr;
};

}  // namespace metatest
