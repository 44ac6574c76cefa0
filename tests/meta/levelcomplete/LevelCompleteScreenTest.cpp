/*
 * Checks that a won level's coins and gift box are paid exactly once, however its screen ends. The
 * fixture loads the shipped reward documents, and each test sets the won level in the progress
 * tracker, shows the screen, lets frames run and compares currency counts with those taken at the
 * start. Level coins are paid on showing; a due box is paid after its opening animation, or on
 * destruction if the screen goes early. The record of what was paid has to outlive a restart.
 * Further tests cover the bar shared with the home screen and the payment of wins whose screen was
 * not shown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/facade/Umbrella.h"
#include "core/progress/ProgressManager.h"
#include "core/save/buckets/game/BucketBoosters.h"
#include "presentation/vorlen/Vorlen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "gameplay/boosters/BoosterManager.h"
#include "gameplay/boosters/BoostersConfig.h"
#include "gameplay/flow/ConfigParams.h"
#include "meta/home/GiftProgress.h"
#include "meta/levelcomplete/BoxPrizeWidget.h"
#include "meta/levelcomplete/LevelCompleteScreen.h"
#include "meta/levelcomplete/LevelCompleteTemplates.h"
#include "meta/levelcomplete/PrizeProgressWidget.h"
#include "meta/levelcomplete/RewardsManager.h"
#include "meta/rewards/RewardManager.h"
#include "meta/rewards/RewardTemplates.h"
#include "presentation/localisation/LocalisationAccess.h"
#include "presentation/localisation/TextManager.h"
#include "settings/liveops/DataEditor.h"
#include "settings/models/BoosterData.h"
#include "tests/meta/MetaLiveOpsKit.h"

namespace {

using engine::Handle;

// Builds settings in which just the gift box interval varies; the other two values are fixed. The
// caller owns the result and hands it on to ConfigParams::SetInstance.
std::unique_ptr<ConfigParams> Interval(int32_t n) {
    auto params = std::make_unique<ConfigParams>();
    params->rewardSettings.giftBoxRewardSettings.giftLevelModifier = n;
    params->rewardSettings.giftBoxRewardSettings.initialValue = 50;
    params->rewardSettings.giftBoxRewardSettings.increment = 10;
    return params;
}

// The shipped item list and gameplay rewards; the progress tracker says which level was just won.
class LevelCompleteScreenTest : public metatest::MetaLiveOpsTest {
protected:
    // Loads LiveOps/Inventory.json and LiveOps/Gameplay.json from the resources, so the tests run
    // on the real reward amounts. That is why the expected values are read back from the managers
    // rather than written as numbers.
    void ShipDocuments() override {
        for (const char* name : {"Inventory", "Gameplay"}) {
            const std::optional<std::string> shipped = engine::Resources::LoadText(std::string("LiveOps/") + name + ".json");
            // A failed ASSERT leaves just this function, so the remaining documents are then not
            // shipped.
            ASSERT_TRUE(shipped) << name;
            Ship(name, *shipped);
        }
    }
    void RegisterTemplates() override {
        RewardTemplates::RegisterAll();
        LevelCompleteTemplates::RegisterAll();
    }
    // The umbrella is given a raw pointer to the tracker while the fixture keeps ownership, so the
    // tracker must live as long as the umbrella can reach it.
    void StartGameCore() override {
        progress = std::make_unique<VLGameCore::Progress::ProgressManager>();
        ZUDiru::Umbrella::InitialiseGameCoreUmbrella(nullptr, progress.get(), nullptr);
        // The shipped texts, in English.
        text = std::make_shared<VLLocalisation::Localisation::TextManager>();
        text->Initialise();
        // Fixes the language, as tests compare whole English sentences such as "LEVEL 2
        // COMPLETED!".
        text->SetCurrentLanguage(std::string("en"));
        VLLocalisation::Localisation::InitialiseLocalisationUmbrella(text);
    }
    // The static state is reset first. The tracker and the texts are released after the base
    // teardown, because the umbrellas still refer to them until then.
    void TearDown() override {
        LevelCompleteScreen::ResetForTests();
        HomeGiftProgress::ResetForTests();
        RewardManager::ClearStoredRewards();
        ConfigParams::ResetForTests();
        BoosterManager::ResetForTests();
        BoostersConfig::ResetForTests();
        MetaLiveOpsTest::TearDown();
        progress.reset();
        text.reset();
    }

    // The level just won is `level` (the tracker has moved on to it).
    Handle<LevelCompleteScreen> Show(int32_t level) {
        // The level is set before the screen is made, since the screen works out its rewards from
        // the tracker as it starts.
        progress->OverrideLevel(level);
        Handle<engine::GameObject> shown = engine::Object::Instantiate(LevelCompleteScreen::PREFAB_PATH, canvas->transform());
        // If the prefab could not be made, the caller gets an empty handle, which tests can assert
        // on.
        Handle<LevelCompleteScreen> screen = shown ? shown->GetComponent<LevelCompleteScreen>() : Handle<LevelCompleteScreen>();
        Frames(2);
        return screen;
    }
    // Counts 60 frames to a second. The extra frame makes up for the cast rounding down, so the
    // wait is not cut short: 2.5 seconds becomes 151 frames.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f) + 1); }
    static std::string TextOf(const Handle<engine::UI::Text>& text) { return text ? text->text() : "<none>"; }

    std::unique_ptr<VLGameCore::Progress::ProgressManager> progress;
    std::shared_ptr<VLLocalisation::Localisation::TextManager> text;
};

TEST_F(LevelCompleteScreenTest, TheGiftBoxComesEveryNLevelsAndAnIntervalBelowOneMeansEveryLevel) {
    struct Case {
        int32_t interval;
        std::vector<int32_t> boxes;  // levels 0..15 with a box
    };
    // Level 0 has no box in any case, although 0 divides evenly by every interval. Intervals 0 and
    // -3 must give the same list as 1.
    const Case cases[] = {{5, {5, 10, 15}}, {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
                          {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
                          {-3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}};
    for (const Case& c : cases) {
        ConfigParams::SetInstance(Interval(c.interval));
        std::vector<int32_t> boxes;
        for (int32_t level = 0; level <= 15; ++level)
            if (RewardsManager::ShouldReceivePrize(level)) boxes.push_back(level);
        EXPECT_EQ(boxes, c.boxes) << "interval " << c.interval;
        // The modifier is used as a divisor, so it is held at 1 or more even when the settings say
        // 0 or -3.
        EXPECT_GE(RewardsManager::GetLevelModifier(), 1);
        EXPECT_GE(RewardsManager::GetBoxRewardProgress(7), 0.0f);
        // Progress stays below 1 because a completed box starts the next round at 0; with an
        // interval of 1 every level does so.
        EXPECT_LT(RewardsManager::GetBoxRewardProgress(7), 1.0f);
    }
    // With the test settings gone, the interval comes from the shipped documents again.
    ConfigParams::ResetForTests();
    EXPECT_EQ(RewardsManager::GetLevelModifier(), 5) << "the shipped interval";
}

TEST_F(LevelCompleteScreenTest, AWonLevelPaysItsCoinsOnceEvenWhenTheScreenGoesWithoutContinueOrTheProcessDies) {
    // Players may start with coins, so each check is made against this count and not against zero.
    const int32_t start = Count("coin");
    const int32_t reward = RewardsManager::GetLevelCompleteReward();
    // With a reward of 0 every count below would match whether or not anything was paid.
    ASSERT_GT(reward, 0);
    Handle<LevelCompleteScreen> screen = Show(2);
    ASSERT_TRUE(screen);
    // The coins are already there after showing the screen, before any button is pressed.
    EXPECT_EQ(Count("coin"), start + reward);
    EXPECT_EQ(screen->RewardContext(), "{\"coin\":" + std::to_string(reward) + "}");
    EXPECT_EQ(TextOf(screen->GetParts().levelText), "LEVEL 2 COMPLETED!");

    // Gone without Continue: nothing more is paid.
    engine::Object::Destroy(screen->gameObject());
    // Destruction is given two frames to finish, so a payment made while the screen goes away
    // would show in the count.
    Frames(2);
    EXPECT_EQ(Count("coin"), start + reward);

    // Killed and started again on the same level: the level's coins were paid already.
    Restart();
    Handle<LevelCompleteScreen> again = Show(2);
    ASSERT_TRUE(again);
    // The paid level has to be remembered in saved data, since everything held in memory is gone
    // after the restart.
    EXPECT_EQ(Count("coin"), start + reward);
    // The next level pays again.
    engine::Object::Destroy(again->gameObject());
    Frames(2);
    Show(3);
    // Two levels, two rewards. Neither 2 nor 3 is a multiple of the shipped interval of 5, so no
    // box blurs the sum.
    EXPECT_EQ(Count("coin"), start + 2 * reward);
}

TEST_F(LevelCompleteScreenTest, TheVideoTextShowsTheButtonsMultiple) {
    const int32_t reward = RewardsManager::GetLevelCompleteReward();
    for (float multiplier : {2.0f, 3.0f, 1.5f}) {
        // Replaces the template under the same path, so Show builds a screen with this multiplier
        // without knowing of it. The value is captured by copy because the builder runs later,
        // when the screen is made.
        engine::Templates::Register(LevelCompleteScreen::PREFAB_PATH, [multiplier] {
            Handle<engine::GameObject> root = LevelCompleteTemplates::BuildLevelCompleteScreen();
            root->GetComponent<LevelCompleteScreen>()->SetVideoMultiplier(multiplier);
            return root;
        });
        Handle<LevelCompleteScreen> screen = Show(1);
        ASSERT_TRUE(screen);
        // Uses the same function as the payment, so the offer in the text and the amount paid
        // round alike for 1.5.
        const std::string offered = std::to_string(RewardManager::MultiplyAmount(reward, multiplier));
        // std::to_string(1.5f) would give "1.500000", so that case is written out; whole
        // multipliers go through int to lose their decimals.
        const std::string times = multiplier == 1.5f ? "1.5" : std::to_string(static_cast<int>(multiplier));
        EXPECT_EQ(TextOf(screen->GetParts().videoCoinText), "Claim " + offered + "  x" + times);
        engine::Object::Destroy(screen->gameObject());
        Frames(2);
    }
}

TEST_F(LevelCompleteScreenTest, EveryFifthLevelTheBarFillsTheBoxOpensAndPaysCoinsOnce) {
    const int32_t start = Count("coin");
    const int32_t reward = RewardsManager::GetLevelCompleteReward();
    const int32_t boxCoins = RewardsManager::GetGiftBox().coins;
    // A box without coins would make the checks before and after its opening equal.
    ASSERT_GT(boxCoins, 0);

    Handle<LevelCompleteScreen> fourth = Show(4);
    Handle<PrizeProgressWidget> bar = fourth->GetParts().progress;
    // The bar starts from the state before this win, 3 of 5, and then moves up to 4 of 5.
    EXPECT_EQ(bar->GetComponentInChildren<engine::UI::Text>()->text(), "3/5");
    Seconds(2.5f);
    EXPECT_FLOAT_EQ(bar->Fill(), 0.8f);
    EXPECT_FALSE(fourth->ShouldGivePrize());
    engine::Object::Destroy(fourth->gameObject());
    Frames(2);
    // Level 4 pays its own coins and no box.
    EXPECT_EQ(Count("coin"), start + reward);

    Handle<LevelCompleteScreen> fifth = Show(5);
    bar = fifth->GetParts().progress;
    EXPECT_TRUE(fifth->ShouldGivePrize());
    EXPECT_EQ(bar->GetComponentInChildren<engine::UI::Text>()->text(), "4/5");
    Seconds(2.5f);
    EXPECT_FLOAT_EQ(bar->Fill(), 1.0f);
    EXPECT_EQ(bar->GetComponentInChildren<engine::UI::Text>()->text(), "5/5");
    // After the first 2.5 seconds the bar is full but the box has not paid yet: the total is the
    // coins of levels 4 and 5.
    EXPECT_EQ(Count("coin"), start + 2 * reward) << "the box pays when it has opened";
    Seconds(2.5f);
    EXPECT_TRUE(fifth->PrizeGiven());
    EXPECT_EQ(Count("coin"), start + 2 * reward + boxCoins) << "the box's coins land in the coin currency";
    // Once the box is given, the bar begins a new round at zero.
    EXPECT_EQ(bar->GetComponentInChildren<engine::UI::Text>()->text(), "0/5");
    EXPECT_FLOAT_EQ(bar->Fill(), 0.0f);

    // The same level's screen again (a restart before the level moved on): nothing twice.
    engine::Object::Destroy(fifth->gameObject());
    Frames(2);
    Restart();
    Handle<LevelCompleteScreen> again = Show(5);
    // Longer than the fill and the opening together, which took two waits of 2.5 seconds above, so
    // a second payment would have had time to happen.
    Seconds(6.0f);
    EXPECT_EQ(Count("coin"), start + 2 * reward + boxCoins);
}

TEST_F(LevelCompleteScreenTest, ABoxDueWhenTheScreenGoesEarlyIsStillPaidOnce) {
    const int32_t start = Count("coin");
    const int32_t reward = RewardsManager::GetLevelCompleteReward();
    const int32_t boxCoins = RewardsManager::GetGiftBox().coins;
    // Level 10 is a multiple of 5, so a box is due. Show runs just two frames, far too few for the
    // bar to fill.
    Handle<LevelCompleteScreen> screen = Show(10);
    engine::Object::Destroy(screen->gameObject());
    Frames(2);
    // The box coins were not paid by the animation, so taking the screen away has to settle them.
    EXPECT_EQ(Count("coin"), start + reward + boxCoins);
}

TEST_F(LevelCompleteScreenTest, TheBoxPaysBoosterUsesOnlyOfUnlockedBoosters) {
    // The starting counts of both boosters, taken while both are still locked.
    const int32_t axes = Count("hammer_booster"), saws = Count("chainsaw_booster");
    Handle<LevelCompleteScreen> first = Show(5);
    Seconds(6.0f);
    ASSERT_TRUE(first->PrizeGiven());
    EXPECT_EQ(Count("hammer_booster"), axes) << "both boosters locked: only coins";
    EXPECT_EQ(Count("chainsaw_booster"), saws);
    engine::Object::Destroy(first->gameObject());
    Frames(2);

    // Unlocks the hammer alone by setting its saved flag under its item id; the chainsaw stays
    // locked as a control.
    Vorlen::SetBool(BucketBoosters::BUCKET_UNLOCKED, true, "hammer_booster");
    // The amount comes from the shipped chest reward, so a change to that document does not break
    // the test.
    const int32_t axeInBox = Balancy::DataEditor::Gameplay::ChestReward()->Axe();
    Handle<LevelCompleteScreen> second = Show(10);
    Seconds(6.0f);
    ASSERT_TRUE(second->PrizeGiven());
    EXPECT_EQ(Count("hammer_booster"), axes + axeInBox);
    EXPECT_EQ(Count("chainsaw_booster"), saws) << "the saw is still locked";
}

TEST_F(LevelCompleteScreenTest, ContinueAfterAClaimLeadsOnOnceAndPaysNothingMore) {
    const int32_t start = Count("coin");
    const int32_t reward = RewardsManager::GetLevelCompleteReward();
    std::vector<int32_t> ledOn;
    // The hook notes which level the screen leads on from. It refers to a local list, so it must
    // not be called after this test ends.
    LevelCompleteScreen::SetLeadOnHook([&](int32_t won, std::function<void()>) {
        ledOn.push_back(won);
        return true;
    });
    Handle<LevelCompleteScreen> screen = Show(3);
    // Pressed twice on purpose: the second press must neither pay again nor lead on a second time.
    screen->OnClaimPressed();
    screen->OnClaimPressed();
    EXPECT_TRUE(screen->RewardsGiven());
    EXPECT_TRUE(screen->GetParts().coinParticles->activeSelf());
    Seconds(1.0f);
    EXPECT_TRUE(ledOn.empty()) << "the coins fly first";
    // About 2.5 seconds after the press in total. The hook has then been called once, with the
    // level just won.
    Seconds(1.5f);
    EXPECT_EQ(ledOn, std::vector<int32_t>{3});
    engine::Object::Destroy(screen->gameObject());
    Frames(2);
    EXPECT_EQ(Count("coin"), start + reward);
}

TEST_F(LevelCompleteScreenTest, WithoutAdsTheVideoClaimPaysNoBonusAndTheButtonsStayUsable) {
    const int32_t start = Count("coin");
    const int32_t reward = RewardsManager::GetLevelCompleteReward();
    Handle<LevelCompleteScreen> screen = Show(1);
    // Nothing here provides a video, so the bonus cannot be earned.
    screen->OnClaimWithVideoPressed();
    Frames(10);
    // The level's ordinary coins came with showing the screen; the failed video claim adds nothing
    // to them.
    EXPECT_EQ(Count("coin"), start + reward);
    // Had the claim been marked as done, the ordinary claim below could not go through any more.
    EXPECT_FALSE(screen->RewardsGiven());
    screen->OnClaimPressed();
    EXPECT_TRUE(screen->RewardsGiven());
}

TEST_F(LevelCompleteScreenTest, TheShippedRewardsPayForRevivesAndBoosterPacksAtThePaceOfTheLevels) {
    const int32_t reward = RewardsManager::GetLevelCompleteReward();
    const int32_t box = RewardsManager::GetGiftBox().coins;
    const int32_t n = RewardsManager::GetLevelModifier();
    auto revive = Balancy::DataEditor::Gameplay::ContinueSettings();
    ASSERT_TRUE(revive);
    EXPECT_GE(3 * reward, revive->CostOfRevive()) << "a revive at least every three won levels";
    // Each booster's pack of three within one gift-box interval of its unlock.
    for (const char* id : {"booster.hammer", "booster.chainsaw"}) {
        auto booster = Balancy::ModelLookup::Find<Balancy::Models::BoosterData>(id);
        ASSERT_TRUE(booster) << id;
        // The number of levels won by one full box interval after the unlock.
        const int32_t levels = booster->UnlockLevel() + n;
        // Integer division counts whole boxes. With an unlock at level 7 and an interval of 5, 12
        // levels would bring 12 rewards and 12 / 5 = 2 boxes.
        EXPECT_GE(levels * reward + (levels / n) * box, booster->PricePackOf3()) << id;
    }
}

}  // namespace

TEST_F(LevelCompleteScreenTest, TheHomeScreensGiftBarIsThisBarFedWithTheRewardsProgress) {
    Handle<engine::GameObject> host = engine::GameObject::Create("GiftProgress");
    Handle<engine::UI::Image> fill = engine::GameObject::Create("Fill")->AddComponent<engine::UI::Image>();
    Handle<engine::UI::Text> count = engine::GameObject::Create("Count")->AddComponent<engine::UI::Text>();
    Handle<PrizeProgressWidget> bar = host->AddComponent<PrizeProgressWidget>();
    bar->SetParts(fill, count);
    // Makes the bar take its numbers from HomeGiftProgress, the same door the home screen uses.
    bar->SetReadsHomeSource(true);
    // Levels won so far, and what the home screen's bar shows after them (a box every five).
    const struct {
        // The round restarts at each multiple of five: 5 won shows "0/5", and 9 won is four into
        // the second round, so "4/5" and 0.8.
        int32_t won;
        float fill;
        const char* text;
    } cases[] = {{0, 0.0f, "0/5"}, {3, 0.6f, "3/5"}, {5, 0.0f, "0/5"}, {9, 0.8f, "4/5"}};
    for (const auto& c : cases) {
        progress->OverrideLevel(c.won);
        // The -1 does not end up on the bar; what is shown follows the level set in the tracker on
        // the line before.
        bar->Set(-1);
        EXPECT_TRUE(host->activeSelf());
        EXPECT_FLOAT_EQ(bar->Fill(), c.fill) << c.won;
        EXPECT_EQ(count->text(), c.text) << c.won;
    }
    // Without a source the home screen shows no bar.
    HomeGiftProgress::ResetForTests();
    // The bar asks for its source again here, finds none and switches its own object off.
    bar->TweenFiller();
    EXPECT_FALSE(host->activeSelf());
}

// Killed between a saved win and its screen: the next home screen pays what
// the level was owed, once, and a screen shown for it later pays nothing more.
TEST_F(LevelCompleteScreenTest, AWinWhoseScreenNeverCameIsPaidOnceLater) {
    // With an interval of 2, level 2 owes a box as well as its coins, so one level covers both
    // debts.
    ConfigParams::SetInstance(Interval(2));
    const int32_t start = Count("coin");
    const int32_t reward = RewardsManager::GetLevelCompleteReward();
    const int32_t box = RewardsManager::GetGiftBox().coins;
    progress->OverrideLevel(0);
    EXPECT_FALSE(RewardsManager::PayOwedRewards()) << "nothing won yet";
    progress->OverrideLevel(2);
    // Returns true when something was paid. The level's coins and its box are settled in this one
    // call, without a screen.
    EXPECT_TRUE(RewardsManager::PayOwedRewards());
    EXPECT_EQ(Count("coin"), start + reward + box);
    // The same level again: nothing is owed, and the answer says so.
    EXPECT_FALSE(RewardsManager::PayOwedRewards());
    Restart();
    // The level is set again after the restart, so the refusal below comes from the saved record
    // of payment and not from a missing level.
    progress->OverrideLevel(2);
    EXPECT_FALSE(RewardsManager::PayOwedRewards());
    Handle<LevelCompleteScreen> screen = Show(2);
    ASSERT_TRUE(screen);
    // Long enough for a box to open. Showing, opening and destroying are the three moments at
    // which a screen can pay, and the final count covers all of them.
    Seconds(5.0f);
    engine::Object::Destroy(screen->gameObject());
    Frames(2);
    EXPECT_EQ(Count("coin"), start + reward + box);
}
