/*
 * Plays chest rewards from the request to the payment, then the widget that pays stored rewards
 * with or without a video. The claimed counter selects the chest, the visual handler shows it in a
 * pop-up, and when the cards are done the manager pays under a key belonging to that chest and
 * moves the counter. Because these are two separate steps, several tests stop the process or the
 * pop-up between them and check that the chest is still paid once. The profile starts with 200
 * coins, so expected totals are absolute numbers. Manager() must be called before the pop-up
 * helpers have anything to work on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ads/AdsManager.h"
#include "core/save/buckets/game/BucketReward.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RawImage.h"
#include "meta/bank/BalancyInventory.h"
#include "meta/rewards/ChestRewardData.h"
#include "meta/rewards/ChestRewardManager.h"
#include "meta/rewards/ChestRewardVisualHandler.h"
#include "meta/rewards/ChestUnlockAnimation.h"
#include "meta/rewards/PopUpUnlockChest.h"
#include "meta/rewards/RewardCard.h"
#include "meta/rewards/RewardManager.h"
#include "meta/rewards/RewardTemplates.h"
#include "meta/rewards/StoredRewardsWidget.h"
#include "presentation/vorlen/Vorlen.h"
#include "tests/meta/MetaLiveOpsKit.h"

namespace {

using engine::Handle;

// Chest 0: 100 coins and 10 paint; chest 1: 150 coins, an axe, 10 paint; chest 2: 200 coins. The last two loop.
constexpr const char* kRewardOrder = R"({"models": [{"$type": "VLReward.RewardOrder", "$id": "reward.order",
  "LoopLastX": 2, "OrderList": [
    {"Items": [{"Item": "item.coin", "Count": 100}, {"Item": "item.paint_point", "Count": 10}]},
    {"Items": [{"Item": "item.coin", "Count": 150}, {"Item": "item.hammer_booster", "Count": 1},
               {"Item": "item.paint_point", "Count": 10}]},
    {"Items": [{"Item": "item.coin", "Count": 200}]}]}]})";

// An ads service that answers only when told.
class ScriptedAds : public VLAds::Ads::AdsManager {
public:
    // Records each request but keeps just the latest callback. The test decides when and with
    // which result the video ends by calling pending.
    void ShowRewardAdAd(const std::string& location, std::function<void(VideoResult)> onFinish) override {
        videos.push_back(location);
        pending = std::move(onFinish);
    }
    std::vector<std::string> videos;
    std::function<void(VideoResult)> pending;
};

class ChestRewardsTest : public metatest::MetaLiveOpsTest {
protected:
    void ShipDocuments() override {
        MetaLiveOpsTest::ShipDocuments();
        Ship("VLReward", kRewardOrder);
    }
    void RegisterTemplates() override { RewardTemplates::RegisterAll(); }
    void TearDown() override {
        // These three are static and would otherwise carry a manager, stored rewards or
        // subscribers into the next test.
        ChestRewardManager::ResetForTests();
        RewardManager::ClearStoredRewards();
        ChestRewardVisualHandler::MoveCard.Clear();
        MetaLiveOpsTest::TearDown();
    }

    // The chest manager with the visual handler it made.
    ChestRewardManager* Manager() {
        ChestRewardManager* manager = ChestRewardManager::Instance();
        // Fetched again on each call, so a test that restarts the game calls Manager() before it
        // uses the handler again.
        handler = manager->VisualHandler();
        return manager;
    }
    // Empty when there is no handler, so callers can test the result directly.
    Handle<PopUpUnlockChest> PopUp() const { return handler ? handler->OpenPopUp() : Handle<PopUpUnlockChest>(); }

    // Steps until the chest may be tapped, then taps it.
    void TapWhenReady() {
        // The tap is part of the loop condition. TapToOpen returns false during the intro, which
        // costs one more frame, and true once the tap is taken, which ends the loop. It also stops
        // when the pop-up is gone or after 120 frames.
        for (int i = 0; i < 120 && PopUp() && !PopUp()->TapToOpen(); ++i) Frames(1);
    }
    // Steps until the handler has nothing on screen.
    void RunOut(int limit = 600) {
        // Reaching the limit is not reported, so callers check the state afterwards. Some pass a
        // small limit on purpose, to stop while another chest is still showing.
        for (int i = 0; i < limit && handler && handler->IsShowing(); ++i) {
            // Chests that wait for a tap are opened here too, so a test need not tap first.
            if (PopUp() && PopUp()->WaitingForTap()) PopUp()->TapToOpen();
            Frames(1);
        }
    }

    Handle<ChestRewardVisualHandler> handler;
};

// Follows chest 0 through all its stages. The balance stays at 200 through the tap and becomes 300
// after the cards have flown, when the counter also moves from 0 to 1.
TEST_F(ChestRewardsTest, AChestOpensOnATapItsCardsFlyAndItPaysOnceAndMovesTheCounter) {
    Manager()->GiveRewards();
    ASSERT_TRUE(PopUp());
    Handle<ChestUnlockAnimation> chest = PopUp()->SpawnedChest();
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->transform()->position(), (engine::Vector3{3000.0f, 3000.0f, 3000.0f}));
    ASSERT_TRUE(PopUp()->ChestCamera());
    EXPECT_EQ(PopUp()->GetParts().chestImage->texture().get(), static_cast<engine::Texture*>(PopUp()->ChestCamera()->targetTexture().get()))
        << "the pop-up shows what the chest's camera draws";
    // A refused tap must also leave the prompt visible, since the player still has to tap.
    EXPECT_FALSE(PopUp()->TapToOpen()) << "no opening before the intro has finished";
    EXPECT_TRUE(PopUp()->GetParts().tapToUnlock->activeSelf());

    TapWhenReady();
    EXPECT_FALSE(PopUp()->GetParts().tapToUnlock->activeSelf());
    EXPECT_EQ(Count("coin"), 200) << "nothing is paid while the chest opens";
    RunOut();
    EXPECT_FALSE(handler->IsShowing());
    EXPECT_EQ(Count("coin"), 300);
    EXPECT_EQ(Count("paint_point"), 10);
    EXPECT_EQ(ChestRewardManager::ClaimedChests(), 1);
    // The handle turns false once its object is destroyed, so this needs no lookup in the scene.
    EXPECT_FALSE(chest) << "the chest model is gone";
    // Extra frames would reveal a second payment arriving late.
    Frames(30);
    EXPECT_EQ(Count("coin"), 300);
}

// Each card waits a quarter second for each card after it: with three cards, the first waits 2 x
// 0.25 = 0.5 and the last 0.
TEST_F(ChestRewardsTest, CardsStartMovingLastCardFirstAQuarterSecondApart) {
    Vorlen::SetInt(BucketReward::REWARD_CLAIMED, 1);  // the chest with three entries
    Manager()->GiveRewards();
    TapWhenReady();
    std::vector<Handle<RewardCard>> cards;
    // Stops at the first frame in which a spawn point holds a card. The cards therefore have to
    // appear in the same frame, or the size check below fails.
    for (int i = 0; i < 300 && cards.empty(); ++i) {
        Frames(1);
        for (const auto& point : PopUp()->GetCardSpawnPoints())
            if (point && point->childCount() > 0)
                cards.push_back(point->GetChild(0)->gameObject()->GetComponent<RewardCard>());
    }
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_FLOAT_EQ(cards[0]->MoveDelay(), 0.5f);
    EXPECT_FLOAT_EQ(cards[1]->MoveDelay(), 0.25f);
    EXPECT_FLOAT_EQ(cards[2]->MoveDelay(), 0.0f);
    EXPECT_EQ(cards[1]->AmountText()->text(), "Axe") << "one of an item shows its name";
    EXPECT_EQ(cards[0]->AmountText()->text(), "x150");
    RunOut();
    // One axe was held at the start and the chest adds one.
    EXPECT_EQ(Count("hammer_booster"), 2);
    EXPECT_EQ(ChestRewardManager::ClaimedChests(), 2);
}

// With three chests and the last two looping, index 3 goes back to chest 1, index 4 to chest 2 and
// index 5 to chest 1 again. Chest 0 is given just once.
TEST_F(ChestRewardsTest, TheChestOrderLoopsOverItsLastChests) {
    const int32_t coins[] = {100, 150, 200, 150, 200, 150};
    for (int32_t index = 0; index < 6; ++index) {
        const auto items = ChestRewardData::GetItems(index);
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items[0]->Count(), coins[index]) << "chest " << index;
    }
}

TEST_F(ChestRewardsTest, AProcessKilledAfterThePaymentAndBeforeTheCounterPaysTheChestOnce) {
    // The payment of chest 0 reached the profile; the process died before the counter was saved.
    RewardManager::AwardRewardsList(ChestRewardData::GetItems(0), 1, ChestRewardManager::GrantKey(0));
    // Puts the payment and its grant key on disk while the counter still stands at 0, which is the
    // state a kill between the two steps leaves behind.
    BalancyInventory::SaveProfileNow();
    EXPECT_EQ(Count("coin"), 300);
    Restart();
    EXPECT_EQ(Count("coin"), 300);
    EXPECT_EQ(ChestRewardManager::ClaimedChests(), 0);

    // The chest already paid is not shown again: the next one is.
    Manager()->GiveRewards();
    // The counter moves before any chest has been played: the key of chest 0 is found, so that
    // chest is passed over without a payment.
    EXPECT_EQ(ChestRewardManager::ClaimedChests(), 1);
    RunOut();
    EXPECT_EQ(Count("coin"), 450) << "chest 0 once, then chest 1";
    EXPECT_EQ(ChestRewardManager::ClaimedChests(), 2);
    // A completion that comes again for a paid chest pays nothing.
    Manager()->CompleteReward(1, ChestRewardData::GetItems(1));
    EXPECT_EQ(Count("coin"), 450);
}

// The opposite case to the one above: the process stops after the tap but before the payment.
// Neither coins nor counter were stored, so chest 0 is shown again from the beginning and its 100
// coins are paid then.
TEST_F(ChestRewardsTest, AProcessKilledMidChestShowsTheSameChestAgainAndPaysItOnce) {
    Manager()->GiveRewards();
    TapWhenReady();
    Frames(10);
    Restart();
    EXPECT_EQ(Count("coin"), 200);
    Manager()->GiveRewards();
    RunOut();
    EXPECT_EQ(Count("coin"), 300);
    EXPECT_EQ(ChestRewardManager::ClaimedChests(), 1);
}

TEST_F(ChestRewardsTest, ASecondOpeningWaitsForTheFirstAndEveryCallerHearsBack) {
    // Called for its effect on the handler member, which the next lines use directly.
    Manager();
    std::vector<std::string> heard;
    handler->OpenChest(ChestRewardData::GetItems(0), [&] { heard.push_back("first"); });
    handler->OpenChest(ChestRewardData::GetItems(2), [&] { heard.push_back("second"); });
    // The chest on screen is not counted as waiting.
    EXPECT_EQ(handler->ChestsWaiting(), 1u);
    // The limit must be long enough for the first chest and too short for both. Changing the
    // length of the animations can make another number necessary here.
    RunOut(300);
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    ASSERT_TRUE(handler->IsShowing()) << "the second chest opens after the first";
    RunOut();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));

    // Through the manager: two presses open chests 0 and 1, in turn, each paid once.
    Manager()->GiveRewards();
    Manager()->GiveRewards();
    RunOut(300);
    RunOut();
    EXPECT_EQ(ChestRewardManager::ClaimedChests(), 2);
    // Chests opened directly on the handler pay nothing: their 100 and 200 coins are missing from
    // this sum. Payment belongs to the manager.
    EXPECT_EQ(Count("coin"), 200 + 100 + 150);
}

// The payment may not depend on the animation reaching its end. When the pop-up disappears, the
// handler has to treat the chest as finished, or the reward would be lost and the handler would
// stay busy.
TEST_F(ChestRewardsTest, AChestWhosePopUpGoesEarlyStillCompletes) {
    Manager()->GiveRewards();
    ASSERT_TRUE(PopUp());
    engine::Object::Destroy(PopUp()->gameObject());
    Frames(3);
    EXPECT_FALSE(handler->IsShowing());
    EXPECT_EQ(Count("coin"), 300);
    EXPECT_EQ(ChestRewardManager::ClaimedChests(), 1);
}

TEST_F(ChestRewardsTest, TheChestModelReportsItsOpeningFromItsAnimationEvent) {
    Manager()->GiveRewards();
    Handle<ChestUnlockAnimation> chest = PopUp()->SpawnedChest();
    Handle<engine::Animator> animator = chest->gameObject()->GetComponent<engine::Animator>();
    ASSERT_TRUE(animator);
    TapWhenReady();
    // One frame lets the animator enter the state that the tap asked for.
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(ChestUnlockAnimation::ANIM_ANIM_CHEST_OPEN));
    std::vector<std::string> events;
    // Subscribed after the tap but before the animation reaches its event, so the single entry
    // below also shows that the event is not raised twice.
    animator->onAnimationEvent().Subscribe([&](const engine::AnimationEvent& e) { events.push_back(e.name); });
    Frames(60);
    EXPECT_EQ(events, std::vector<std::string>{"ChestOpen"});
}

class StoredRewardsWidgetTest : public ChestRewardsTest {
protected:
    void SetUp() override {
        // The base setup comes first because it provides the inventory from which the stored coin
        // reward is made.
        ChestRewardsTest::SetUp();
        widget = engine::GameObject::Create("Rewards")->AddComponent<StoredRewardsWidget>();
        RewardManager::StoreReward(inventory->GetItemModel("coin"), 50);
        // Each callback adds its multiplier, so the length of the list shows how often a claim
        // went through.
        widget->Config([this](float multiplier) { claims.push_back(multiplier); });
    }
    // Called by the tests that need a video. Without it a request for one fails immediately.
    Handle<ScriptedAds> PublishAds() {
        Handle<ScriptedAds> ads = engine::GameObject::Create("AdsManager")->AddComponent<ScriptedAds>();
        ZUDiru::Umbrella::InitialiseAdsUmbrella(Handle<VLAds::Ads::AdsManager>(ads));
        return ads;
    }
    Handle<StoredRewardsWidget> widget;
    std::vector<float> claims;
};

TEST_F(StoredRewardsWidgetTest, AWatchedVideoPaysTheBonusOnceAndCallsBackWithTheMultiplier) {
    Handle<ScriptedAds> ads = PublishAds();
    widget->OnClaimRewardWithRVPressed(2.0f);
    widget->OnClaimRewardWithRVPressed(2.0f);
    // While the video is pending, the plain claim is blocked as well as a second video request, so
    // the reward cannot be taken both ways.
    widget->OnClaimRewardsPressed();
    ASSERT_EQ(ads->videos, std::vector<std::string>{"RV_reward_widget_claim"}) << "one request while it is asked for";
    ads->pending(VLAds::Ads::AdsManager::VideoResult::Finished);
    // The balance rises by 50, from 200 to 250, and the multiplier itself goes to the callback.
    EXPECT_EQ(Count("coin"), 250);
    EXPECT_EQ(claims, std::vector<float>{2.0f});
}

TEST_F(StoredRewardsWidgetTest, AVideoThatFailsAtOnceLeavesTheButtonsWorking) {
    // No ads service: the request fails inside the call.
    widget->OnClaimRewardWithRVPressed(2.0f);
    // The failure arrives before the press handler has returned, and the pressed state must still
    // end up cleared. Otherwise the plain claim below would be ignored.
    EXPECT_FALSE(widget->RewardButtonPressed());
    EXPECT_EQ(Count("coin"), 200);
    widget->OnClaimRewardsPressed();
    EXPECT_EQ(claims, std::vector<float>{1.0f});
    widget->OnClaimRewardsPressed();
    // A completed claim is final, so pressing again does not call back.
    EXPECT_EQ(claims.size(), 1u);
}

TEST_F(StoredRewardsWidgetTest, ASkippedVideoPaysNothingAndTheButtonsWorkAgain) {
    Handle<ScriptedAds> ads = PublishAds();
    // Replaces the default placement name that the first widget test sees.
    widget->SetRewardAdPlacement("level_claim");
    widget->OnClaimRewardWithRVPressed(3.0f);
    ads->pending(VLAds::Ads::AdsManager::VideoResult::Skipped);
    EXPECT_EQ(Count("coin"), 200);
    EXPECT_TRUE(claims.empty());
    // A second press is accepted because the skipped result released the buttons, and it leads to
    // a new video request.
    widget->OnClaimRewardWithRVPressed(3.0f);
    EXPECT_EQ(ads->videos, (std::vector<std::string>{"level_claim", "level_claim"}));
}

}  // namespace
