/*
 * Checks how a level index is turned into a level record, including indexes past the end, below
 * zero and without a record. UseLevels writes a small JSON document, installs it as the current
 * ModelStore and runs PrepareGeneratedData, after which LevelManager can look levels up. The store
 * and the prepared data are global, so they are set in that order and undone in TearDown. One
 * later test goes a step further and follows a skipped entry through GameManager into the stored
 * progress.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/facade/Umbrella.h"
#include "core/progress/ProgressManager.h"
#include "engine/scene/Resources.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/level/LevelManager.h"
#include "settings/liveops/DataEditor.h"
#include "settings/liveops/ModelStore.h"
#include "LevelTestSupport.h"

using Balancy::DataEditor;
using Balancy::ModelStore;

class LevelManagerTest : public leveltest::LevelTest {
protected:
    void TearDown() override {
        LevelManager::ResetForTests();
        // The store is emptied before preparing again; in the other order the data would be built
        // once more from the test's models.
        ModelStore::SetCurrent(nullptr);
        DataEditor::PrepareGeneratedData();
        LevelTest::TearDown();
    }

    // A level order of count levels "level_0" ... with the given loop count (none: no order at all).
    static void UseLevels(int count, int loopLastX, bool withOrder = true) {
        std::string models;
        std::string ids;
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            // Level i starts with 10 + i moves, so a level that was looked up can be recognised by
            // its moves as well as by its client id.
            models += R"({"$type": "LevelDataManager.Level", "$id": "l)" + n + R"(", "ClientID": "level_)" + n +
                      R"(", "StartingMovesPerVariant": [)" + std::to_string(10 + i) + R"(], "LevelModels": ["v)" + n +
                      R"("]},)";
            ids += (i ? ", \"l" : "\"l") + n + "\"";
        }
        // Level entries end with a comma. The order record uses the last one as its separator;
        // without an order it has to be removed, or the JSON would be invalid. With no levels
        // there is nothing to remove.
        if (withOrder)
            models += R"({"$type": "LevelDataManager.LevelOrder", "$id": "order", "Levels": [)" + ids +
                      R"(], "LoopLastXLevels": )" + std::to_string(loopLastX) + "}";
        else if (!models.empty())
            models.pop_back();
        ModelStore::SetCurrent(ModelStore::Parse({{"LevelDataManager", "{\"models\": [" + models + "]}"}}));
        DataEditor::PrepareGeneratedData();
    }
    static LevelManager& Manager() { return *LevelManager::Instance(); }
};

TEST_F(LevelManagerTest, WrapsPastTheEndOverTheLastLevels) {
    UseLevels(5, 3);
    struct Case {
        int index, loop, expected;
    };
    // With 5 levels and a loop of 3, an index past the end becomes 2 + (index - 5) % 3: 7 gives 2
    // + 2 = 4 and 8 gives 2 + 0 = 2. A loop larger than the order is cut to its size, so 12 with
    // 50 gives 7 % 5 = 2. The two huge indexes show that the result stays exact for large ints.
    for (const Case& c : std::vector<Case>{{0, 3, 0}, {4, 3, 4}, {5, 3, 2}, {7, 3, 4}, {8, 3, 2}, {6, 1, 4},
                                           {9, 5, 4}, {12, 50, 2}, {2000000000, 3, 2}, {2000000001, 3, 3}}) {
        EXPECT_EQ(Manager().WrapIndex(c.index, c.loop), c.expected) << c.index << " loop " << c.loop;
    }
    EXPECT_EQ(Manager().GetNumLevels(), 5);
    ASSERT_TRUE(Manager().GetLevel(7));
    EXPECT_EQ(Manager().GetLevel(7)->ClientID(), "level_4");
    // Index 8 wraps to level 2, which starts with 10 + 2 moves.
    EXPECT_EQ(Manager().GetLevel(8)->StartingMovesPerVariant()[0], 12);
}

TEST_F(LevelManagerTest, ALoopCountBelowOneRepeatsTheLastLevel) {
    UseLevels(4, 0);
    lines.clear();
    // A loop of 0 or less behaves as 1, so with 4 levels an index past the end becomes 3. Used as
    // it stands, 0 would be a division by zero in the wrap.
    EXPECT_EQ(Manager().WrapIndex(4, 0), 3);
    EXPECT_EQ(Manager().WrapIndex(9, -2), 3);
    EXPECT_EQ(Manager().GetLevel(6)->ClientID(), "level_3");
    EXPECT_TRUE(LoggedLine("LoopLastXLevels is 0"));
}

TEST_F(LevelManagerTest, NegativeIndexesPlayTheFirstLevel) {
    UseLevels(3, 2);
    // A remainder of a negative number is not positive in C++, so negative indexes need a rule of
    // their own: they go to 0 and don't count back from the end.
    EXPECT_EQ(Manager().WrapIndex(-1, 2), 0);
    EXPECT_EQ(Manager().WrapIndex(-7, 2), 0);
    EXPECT_EQ(Manager().GetLevel(-3)->ClientID(), "level_0");
}

TEST_F(LevelManagerTest, NoLevelsGiveNoLevelInsteadOfAFault) {
    UseLevels(0, 3);
    EXPECT_EQ(Manager().GetNumLevels(), 0);
    EXPECT_EQ(Manager().WrapIndex(3, 3), -1);
    EXPECT_EQ(Manager().GetLevel(0), nullptr);
    // The manager is not reset between the two data sets, so this also shows that it follows newly
    // prepared data.
    UseLevels(2, 1, false);  // levels but no order document
    EXPECT_TRUE(Manager().GetAllLevels().empty());
    EXPECT_EQ(Manager().GetLevel(1), nullptr);
}

TEST_F(LevelManagerTest, TheShippedOrderNamesLevelsThatLoad) {
    ModelStore::SetCurrent(nullptr);
    // The shipped document as the LiveOps client would hand it over.
    std::optional<std::string> text = engine::Resources::LoadText("LiveOps/LevelDataManager.json");
    ASSERT_TRUE(text);
    ModelStore::SetCurrent(ModelStore::Parse({{"LevelDataManager", *text}}));
    DataEditor::PrepareGeneratedData();
    ASSERT_GT(Manager().GetNumLevels(), 0);
    // Running 3 past the end takes in wrapped indexes as well as the listed ones.
    for (int i = 0; i < Manager().GetNumLevels() + 3; ++i) {
        auto level = Manager().GetLevel(i);
        ASSERT_TRUE(level) << i;
        ASSERT_FALSE(level->LevelModels().empty()) << level->ClientID();
        EXPECT_TRUE(LevelRegistry::FindVariant(level->LevelModels()[0])) << level->LevelModels()[0];
    }
}

// An order entry that names no record stays in its place: later indexes keep
// their levels, and play passes over the none entry.
TEST_F(LevelManagerTest, AnEntryWithoutARecordKeepsItsPlaceAndPlayPassesOverIt) {
    std::string models;
    for (int i : {0, 2, 3}) {
        const std::string n = std::to_string(i);
        models += R"({"$type": "LevelDataManager.Level", "$id": "l)" + n + R"(", "ClientID": "level_)" + n +
                  R"(", "StartingMovesPerVariant": [10], "LevelModels": ["v)" + n + R"("]},)";
    }
    // If the entry without a record were dropped, the order would have 3 levels and index 5 would
    // give 1 + 2 % 2 = 1, which is level_2. Kept in place, it gives 2 + 1 % 2 = 3, which is
    // level_3.
    models += R"({"$type": "LevelDataManager.LevelOrder", "$id": "order", "Levels": ["l0", "gone", "l2", "l3"],
                 "LoopLastXLevels": 2})";
    ModelStore::SetCurrent(ModelStore::Parse({{"LevelDataManager", "{\"models\": [" + models + "]}"}}));
    DataEditor::PrepareGeneratedData();

    ASSERT_EQ(Manager().GetNumLevels(), 4);
    ASSERT_EQ(Manager().GetAllLevels().size(), 4u);
    EXPECT_EQ(Manager().GetAllLevels()[1], nullptr);
    EXPECT_EQ(Manager().GetLevel(1), nullptr);
    ASSERT_TRUE(Manager().GetLevel(2));
    EXPECT_EQ(Manager().GetLevel(2)->ClientID(), "level_2") << "the index after the none entry keeps its level";
    EXPECT_EQ(Manager().GetLevel(5)->ClientID(), "level_3") << "the loop counts the none entry too";
    struct Case {
        int desired, playable;
    };
    // Desired 1 moves on to 2. Desired 4 stays 4 although it wraps to entry 2: the result is an
    // unwrapped index, so a player past the end is not set back.
    for (const Case& c : std::vector<Case>{{0, 0}, {1, 2}, {2, 2}, {4, 4}, {-3, 0}})
        EXPECT_EQ(Manager().NextPlayableLevel(c.desired), c.playable) << c.desired;

    // The level flow starts the next level with a record and keeps it as the current one.
    auto progress = std::make_unique<VLGameCore::Progress::ProgressManager>();
    // The umbrella gets a raw pointer while the test keeps ownership, so the resets at the end of
    // the body must run before progress is destroyed.
    ZUDiru::Umbrella::InitialiseGameCoreUmbrella(nullptr, progress.get(), nullptr);
    progress->OverrideLevel(1);
    GameManager::Instance()->StartGame();
    EXPECT_EQ(progress->CurrentLevel(), 2);
    // The message counts levels from 1: index 1 reads as level 2, and its replacement, index 2, as
    // level 3.
    EXPECT_TRUE(LoggedLine("Level 2 has no level record; level 3 plays instead"));
    GameManager::Instance()->StartGame();
    EXPECT_EQ(progress->CurrentLevel(), 2) << "a level with a record plays where it is";
    GameManager::ResetForTests();
    ZUDiru::Umbrella::ResetForTests();
}

TEST_F(LevelManagerTest, AnOrderOfNoneEntriesOnlyHasNothingToPlay) {
    ModelStore::SetCurrent(ModelStore::Parse({{"LevelDataManager", R"({"models": [
      {"$type": "LevelDataManager.LevelOrder", "$id": "order", "Levels": ["a", "b"], "LoopLastXLevels": 1}]})"}}));
    DataEditor::PrepareGeneratedData();
    EXPECT_EQ(Manager().GetNumLevels(), 2);
    // The order counts two entries, yet none can be played. The search has to give up with -1,
    // both from inside the order and from past its end, instead of going round for ever.
    EXPECT_EQ(Manager().NextPlayableLevel(0), -1);
    EXPECT_EQ(Manager().NextPlayableLevel(7), -1);
}
