/*
 * Tests what the analytics packets report about the board, the level, the moves and the open
 * screens, and how the packet manager gathers them. A typical test builds a board or resets a
 * packet, lets simulated frames pass, then reads the packet back through its encoded JSON, so the
 * checks see the form that an event carries. Packets are single shared instances that count from
 * their last reset, and so the order of reset, action and frames decides the expected numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "AnalyticsTestKit.h"
#include "core/analytics/AnalyticsDataPacketBase.h"
#include "core/save/buckets/game/BucketGameplay.h"
#include "engine/time/Time.h"
#include "gameplay/analytics/BoosterInteractionAnalytics.h"
#include "gameplay/analytics/GameStateDataPacket.h"
#include "gameplay/analytics/HomeScreenDataPacket.h"
#include "gameplay/analytics/LevelGeometryDataPacket.h"
#include "gameplay/analytics/MovesDataPacket.h"
#include "gameplay/analytics/SettingsDataPacket.h"
#include "gameplay/level/LevelManager.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/liveops/DataEditor.h"
#include "settings/liveops/ModelStore.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::JsonValue;
using analyticstest::Table;
using VLAnalytics::Analytics::AnalyticsDataPacketBase;
using VLAnalytics::Analytics::AnalyticsDataPacketManager;
using VLAnalytics::Analytics::BalancyInventoryDataPacket;
using ZUDiru::Utils::JsonSerializer;

// The packet's own sub-table as it goes on the wire (encoded, then read back).
template <class T>
JsonValue Packet() {
    // Registers the packet if that hasn't happened yet, since the manager leaves out unregistered
    // types. An existing packet keeps its counts.
    AnalyticsDataPacketManager::GetPacket<T>();
    const std::string json = AnalyticsDataPacketManager::GetJsonFromKeys({T::TypeName});
    const JsonValue decoded = JsonSerializer::JsonDecode(json);
    const JsonValue* own = decoded.Find(T::HASHTABLE_KEY);
    // The pointer leads into the local decoded value, so the sub-table is returned as a copy; null
    // means the packet wrote nothing.
    return own ? *own : JsonValue();
}

// Returns -999 for a missing or non-integer entry, so an expected 0 really was written.
int32_t IntAt(const JsonValue& table, const std::string& key) {
    const JsonValue* value = table.Find(key);
    return value && value->AsInt32() ? *value->AsInt32() : -999;
}

class DataPacketsTest : public AnalyticsTest {
protected:
    // PrepareGeneratedData runs once more after the store is cleared, so that level data generated
    // from this test's models does not reach the next test.
    void TearDown() override {
        LevelManager::ResetForTests();
        Balancy::ModelStore::SetCurrent(nullptr);
        Balancy::DataEditor::PrepareGeneratedData();
        AnalyticsTest::TearDown();
    }

    // Twelve one-cell planks on a 4x3 board, three of them with a mechanic.
    void TwelvePlanks() {
        NewLevel(4, 3);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column) {
                // The mechanics all sit in row 0, in columns 0 to 2, one of each kind. Tests rely
                // on this when they remove the other nine planks and still expect every mechanic
                // to be counted.
                int flags = 0;
                if (column == 0 && row == 0) flags = BrickObject::Frozen;
                if (column == 1 && row == 0) flags = BrickObject::Locked;
                if (column == 2 && row == 0) flags = BrickObject::Key;
                Plank(column, row, 1, false, red, flags);
            }
        DeriveRim();
    }

        // Frames of a quarter second: exact in binary, so half seconds stay exact.
    static void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / 0.25)), 0.25); }
};

// Exact halves go to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2), while values just beside
// a half round normally (2.4999 to 2, 2.51 to 3). Input too large for the result is held at
// INT32_MAX and NaN becomes 0, so neither reaches the unspecified part of a float-to-int
// conversion.
TEST_F(DataPacketsTest, RoundingIsToTheNearestWholeSecondWithHalvesToEven) {
    struct Case {
        double seconds;
        int32_t expected;
    };
    for (const Case& c : {Case{2.5, 2}, Case{3.5, 4}, Case{0.5, 0}, Case{1.5, 2}, Case{2.4999, 2}, Case{2.51, 3},
                          Case{-2.5, -2}, Case{0.0, 0}, Case{1e12, INT32_MAX}, Case{NAN, 0}})
        EXPECT_EQ(AnalyticsDataPacketBase::RoundHalfToEven(c.seconds), c.expected) << c.seconds;
}

TEST_F(DataPacketsTest, GameStateCountsTheBoardTheBoostersAndTheLevelsCounters) {
    TwelvePlanks();
    Build();
    // Nine planks leave the board.
    for (int row = 1; row < 3; ++row)
        for (int column = 0; column < 4; ++column) BoardManager::Instance()->RemoveBrick(At(column, row));
    // The loop took the eight planks of rows 1 and 2; this ninth leaves just the three with
    // mechanics.
    BoardManager::Instance()->RemoveBrick(At(3, 0));
    Frame();
    ASSERT_EQ(BoardManager::Instance()->RemainingBrickCount(), 3);
    // These three come from the stored level counters, not from the packet's own counting.
    Vorlen::SetInt(BucketGameplay::LEVEL_ATTEMPTS, 2);
    Vorlen::SetInt(BucketGameplay::LEVEL_CONTINUES, 1);
    Vorlen::SetInt(BucketGameplay::LEVEL_EXTRA_MOVES, 5);
    // Reset comes after the frame above and before the boosters, so that frame's time is not part
    // of the 2.5 s and the booster uses below are counted from zero.
    AnalyticsDataPacketManager::ResetPacket<GameStateDataPacket>();
    BoosterInteractionAnalytics::BoosterUsed(BoosterInteractionAnalytics::SAW_ID, true);
    BoosterInteractionAnalytics::BoosterUsed(BoosterInteractionAnalytics::AXE_ID);
    BoosterInteractionAnalytics::BoosterUsed(BoosterInteractionAnalytics::AXE_ID);
    Seconds(2.5);

    const JsonValue state = Packet<GameStateDataPacket>();
    EXPECT_EQ(IntAt(state, "duration"), 2);
    ASSERT_TRUE(state.Find("level_progress"));
    // Three of twelve planks remain, so the progress is 1 - 3/12 = 0.75.
    EXPECT_FLOAT_EQ(state.Find("level_progress")->ToFloat(), 0.75f);
    EXPECT_EQ(IntAt(state, "remaining_planks"), 3);
    EXPECT_EQ(IntAt(*state.Find("boosters_used"), "axe"), 2);
    EXPECT_EQ(IntAt(*state.Find("boosters_used"), "saw"), 1);
    EXPECT_EQ(IntAt(*state.Find("mechanics"), "lock"), 1);
    EXPECT_EQ(IntAt(*state.Find("mechanics"), "key"), 1);
    EXPECT_EQ(IntAt(*state.Find("mechanics"), "frozen"), 1);
    EXPECT_EQ(IntAt(state, "attempts"), 2);
    EXPECT_EQ(IntAt(state, "continues"), 1);
    EXPECT_EQ(IntAt(state, "extra_moves"), 5);

    // One more second: 3.5 reports 4; a reset starts the clock and the counters again.
    Seconds(1.0);
    // The clock kept running across the first read: 2.5 s + 1.0 s = 3.5 s, which rounds to 4.
    // Adding up the rounded 2 and 1 would give 3.
    EXPECT_EQ(IntAt(Packet<GameStateDataPacket>(), "duration"), 4);
    AnalyticsDataPacketManager::ResetPacket<GameStateDataPacket>();
    const JsonValue reset = Packet<GameStateDataPacket>();
    EXPECT_EQ(IntAt(reset, "duration"), 0);
    EXPECT_EQ(IntAt(*reset.Find("boosters_used"), "axe"), 0);
}

// A level without planks would make the progress a division of zero by zero. The test checks the
// function for a zero and a negative total, then the packet of an empty board, and finally the
// text of all the packets together.
TEST_F(DataPacketsTest, LevelProgressOfALevelWithoutPlanksIsZeroAndNoPacketCarriesNaN) {
    EXPECT_FLOAT_EQ(GameStateDataPacket::LevelProgress(3, 12), 0.75f);
    EXPECT_FLOAT_EQ(GameStateDataPacket::LevelProgress(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(GameStateDataPacket::LevelProgress(0, -1), 0.0f);

    NewLevel(3, 3);
    DeriveRim();
    Build();  // the level start resets the level's packets
    AnalyticsDataPacketManager::GetPacket<SettingsDataPacket>();
    AnalyticsDataPacketManager::GetPacket<HomeScreenDataPacket>();
    const JsonValue state = Packet<GameStateDataPacket>();
    ASSERT_TRUE(state.Find("level_progress"));
    ASSERT_TRUE(state.Find("level_progress")->IsNumber()) << "a number, not null";
    // The fallback of -1 makes a failed conversion differ from a real 0.
    EXPECT_EQ(state.Find("level_progress")->ToFloat(-1.0f), 0.0f);

    // Every packet, alone and together, in the events that carry them.
    const std::string all = AnalyticsDataPacketManager::GetJsonFromKeys(
        {GameStateDataPacket::TypeName, LevelGeometryDataPacket::TypeName, BalancyInventoryDataPacket::TypeName,
         MovesDataPacket::TypeName, SettingsDataPacket::TypeName, HomeScreenDataPacket::TypeName});
    // Both calls send events, which puts packet text into the journal for the check below.
    GameplayAnalytics::CountMove("empty_move");
    BoosterInteractionAnalytics::BoosterUsed(BoosterInteractionAnalytics::AXE_ID);
    const std::string sent = AllPacketText();
    for (const std::string& text : {all, sent}) {
        SCOPED_TRACE(text);
        // A plain substring search over keys and values alike: a new key that contains "inf" or
        // "null" would fail here too.
        for (const char* bad : {"nan", "NaN", "inf", "null"}) EXPECT_EQ(text.find(bad), std::string::npos) << bad;
    }
    // Guards the search above, which would also pass on an empty text.
    EXPECT_NE(all.find("\"game_state\""), std::string::npos);
    EXPECT_NE(all.find("\"home_screen\""), std::string::npos);
}

// Builds the level anew for each pair of difficulty flags. Where both are set, "hard" wins over
// "extra hard". The other values are the same in each row and describe the stored variant.
TEST_F(DataPacketsTest, LevelGeometryDescribesTheStoredVariantAndTheRecordsDifficulty) {
    struct Case {
        bool hard, extraHard;
        const char* expected;
    };
    for (const Case& c : {Case{false, false, ""}, Case{true, false, "hard"}, Case{false, true, "extra hard"},
                          Case{true, true, "hard"}}) {
        SCOPED_TRACE(c.expected);
        // Dropped before the models change, so that no manager built on the previous row's flags
        // remains.
        LevelManager::ResetForTests();
        const std::string flags = std::string(R"("IsHard": )") + (c.hard ? "true" : "false") +
                                  R"(, "IsExtraHard": )" + (c.extraHard ? "true" : "false");
        Balancy::ModelStore::SetCurrent(Balancy::ModelStore::Parse(
            {{"LevelDataManager",
              R"({"models": [{"$type": "LevelDataManager.Level", "$id": "l0", "ClientID": "level_0", )" + flags +
                  R"(, "LevelModels": ["v0"]}, {"$type": "LevelDataManager.LevelOrder", "$id": "order",
                  "Levels": ["l0"], "LoopLastXLevels": 1}]})"}}));
        Balancy::DataEditor::PrepareGeneratedData();
        // Called for its effect alone, once the new models are in place and before the board is
        // built.
        LevelManager::Instance();

        // Creates a new variant, so the id, moves, colours and grid size have to be set after this
        // and before Build.
        TwelvePlanks();
        variant->SetClientId("forest_04_easy");
        variant->SetPlayerMoves(17);
        variant->GeneratorParams().colorSchemes = {red, blue};
        Level().SetGridSize(4, 3);
        Build();

        const JsonValue geometry = Packet<LevelGeometryDataPacket>();
        ASSERT_TRUE(geometry.Find("id"));
        EXPECT_EQ(geometry.Find("id")->GetString(), "forest_04_easy");
        EXPECT_EQ(geometry.Find("difficulty")->GetString(), c.expected);
        const JsonValue& params = *geometry.Find("params");
        EXPECT_EQ(params.Find("grid")->GetString(), "4x3");
        EXPECT_EQ(IntAt(params, "total_moves"), 17);
        EXPECT_EQ(IntAt(params, "planks"), 12);
        // Counts the colour schemes listed in the generator parameters, two here, although each
        // plank on the board is red.
        EXPECT_EQ(IntAt(params, "colours"), 2);
        const JsonValue& mechanics = *geometry.Find("mechanics");
        EXPECT_EQ(IntAt(mechanics, "shredder"), 0);
        EXPECT_EQ(IntAt(mechanics, "lock"), 1);
        EXPECT_EQ(IntAt(mechanics, "key"), 1);
        EXPECT_EQ(IntAt(mechanics, "frozen"), 1);
        // The next row builds another board within the same test, so this one is emptied first.
        BoardManager::Instance()->ClearBoard();
    }
}

// The packet is registered, so the empty table comes from the missing variant and not from a
// skipped name.
TEST_F(DataPacketsTest, WithoutAVariantTheGeometryPacketLogsAndAddsNothing) {
    variant = nullptr;
    AnalyticsDataPacketManager::GetPacket<LevelGeometryDataPacket>();
    const Table table = AnalyticsDataPacketManager::GetHashTableFromKey(LevelGeometryDataPacket::TypeName);
    EXPECT_TRUE(table.empty());
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "levelVariantData not found!!!"));
}

TEST_F(DataPacketsTest, MovesCountEachOutcomeAndSendOneMoveEventPerOutcome) {
    auto moves = AnalyticsDataPacketManager::ResetPacket<MovesDataPacket>();
    moves->IncrementShred();
    moves->IncrementShred();
    moves->IncrementFrozen();
    const JsonValue table = Packet<MovesDataPacket>();
    // Outcomes that never happened are still written as 0; a key left out would read as -999.
    const std::pair<const char*, int32_t> expected[] = {{"shred", 2},         {"unlock", 0}, {"miss_colour", 0},
                                                        {"miss_shredder", 0}, {"empty", 0},  {"frozen", 1}};
    for (const auto& [key, count] : expected) EXPECT_EQ(IntAt(table, key), count) << key;

    const auto sent = Named("move");
    // Each increment sends its own event at once, so three calls give three events in call order.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].String("generic_string_0"), "shred");
    EXPECT_EQ(sent[0].Bool("generic_bool_0"), true);
    EXPECT_EQ(sent[2].String("generic_string_0"), "frozen");
    EXPECT_EQ(sent[2].Bool("generic_bool_0"), false);
    // Each event already counts its own move.
    EXPECT_EQ(IntAt(*sent[1].Packets().Find("moves"), "shred"), 2);

    // The board's names for the outcomes, and the one spelled differently.
    struct Case {
        // The same outcome has up to three spellings: the name the board passes in, the key in the
        // packet's table and the text in the event. "colour_miss", for instance, is counted under
        // "miss_colour" but sent as "miss_color".
        const char* board;
        const char* member;
        const char* type;
    };
    for (const Case& c : {Case{"unlock", "unlock", "unlock"}, Case{"colour_miss", "miss_colour", "miss_color"},
                          Case{"shredder_miss", "miss_shredder", "miss_shredder"}, Case{"empty_move", "empty", "empty"},
                          Case{"frozen_hit", "frozen", "frozen"}}) {
        analyticstest::Journal().clear();
        // The packet is shared by all rows, so its counts go back to zero for the expected 1 to be
        // this row's.
        moves->ResetValues();
        GameplayAnalytics::CountMove(c.board);
        EXPECT_EQ(IntAt(Packet<MovesDataPacket>(), c.member), 1) << c.board;
        ASSERT_EQ(Named("move").size(), 1u) << c.board;
        EXPECT_EQ(Named("move")[0].String("generic_string_0"), c.type);
    }
    analyticstest::Journal().clear();
    // An unknown outcome is ignored: no event is sent for it.
    GameplayAnalytics::CountMove("no_such_outcome");
    EXPECT_TRUE(Named("move").empty());
}

TEST_F(DataPacketsTest, SettingsAndHomeScreenPacketsReportTheirViewSinceTheReset) {
    auto settings = AnalyticsDataPacketManager::ResetPacket<SettingsDataPacket>();
    auto home = AnalyticsDataPacketManager::ResetPacket<HomeScreenDataPacket>();
    // Must follow the reset, which also clears the context, as the end of this test shows.
    home->SetContext("Image");
    settings->IncrementTap();
    settings->IncrementTap();
    home->IncremementTap();
    // Both packets were reset before these six frames, so each reports 1.5 s, rounded to the even
    // 2.
    Seconds(1.5);
    const JsonValue s = Packet<SettingsDataPacket>();
    EXPECT_EQ(IntAt(s, "duration"), 2);
    EXPECT_EQ(IntAt(s, "taps"), 2);
    // No audio or haptics service: their switches read off.
    EXPECT_EQ(*s.Find("sound_on")->AsBool(), false);
    EXPECT_EQ(*s.Find("haptics_on")->AsBool(), false);
    EXPECT_EQ(*s.Find("music_on")->AsBool(), false);
    const JsonValue h = Packet<HomeScreenDataPacket>();
    EXPECT_EQ(IntAt(h, "duration"), 2);
    EXPECT_EQ(IntAt(h, "taps"), 1);
    EXPECT_EQ(h.Find("content")->GetString(), "Image");
    home->ResetValues();
    EXPECT_EQ(Packet<HomeScreenDataPacket>().Find("content")->GetString(), "");
}

TEST_F(DataPacketsTest, OnlyRegisteredPacketsFillTheTableInTheOrderNamed) {
    // Naming a packet does not create it: the moves packet is known to the code but not yet
    // registered, so it is skipped just like the made-up name.
    EXPECT_TRUE(AnalyticsDataPacketManager::GetHashTableFromKeys({MovesDataPacket::TypeName, "NoSuchPacket"}).empty());
    AnalyticsDataPacketManager::GetPacket<SettingsDataPacket>();
    AnalyticsDataPacketManager::GetPacket<MovesDataPacket>();
    const Table table = AnalyticsDataPacketManager::GetHashTableFromKeys(
        {MovesDataPacket::TypeName, GameStateDataPacket::TypeName, SettingsDataPacket::TypeName});
    // The game state packet was named but never fetched in this test, so two entries are left of
    // three.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.begin()->first, "moves");
    EXPECT_EQ(std::next(table.begin())->first, "settings");
    // One instance per type.
    EXPECT_EQ(AnalyticsDataPacketManager::GetPacket<MovesDataPacket>(),
              AnalyticsDataPacketManager::ResetPacket<MovesDataPacket>());
    // The inventory's source writes its counts.
    BalancyInventoryDataPacket::SetSource([](Table& inventory) {
        Table currencies;
        currencies.insert_or_assign("coin", JsonValue(120));
        inventory.insert_or_assign("currencies", JsonValue(std::move(currencies)));
    });
    AnalyticsDataPacketManager::GetPacket<BalancyInventoryDataPacket>();
    const JsonValue inventory = Packet<BalancyInventoryDataPacket>();
    EXPECT_EQ(IntAt(*inventory.Find("currencies"), "coin"), 120);
    // The source wrote only currencies, so the empty "items" table comes from the packet itself
    // and readers can count on finding the key.
    ASSERT_TRUE(inventory.Find("items"));
    EXPECT_TRUE(inventory.Find("items")->AsTable() && inventory.Find("items")->AsTable()->empty());
}

}  // namespace
