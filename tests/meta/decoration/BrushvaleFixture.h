/*
 * Boots the decoration game for tests and gives them short helpers to drive it. The overrides feed
 * the base fixture's boot: documents are shipped, the room templates and profile type are
 * registered, and a bank is built and handed to the umbrella. Tests then go through the manager,
 * which loads the scene and leads to its controller, while the record helpers read and write the
 * profile data beneath it. The document, the splash flag and the bank are shared state, which a
 * reboot and the teardown must reset in order.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/CoreEvents.h"
#include "core/facade/Umbrella.h"
#include "core/progress/BaseBank.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/time/Time.h"
#include "meta/bank/GameBank.h"
#include "meta/decoration/Brushvale.h"
#include "meta/decoration/BrushvaleBalancyHelper.h"
#include "meta/decoration/BrushvaleController.h"
#include "meta/decoration/BrushvaleEvents.h"
#include "meta/decoration/BrushvaleManager.h"
#include "meta/decoration/BrushvaleRooms.h"
#include "meta/decoration/Paintable.h"
#include "meta/market/BalancyMarketInterface.h"
#include "settings/models/brushvale/BrushvaleData.h"
#include "settings/profiles/UserProfile.h"
#include "settings/profiles/records/BrushvaleProfileData.h"
#include "settings/profiles/records/PaintableProfileData.h"
#include "settings/profiles/records/UserBrushvaleData.h"
#include "settings/profiles/records/VLBrushvaleData.h"
#include "tests/meta/MetaLiveOpsKit.h"

namespace brushvaletest {

using Balancy::Data::VLBrushvaleData;
using VLGameCore::Bank::BaseBank;

// Two currencies are in play: coins reward a level, and paint points are what the rooms are
// painted with.
class Paint : public BaseBank::IDelegate {
public:
    std::string GetGameRewardCurrencyID() override { return "coin"; }
    std::vector<std::string> GetGameCurrenciesOrrin() override { return {"coin", "paint_point"}; }
};

// The decoration game over the shipped rooms and LiveOps documents (or a
// test's own order), with the LiveOps bank and the decoration profile loaded.
class BrushvaleTest : public metatest::MetaLiveOpsTest {
protected:
    void ShipDocuments() override {
        MetaLiveOpsTest::ShipDocuments();
        const std::optional<std::string> shipped = engine::Resources::LoadText("LiveOps/VLBrushvale.json");
        ASSERT_TRUE(shipped);
        // An empty document means the shipped file is used; a test that sets its own text replaces
        // the whole file, with nothing merged.
        Ship("VLBrushvale", document.empty() ? *shipped : document);
    }
    void RegisterTemplates() override {
        BrushvaleRooms::RegisterAll();
        UserProfile::Register<VLBrushvaleData>();
    }
    // Virtual so that a derived fixture can run the same tests over another bank.
    virtual std::unique_ptr<BaseBank> MakeBank() { return BalancyMarketInterface().GetServerBank(); }
    void StartGameCore() override {
        bank = MakeBank();
        bank->InitialiseBank(&paint);
        // The umbrella gets a raw pointer and the fixture keeps ownership, so the bank has to stay
        // alive as long as the game core uses it.
        ZUDiru::Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, bank.get());
    }
    void TearDown() override {
        // The pointer is empty when the boot failed before the bank was made, hence the check.
        // Disposal comes before the object is destroyed.
        if (bank) bank->Dispose();
        bank.reset();
        BrushvaleEvents::ResetForTests();
        BrushvaleManager::ResetForTests();
        MetaLiveOpsTest::TearDown();
    }
    // Boots again over another LiveOps order.
    void ShipOrder(const std::string& text) {
        document = text;
        splashed = false;
        if (bank) bank->Dispose();
        bank.reset();
        // The old bank and manager go before the process is dropped, so that the new boot starts
        // with its own and reads the order just stored.
        BrushvaleManager::ResetForTests();
        DropProcess();
        ShipDocuments();
        Boot();
    }
    BrushvaleManager& Manager() {
        BrushvaleManager* manager = BrushvaleManager::Instance();
        // This check reports a missing manager but does not stop the test; the dereference below
        // still relies on one being there.
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    // Once the splash has gone the LiveOps bank knows its currencies.
    void Give(int64_t points) {
        if (!splashed) ZUDiru::Events::CoreEvents::SendOnSplashScreenCompleted(true);
        splashed = true;
        GameBank::Bank()->AddMoney(points, "none", "collect", "paint_point");
    }
    // The decoration scene loaded for a state; its controller answers the announcement.
    BrushvaleController& Load(BrushvaleState state) {
        Manager().LoadBrushvaleScene(state);
        // Loading takes some frames, so the controller can only be asked for after they have run.
        Frames(4);
        EXPECT_TRUE(Manager().BrushvaleController());
        return *Manager().BrushvaleController();
    }
    static std::shared_ptr<Balancy::Data::VLBrushvale::PaintableProfileData> Rec(const char* room, const char* id) {
        return BrushvaleBalancyHelper::GetPaintableDataForId(room, id);
    }
    static void CompleteRoom(const std::string& id) { BrushvaleBalancyHelper::GetBrushvaleDataForId(id)->SetIsComplete(true); }
    static size_t RoomRecords() {
        return UserProfile::Get<VLBrushvaleData>()->UserBrushvaleData()->BrushvaleProfileDatas().size();
    }
    static int ScenesNamed(const std::string& name) {
        int count = 0;
        // Counts by name instead of looking up one scene, so that a duplicate load shows up as 2.
        for (int32_t i = 0; i < engine::SceneManager::sceneCount(); ++i) {
            if (engine::SceneManager::GetSceneAt(i).name() == name) ++count;
        }
        return count;
    }
    static bool DecorationLoaded() { return engine::SceneManager::GetSceneByName(BrushvaleManager::BRUSHVALE_SCENE).isLoaded(); }

    std::string document;
    // Keeps the splash event to one per boot; a reboot has to clear it, or the new bank would not
    // hear the event.
    bool splashed = false;
    Paint paint;
    std::unique_ptr<BaseBank> bank;
};

}  // namespace brushvaletest
