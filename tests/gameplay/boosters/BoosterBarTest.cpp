/*
 * Drives the booster bar and its pack offer through real widgets on a test canvas, with events, a
 * bank and saved counters standing behind them. The fixture starts the services, swaps in a config
 * that holds one axe, and records pressed and cancelled events. Each test then builds the bar or a
 * popup, runs a few frames so it can settle, acts by a press or a sent event, and reads back
 * coins, uses, texts and visibility. Config and progress are shared state, so a test that restarts
 * the services installs its axe again before it builds the bar.
 */
#include <gtest/gtest.h>

#include "core/save/buckets/game/BucketBoosters.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "gameplay/board/MovesManager.h"
#include "gameplay/boosters/BoosterBarController.h"
#include "gameplay/boosters/BoosterInfoWigdet.h"
#include "gameplay/boosters/BoosterTemplates.h"
#include "gameplay/boosters/HammerBoosterData.h"
#include "gameplay/boosters/PopUpBuyBoosters.h"
#include "presentation/vorlen/Vorlen.h"
#include "tests/gameplay/boosters/BoosterTestSupport.h"
#include "tests/presentation/widgets/WidgetServices.h"

using engine::Handle;
using namespace boostertest;

namespace {

// A bank that takes coins but loses the booster uses it is given.
class LeakyBank : public VLGameCore::Bank::LocalBank {
public:
    using LocalBank::LocalBank;
    // Any currency other than "coin" is dropped without an error, so a purchase still costs its
    // price while the use count stays at zero.
    void AddMoney(int64_t money, const std::string& context, const std::string& rewardType,
                  const std::string& currencyID) override {
        if (currencyID == "coin") LocalBank::AddMoney(money, context, rewardType, currencyID);
    }
};

// An axe that can always be armed (there is no board here).
class ArmableAxe : public HammerBoosterData {
public:
    bool Activate() override { return true; }
};

class BoosterBarTest : public widgettest::WidgetTest {
protected:
    // The order matters: events are reset before this fixture subscribes, the core UI is handed to
    // the services before they start, and the axe config goes in after the start.
    void SetUp() override {
        WidgetTest::SetUp();
        GameplayEvents::ResetForTests();
        Look::GameTemplates::RegisterAll();
        RegisterPopUpHooks();
        Handle<engine::GameObject> host = engine::GameObject::Create("Core UI");
        coreUIInterface = host->AddComponent<ZUDiru::Interface::CoreUIInterface>();
        canvas = engine::UI::UIFactory::CreateCanvas("CoreCanvas");
        coreUIInterface->SetSceneCanvas(Handle<engine::GameObject>(canvas->gameObject()));
        coreUI = std::make_unique<ZUDiru::UI::CoreUI>();
        coreUI->Initialise(coreUIInterface);
        services.coreUI = coreUI.get();
        services.Start();
        UseArmableAxe();
        PublishLocalisation();
        BoosterTemplates::RegisterAll();
        // Keeps the ids in the order of arrival, so a test can tell one arming from several. The
        // handler captures the fixture, which is why TearDown resets the events.
        GameplayEvents::BoosterPressed.Subscribe([this](BoosterData* data, UIBoosterWidget*) {
            pressed.push_back(data ? data->ClientId() : "none");
        });
        GameplayEvents::BoosterCancelled.Subscribe([this](BoosterData*, UIBoosterWidget*) { ++cancelled; });
    }
    // The services hold a bare pointer to the core UI, so they stop before the base class takes
    // its part down. Moves are reset because one test sets the lives on the shared instance.
    void TearDown() override {
        services.Stop();
        GameplayEvents::ResetForTests();
        MovesManager::ResetForTests();
        WidgetTest::TearDown();
    }

    // Replaces the whole config, which takes ownership of the axe; pointers found in an earlier
    // config must not be used afterwards. The first local value is the level that unlocks the
    // booster, here 1.
    static void UseArmableAxe() {
        auto config = std::make_unique<BoostersConfig>();
        auto axe = std::make_unique<ArmableAxe>();
        axe->SetClientId(kAxe);
        axe->SetTexts("Axe", "Chops a plank.", "axe");
        axe->SetLocalValues(1, 2, 100);
        config->AddBoosterData(std::move(axe));
        BoostersConfig::SetInstance(std::move(config));
    }
    // Searches the list shared by all booster widgets after two frames, skipping empty handles.
    // The result is an empty handle when no widget carries the axe's id, so callers assert it
    // first. The bar itself is kept for tests that need its controller.
    Handle<UIBoosterWidget> Bar() {
        bar = BoosterTemplates::AddBoosterBar(canvas->transform());
        Frames(2);
        for (const auto& widget : UIBoosterWidget::Widgets())
            if (widget && widget->BoosterId() == kAxe) return widget;
        return {};
    }
    // A missing text reads as "?", which matches no expected string, so the check fails instead of
    // crashing.
    static std::string TextOf(const Handle<engine::UI::Text>& text) { return text ? text->text() : "?"; }
    // Looks at the whole hierarchy: an active object under a hidden parent counts as hidden, and
    // so does an empty handle.
    static bool Shown(const Handle<engine::GameObject>& object) { return object && object->activeInHierarchy(); }
    // Reads the saved purchase counter of the axe; without a record it is 0.
    static int32_t Purchases() { return Vorlen::GetInt(BucketBoosters::BUCKET_COST_LEVEL, 0, kAxe); }

