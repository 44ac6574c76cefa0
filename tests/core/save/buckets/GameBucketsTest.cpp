/*
 * Checks the game's own save buckets together with the SDK's: their order, which bucket owns which
 * key, and that values come back after a restart. The fixture puts the game's save interface on an
 * engine object and hands it to each save manager at initialisation, which is how the game's
 * buckets join the list. Managers started in one test share one in-memory store, so a second one
 * plays the next run of the program. Debug lines are collected from before the first start, so
 * errors logged while keys are registered are seen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/save/SaveDataManager.h"
#include "core/save/buckets/game/BucketBoosters.h"
#include "core/save/buckets/game/BucketDataSheets.h"
#include "core/save/buckets/game/BucketGameplay.h"
#include "core/save/buckets/game/BucketReward.h"
#include "core/save/buckets/game/BucketSagaMap.h"
#include "core/save/buckets/game/BucketServerShop.h"
#include "core/save/buckets/game/ProjectSaveDataInterface.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"

namespace {

using ZUDiru::Debugging::Debugger;
using ZUDiru::SaveData::SaveDataManager;

class GameBucketsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        Debugger::ResetForTests();
        Debugger::Init();
        // The listener captures the fixture itself. It is attached after ResetForTests(), so that
        // the reset cannot undo it.
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        store = std::make_shared<platform::MemoryPreferenceStore>();
        platform::Prefs::SetStore(store);
        game = engine::GameObject::Create("Game")->AddComponent<ProjectSaveDataInterface>();
    }
    void TearDown() override {
        engine::Engine::Reset();
        Debugger::ResetForTests();
        platform::Prefs::Reset();
    }

    // A new process over the same store.
    std::unique_ptr<SaveDataManager> Start() {
        auto save = std::make_unique<SaveDataManager>();
        // The manager gets a plain pointer; the component behind it belongs to the engine, so the
        // engine must not be reset while a test still uses the manager.
        save->Initialise(game.get(), {});
        return save;
    }

    std::shared_ptr<platform::MemoryPreferenceStore> store;
    engine::Handle<ProjectSaveDataInterface> game;
    std::vector<std::string> lines;
};

TEST_F(GameBucketsTest, TheGamesBucketsFollowTheSdksInTheirOrderAndOwnEveryKeyTheyRegister) {
    auto save = Start();
    const auto& buckets = save->GetBuckets();
    // Has to stop the test: with fewer than six buckets the unsigned subtraction in the loop below
    // would wrap round to a huge index.
    ASSERT_GE(buckets.size(), 6u);
    std::vector<std::string> lastSix;
    for (size_t i = buckets.size() - 6; i < buckets.size(); ++i) lastSix.push_back(buckets[i]->GetBucketKey());
    EXPECT_EQ(lastSix, (std::vector<std::string>{"BUCKET_SAGAMAP", "DATA_SHEETS", "BUCKET_SERVER_SHOP",
                                                 "BUCKET_GAMEPLAY", "BUCKET_BOOSTERS", "BUCKET_REWARD"}));

    const std::vector<std::pair<std::string, std::vector<std::string>>> owners = {
        {"BUCKET_SAGAMAP", {"completed_levels", "stars_granted", "unlock_anim_played"}},
        {"DATA_SHEETS", {"current_version"}},
        {"BUCKET_SERVER_SHOP", {"equipped_item_"}},
        {"BUCKET_GAMEPLAY",
         {"milestones_sent", "MILESTONES_SENT_COUNTER", "EARNED_BOX_REWARDS", "LEVEL_ATTEMPTS", "LEVEL_CONTINUES",
          "LEVEL_EXTRA_MOVES", "ftue_complete"}},
        {"BUCKET_BOOSTERS", {"BUCKET_AMOUNT", "BUCKET_UNLOCKED", "BUCKET_COST_LEVEL", "BOOSTER_FTUE"}},
        {"BUCKET_REWARD", {"REWARD_CLAIMED"}},
    };
    for (const auto& [bucketKey, keys] : owners) {
        for (const std::string& key : keys) {
            const auto* bucket = save->GetBucketForKey(key);
            // Stops at a key without an owner, because the next line dereferences the bucket.
            ASSERT_NE(bucket, nullptr) << key;
            EXPECT_EQ(bucket->GetBucketKey(), bucketKey) << key;
        }
    }
    // No key of the game collides with one of the SDK's.
    for (const std::string& line : lines) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

TEST_F(GameBucketsTest, ClaimedChestsAndSheetVersionsPerSystemSurviveARestart) {
    {
        // The scope ends the first run: this manager is destroyed before the second one is made,
        // so what the second reads can only come from the store.
        auto save = Start();
        EXPECT_EQ(save->GetInt(BucketReward::REWARD_CLAIMED, "", 0), 0);
        EXPECT_EQ(save->GetString(BucketDataSheets::CURRENT_VERSION, "Quality", BucketDataSheets::DEFAULT_VERSION),
                  "default");
        save->SetInt(BucketReward::REWARD_CLAIMED, "", 3);
        save->SetString(BucketDataSheets::CURRENT_VERSION, "Quality", "2.1");
        // Same key, other system: the second argument keeps "Quality" at 2.1 and "Levels" at 7
        // side by side.
        save->SetString(BucketDataSheets::CURRENT_VERSION, "Levels", "7");
        save->Save();
    }
    // Each bucket is stored as one preference entry under its bucket key, so both entries must
    // exist after Save().
    EXPECT_FALSE(store->GetString("BUCKET_REWARD").empty());
    EXPECT_FALSE(store->GetString("DATA_SHEETS").empty());

    auto save = Start();
    EXPECT_EQ(save->GetInt(BucketReward::REWARD_CLAIMED, "", 0), 3);
    EXPECT_EQ(save->GetString(BucketDataSheets::CURRENT_VERSION, "Quality", "default"), "2.1");
    EXPECT_EQ(save->GetString(BucketDataSheets::CURRENT_VERSION, "Levels", "default"), "7");
}

}  // namespace