    BoosterServices services;
    Handle<engine::GameObject> bar;
    std::vector<std::string> pressed;
    int cancelled = 0;
};

TEST_F(BoosterBarTest, WithNoUseAPressBuysOneWhenTheCoinsSufficeAndOffersThePackOtherwise) {
    Handle<UIBoosterWidget> axe = Bar();
    ASSERT_TRUE(axe);
    services.GiveCoins(119);
    Frames(1);
    EXPECT_FALSE(Shown(axe->GetParts().cost)) << "the price shows only when it can be paid";

    axe->OnBoosterPressed();
    Frames(2);
    EXPECT_TRUE(ZUDiru::UI::PopUpBase::IsTherePopupActive()) << "the pack offer";
    EXPECT_EQ(services.CoinsHeld(), 119);
    EXPECT_TRUE(pressed.empty());

    // Brings the 119 coins to exactly 120, the first price, so the boundary itself must be enough
    // to buy.
    services.GiveCoins(1);
    axe->OnBoosterPressed();
    EXPECT_EQ(services.CoinsHeld(), 0);
    EXPECT_EQ(BoosterManager::GetBoosterUses(kAxe), 1);
    EXPECT_EQ(Purchases(), 1);
    EXPECT_EQ(pressed, (std::vector<std::string>{kAxe})) << "bought and armed in the same press";
    EXPECT_EQ(TextOf(axe->GetParts().costText), "170") << "the next price";
    EXPECT_TRUE(Shown(axe->GetParts().uses));
    EXPECT_EQ(TextOf(axe->GetParts().usesText), "1");
    EXPECT_EQ(services.interactions.back(), "add:hammer_booster:170");
}

// The bought use never arrives, so a press that retried until it had one would keep paying. From
// 1000 coins a single purchase at 120 leaves 880.
TEST_F(BoosterBarTest, APurchaseThatBringsNoUseBuysOnlyOncePerPress) {
    services.Stop();
    // The factory has to be in place before Start, which is why the services are stopped first.
    services.makeBank = [](ZUDiru::SaveData::SaveDataManager* save) { return std::make_unique<LeakyBank>(save); };
    services.coreUI = coreUI.get();
    services.Start();
    UseArmableAxe();
    VLGameCore::Bank::LocalBank* leaky = services.bank.get();
    leaky->AddMoney(1000, "none", "collect", "coin");
    Handle<UIBoosterWidget> axe = Bar();
    ASSERT_TRUE(axe);
    axe->OnBoosterPressed();
    EXPECT_EQ(leaky->FetchCurrentMoney("coin"), 880) << "one purchase, not one per re-press";
    EXPECT_EQ(Purchases(), 1);
    EXPECT_TRUE(pressed.empty()) << "nothing to arm without a use";
}

TEST_F(BoosterBarTest, ABoosterAboveTheLevelIsLockedAndCannotBePressed) {
    services.Stop();
    services.coreUI = coreUI.get();
    services.Start(false);
    PublishLocalisation();
    UseArmableAxe();
    // Raises the unlocking level to 5, the number the lock text shows.
    BoostersConfig::Get().Find(kAxe)->SetLocalValues(5, 2, 100);
    BoostersConfig::Get().SetStoredSettings({});
    Handle<UIBoosterWidget> axe = Bar();
    ASSERT_TRUE(axe);
    EXPECT_TRUE(Shown(axe->GetParts().locked));
    EXPECT_FALSE(Shown(axe->GetParts().unlocked));
    for (const auto& button : axe->gameObject()->GetComponentsInChildren<engine::UI::Button>(true))
        EXPECT_FALSE(button->interactable());
    EXPECT_EQ(TextOf(axe->GetParts().lockedText), "Level 5");
    // The won level leads on under the same bar: laying out the unlocking level unlocks it.
    services.progress->OverrideLevel(4);
    // An override of 4 is enough to meet the unlocking level of 5. No frame runs before the
    // checks, so the widget must refresh within the event itself.
    VLGameCore::Events::GameCoreEvents::SendLevelGeneratedEvent();
    EXPECT_TRUE(Shown(axe->GetParts().unlocked));
    for (const auto& button : axe->gameObject()->GetComponentsInChildren<engine::UI::Button>(true))
        EXPECT_TRUE(button->interactable());
}

TEST_F(BoosterBarTest, ThePackPaysOnceAndWithoutARecordShowsTheShop) {
    services.GiveCoins(600);
    Handle<PopUpBuyBoosters> popUp = ZUDiru::UI::PopUpBase::ShowPopup<PopUpBuyBoosters>(PopUpBuyBoosters::PREFAB_PATH);
    ASSERT_TRUE(popUp);
    int successes = 0;
    popUp->Setup(BoostersConfig::Get().Find(kAxe), [&successes] { ++successes; });
    Frames(2);
    EXPECT_EQ(TextOf(popUp->GetParts().priceText), "250");
    EXPECT_EQ(TextOf(popUp->GetParts().titleText), "Buy Axes");
    popUp->OnPurchasePressed();
    // The 350 coins left would cover a second pack at 250, so only the popup's own guard keeps
    // this press from paying again.
    popUp->OnPurchasePressed();
    EXPECT_EQ(services.CoinsHeld(), 350);
    EXPECT_EQ(BoosterManager::GetBoosterUses(kAxe), 3);
    // A pack brings three uses yet counts as one purchase.
    EXPECT_EQ(Purchases(), 1);
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(popUp->IsClosing());

    // Gives the closing popup time to leave before the same prefab is shown again.
    Frames(60);
    Handle<PopUpBuyBoosters> unknown = ZUDiru::UI::PopUpBase::ShowPopup<PopUpBuyBoosters>(PopUpBuyBoosters::PREFAB_PATH);
    ASSERT_TRUE(unknown);
    // This booster is never added to the config, so no pack price is found and the text shows -1.
    // The popup gets a bare pointer, and the test keeps ownership.
    auto stranger = std::make_unique<HammerBoosterData>();
    stranger->SetClientId("mystery_booster");
    unknown->Setup(stranger.get(), nullptr);
    Frames(2);
    EXPECT_EQ(TextOf(unknown->GetParts().priceText), "-1");
    // With no price the press opens the shop, leaves the popup up and takes no coins.
    unknown->OnPurchasePressed();
    EXPECT_TRUE(Shown(unknown->GetParts().shop));
    EXPECT_FALSE(unknown->IsClosing());
    EXPECT_EQ(services.CoinsHeld(), 350);
}

TEST_F(BoosterBarTest, ThePackOfferClosesWhenTheLevelIsWonOrTheLastMoveIsSpent) {
    // The finished-move event closes the offer only at zero lives: with 3 it stays, with 0 it
    // goes.
    MovesManager::Instance()->SetCurrentLives(3);
    Handle<PopUpBuyBoosters> popUp = ZUDiru::UI::PopUpBase::ShowPopup<PopUpBuyBoosters>(PopUpBuyBoosters::PREFAB_PATH);
    ASSERT_TRUE(popUp);
    popUp->Setup(BoostersConfig::Get().Find(kAxe), nullptr);
    Frames(2);
    GameplayEvents::SendFinishedMoveEvent();
    EXPECT_FALSE(popUp->IsClosing()) << "moves are left";
    MovesManager::Instance()->SetCurrentLives(0);
    GameplayEvents::SendFinishedMoveEvent();
    EXPECT_TRUE(popUp->IsClosing());

    Frames(60);
    // Setup is not called here, so closing on a completed level must work without booster data.
    Handle<PopUpBuyBoosters> again = ZUDiru::UI::PopUpBase::ShowPopup<PopUpBuyBoosters>(PopUpBuyBoosters::PREFAB_PATH);
    ASSERT_TRUE(again);
    Frames(2);
    VLGameCore::Events::GameCoreEvents::SendGameplayLevelCompletedEvent();
    EXPECT_TRUE(again->IsClosing());
}

TEST_F(BoosterBarTest, TheBarArmsOnceHidesWhileTheBoosterActsAndComesBackAfter) {
    Handle<UIBoosterWidget> axe = Bar();
    ASSERT_TRUE(axe);
    BoosterManager::SetBoosterUses(kAxe, 2);
    BoosterData* data = BoostersConfig::Get().Find(kAxe);
    GameplayEvents::SendBoosterPressed(data, axe.get());
    // The repeated press must leave the axe armed, not switch it off.
    GameplayEvents::SendBoosterPressed(data, axe.get());
    Handle<BoosterBarController> controller = bar->GetComponent<BoosterBarController>();
    EXPECT_EQ(controller->ActiveBoosterId(), kAxe);
    Handle<BoosterInfoWigdet> info = bar->GetComponentInChildren<BoosterInfoWigdet>(true);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->gameObject()->activeSelf());

    GameplayEvents::SendBoosterBeingUsed(kAxe);
    EXPECT_FALSE(axe->gameObject()->activeSelf());
    // Takes the count from 2 to 1, so a use remains and the widget is hidden only because the
    // booster is acting.
    BoosterManager::AddBoosterUses(kAxe, -1);  // a money change meanwhile keeps it hidden
    EXPECT_FALSE(axe->gameObject()->activeSelf());
    GameplayEvents::SendBoosterUsed(kAxe);
    EXPECT_TRUE(axe->gameObject()->activeSelf());
    EXPECT_EQ(controller->ActiveBoosterId(), "");
    // The active id clears at once, but the panel needs some frames to close, and the single
    // cancel is counted after that.
    Frames(30);
    EXPECT_FALSE(info->gameObject()->activeSelf()) << "the info panel closed";
    EXPECT_EQ(cancelled, 1) << "its closing cancels the booster everywhere else";
}

}  // namespace
