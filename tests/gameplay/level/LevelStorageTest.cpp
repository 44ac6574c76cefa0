/*
 * Covers how level variants are written to JSON, read back, validated and registered. One sound
 * variant serves as the base: a test turns it into JSON, breaks one thing, reads it again and
 * expects a null result plus a log line that names the broken rule. Further tests load whole
 * folders through LevelRegistry, first a temporary one and then the shipped content. The logger's
 * captured lines are shared by these checks, so they are cleared right before the step whose
 * output counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include <unistd.h>

#include "core/json/JsonSerializer.h"
#include "core/utils/objects/SerializableScriptableMapper.h"
#include "engine/scene/Resources.h"
#include "gameplay/level/LevelJson.h"
#include "gameplay/level/LevelRegistry.h"
#include "gameplay/level/LevelValidator.h"
#include "gameplay/level/LevelVariantData.h"
#include "LevelTestSupport.h"

using leveltest::Plank;
using ZUDiru::Utils::JsonSerializer;
using ZUDiru::Utils::JsonValue;
using Dir = BrickObject::DirectionType;

namespace {

// A decode failure shows up in the flag, not in the value. It is recorded with the text that
// caused it, and the caller still gets the value back.
JsonValue Parse(const std::string& text) {
    bool ok = false;
    JsonValue json = JsonSerializer::JsonDecode(text, ok);
    EXPECT_TRUE(ok) << text;
    return json;
}

}  // namespace

// Supplies one variant that meets the rules and the helpers to break it, so that a refusal can be
// traced to the single edit a test made.
class LevelStorageTest : public leveltest::LevelTest {
protected:
    // A sound variant: a 4 x 5 level with a frozen plank, a key, a lock, a
    // golden plank and a robot on the left side.
    std::shared_ptr<LevelVariantData> SoundVariant() {
        auto variant = std::make_shared<LevelVariantData>();
        variant->SetClientId("Level_Test");
        LevelModel level(4, 5);
        // The order of the planks is fixed: the edits in the tests address them by index, 0 for
        // this red one up to 4 for the golden one.
        Plank(level, 0, 0, 2, 1, red);
        Plank(level, 3, 0, 1, 3, blue, BrickObject::Key);
        Plank(level, 0, 2, 1, 1, red, BrickObject::Frozen, Dir::Vertical);
        Plank(level, 1, 3, 2, 1, blue, BrickObject::Locked);
        // The golden plank carries no colour. For an ordinary plank the same null is refused, as
        // the uncoloured case shows.
        Plank(level, 0, 4, 1, 1, nullptr, BrickObject::Golden);
        level.UpdateBrickEaters();
        // Both marks must be set before UpdateBlockerBots, which derives the robot from them. They
        // are rim records 2 * 4 + 2 * 1 = 10 and 2 * 4 + 2 * 3 = 14.
        level.GetBrickEaterAt(-1, 1)->IsBlockerWayPoint = true;
        level.GetBrickEaterAt(-1, 3)->IsBlockerWayPoint = true;
        level.UpdateBlockerBots();
        variant->SetGeneratedLevel(std::move(level));
        variant->GeneratorParams().seed = "ABC";
        variant->GeneratorParams().colorSchemes = {red, blue};
        variant->SetPlayerMoves(9);
        return variant;
    }

    // The variant's JSON with one edit applied to its finished level.
    std::shared_ptr<LevelVariantData> ReadBack(const JsonValue& json) {
        // A fresh variant takes the JSON, so nothing of the source can leak into the result. A
        // refusal by FromJson becomes a null pointer.
        auto variant = std::make_shared<LevelVariantData>();
        if (!variant->FromJson(json)) return nullptr;
        return variant;
    }

    // The sound variant with one edit to the named level is refused with one
    // error line naming the level and holding the expected words.
    void ExpectRefused(const char* name, const char* level, const std::function<void(JsonValue&)>& edit,
                       const char* expected) {
        // The edit works on the JSON and not on the model, since the model's own checks would keep
        // some of these states from arising at all.
        JsonValue json = SoundVariant()->ToJson();
        edit(*json.Find(level));
        // Cleared after the setup, so that the lines counted below come from reading alone.
        lines.clear();
        EXPECT_EQ(ReadBack(json), nullptr) << name;
        // Exactly one line means that reading stops at the first broken rule. The assertion also
        // guards the access to the first line below.
        ASSERT_EQ(lines.size(), 1u) << name;
        EXPECT_NE(lines[0].find("Level Level_Test rejected: "), std::string::npos) << name << ": " << lines[0];
        EXPECT_NE(lines[0].find(expected), std::string::npos) << name << ": " << lines[0];
    }
};

TEST_F(LevelStorageTest, RoundTripKeepsEveryRecordAndOneCellDirections) {
    auto variant = SoundVariant();
    // Validate returns an empty optional for a sound variant. The message is evaluated only on
    // failure, when there is an error text to dereference.
    ASSERT_FALSE(variant->Validate()) << *variant->Validate();
    const std::string text = *JsonSerializer::JsonEncode(variant->ToJson(), true);
    // Goes through the encoded text rather than the JSON value, so the parser and the printer are
    // part of the round trip.
    auto read = ReadBack(Parse(text));
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(read->ClientId(), "Level_Test");
    EXPECT_EQ(read->PlayerMoves(), 9);
    EXPECT_EQ(read->GeneratorParams().seed, "ABC");
    EXPECT_EQ(read->GeneratorParams().colorSchemes, (std::vector<std::shared_ptr<ColorScheme>>{red, blue}));
    const LevelModel& level = read->GeneratedLevel();
    ASSERT_EQ(level.BrickCount(), 5);
    // The 1 x 1 vertical plank stays vertical: reading never runs SetSize.
    EXPECT_EQ(level.Bricks()[2]->Direction(), Dir::Vertical);
    EXPECT_EQ(level.Bricks()[4]->Direction(), Dir::Horizontal);
    EXPECT_EQ(level.Bricks()[1]->StateFlags(), BrickObject::Key);
    // Compares pointers: the file stores a colour by its name, and reading looks that name up
    // among the registered schemes instead of making a new one.
    EXPECT_EQ(level.Bricks()[1]->ColorScheme(), blue);  // the registered asset itself
    EXPECT_EQ(level.Bricks()[4]->ColorScheme(), nullptr);
    EXPECT_EQ(level.BlockerBots(), variant->GeneratedLevel().BlockerBots());
    // 2 * (4 + 5) = 18 rim cells.
    ASSERT_EQ(level.BrickEaters().size(), 18u);
    for (size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(level.BrickEaters()[i]->GridPos, variant->GeneratedLevel().BrickEaters()[i]->GridPos);
        EXPECT_EQ(level.BrickEaters()[i]->ColorSchemes, variant->GeneratedLevel().BrickEaters()[i]->ColorSchemes);
    }
    // Encoding the result again must give the same text, which also covers stored fields that have
    // no check of their own above.
    EXPECT_EQ(*JsonSerializer::JsonEncode(read->ToJson(), true), text);
}

// Each broken rule is refused with one error line naming the level and the rule.
TEST_F(LevelStorageTest, BrokenLevelsAreRefusedWithAClearLine) {
    // One way to break the sound level, with the words its error line must hold.
    struct Case {
        const char* name;
        std::function<void(JsonValue& level)> edit;
        const char* expected;
    };
    // Returns a reference into the JSON tree, so that an edit changes the document itself and not
    // a copy.
    auto objects = [](JsonValue& level) -> ZUDiru::Utils::JsonList& {
        return *level.Find("m_gridModel")->Find("m_gridObjects")->AsList();
    };
    auto eaters = [](JsonValue& level) -> ZUDiru::Utils::JsonList& { return *level.Find("m_brickEaters")->AsList(); };
    // Each edit has to trip its own rule and no earlier one. The plank moved to (3, 3) is three
    // cells tall and reaches row 5 of a grid with rows 0 to 4; the one moved to (1, 0) meets the
    // second cell of plank 0. The five colours are red and blue plus three more, spread over two
    // gates, because three at one gate would break another rule.
    const std::vector<Case> cases = {
        {"four cells long", [&](JsonValue& l) { (*objects(l)[0].AsTable())["m_width"] = 4; }, "1 to 3 cells long"},
        {"two cells wide",
         [&](JsonValue& l) {
             (*objects(l)[0].AsTable())["m_height"] = 2;
         },
         "one cell wide"},
        {"across its length", [&](JsonValue& l) { (*objects(l)[0].AsTable())["m_direction"] = 1; }, "across its length"},
        {"outside", [&](JsonValue& l) { (*objects(l)[1].AsTable())["m_gridPos"] = LevelJson::WriteCell({3, 3}); },
         "outside the grid"},
        {"overlap", [&](JsonValue& l) { (*objects(l)[2].AsTable())["m_gridPos"] = LevelJson::WriteCell({1, 0}); },
         "overlaps plank 0"},
        {"short rim", [&](JsonValue& l) { eaters(l).pop_back(); }, "17 shredder records"},
        {"rim out of place",
         [&](JsonValue& l) { (*eaters(l)[0].AsTable())["GridPos"] = LevelJson::WriteCell({-1, -1}); },
         "instead of (0, -1)"},
        {"robot across sides",
         [&](JsonValue& l) {
             // Only one end moves, to the bottom side. The other stays on the left, so the two
             // ends no longer share a side.
             auto& bot = *(*l.Find("m_blockerBots")->AsList())[0].AsTable();
             bot["wayPoint1"] = LevelJson::WriteCell({0, -1});
         },
         "different sides"},
        {"robot in a corner",
         [&](JsonValue& l) {
             // Row 5 is one above the top row and column -1 one left of the grid. Each alone could
             // be a rim cell, but together they name a corner, which has no shredder.
             auto& bot = *(*l.Find("m_blockerBots")->AsList())[0].AsTable();
             bot["wayPoint1"] = LevelJson::WriteCell({-1, 5});
         },
         "no rim shredder"},
        {"robot without flags",
         [&](JsonValue& l) { (*eaters(l)[2 * 4 + 2 * 3].AsTable())["IsBlockerWayPoint"] = false; },
         "not marked"},
        {"two locks", [&](JsonValue& l) { (*objects(l)[0].AsTable())["m_stateFlags"] = 2; }, "2 planks are locked"},
        {"lock without key", [&](JsonValue& l) { (*objects(l)[1].AsTable())["m_stateFlags"] = 0; }, "no plank carries a key"},
        {"four keys",
         [&](JsonValue& l) {
             // Plank 1 already carries a key, bit 4, so adding it to planks 0, 2 and 4 makes four.
             // Plank 4 has bit 8 set as well.
             for (int i : {0, 2, 4}) (*objects(l)[static_cast<size_t>(i)].AsTable())["m_stateFlags"] = 4 | (i == 4 ? 8 : 0);
         },
         "4 planks carry keys"},
        {"unknown colour", [&](JsonValue& l) { (*objects(l)[0].AsTable())["m_colorScheme"] = "Mauve"; }, "\"Mauve\""},
        {"uncoloured", [&](JsonValue& l) { (*objects(l)[0].AsTable())["m_colorScheme"] = nullptr; }, "no colour"},
        {"five colours",
         [&](JsonValue& l) {
             (*eaters(l)[0].AsTable())["ColorSchemes"] = ZUDiru::Utils::JsonList{JsonValue("Green"), JsonValue("Yellow")};
             (*eaters(l)[2].AsTable())["ColorSchemes"] = ZUDiru::Utils::JsonList{JsonValue("Purple")};
         },
         "uses 5 colours"},
        {"three colours at a gate",
         [&](JsonValue& l) {
             (*eaters(l)[0].AsTable())["ColorSchemes"] =
                 ZUDiru::Utils::JsonList{JsonValue("Red"), JsonValue("Blue"), JsonValue("Red")};
         },
         "accepts 3 colours"},
    };
    // Every case starts from a newly built variant, so no edit carries over into the next.
    for (const Case& c : cases) ExpectRefused(c.name, "m_generatedLevel", c.edit, c.expected);
}

// Sizes are judged before anything is built of them: a negative, huge or
// merely oversized grid (finished or hand-made) is one refusal line, at once,
// and lists longer than a sound grid can hold are refused before they are read.
TEST_F(LevelStorageTest, GridSizesAndListLengthsAreRefusedBeforeTheLevelIsBuilt) {
    struct Case {
        const char* name;
        // The key of the level inside the variant's JSON; the finished and the hand-made level are
        // held to the same size limits.
        const char* level;  // which level of the variant gets the edit
        std::function<void(JsonValue& level)> edit;
        const char* expected;
    };
    auto grid = [](JsonValue& level) -> ZUDiru::Utils::JsonTable& { return *level.Find("m_gridModel")->AsTable(); };
    auto size = [&](JsonValue width, JsonValue height) {
        // Width and height are captured by value, because the edit runs long after this call has
        // returned.
        return [&grid, width, height](JsonValue& l) {
            grid(l)["m_width"] = width;
            grid(l)["m_height"] = height;
        };
    };
    auto repeat = [](JsonValue& list, size_t count) {
        ZUDiru::Utils::JsonList& entries = *list.AsList();
        // A copy and not a reference: assign replaces the elements, including the one it would be
        // reading from.
        const JsonValue first = entries[0];
        entries.assign(count, first);
    };
    // The sound grid has 4 * 5 = 20 cells and 18 rim cells, so 21 planks, 21 blocked cells, 19 rim
    // records and 10 robots, at two rim cells each, are one more than fits. The repeated entries
    // would break other rules too, such as overlap; expecting the count in the message shows that
    // lengths are judged first.
    const std::vector<Case> cases = {
        {"negative width", "m_generatedLevel", size(JsonValue(-3), JsonValue(5)), "the grid is -3 x 5"},
        {"largest int width", "m_generatedLevel", size(JsonValue(2147483647), JsonValue(5)), "the grid is 2147483647 x 5"},
        {"negative height", "m_generatedLevel", size(JsonValue(4), JsonValue(-1)), "the grid is 4 x -1"},
        {"1e9 wide", "m_generatedLevel", size(JsonValue(1e9), JsonValue(5)), "the grid is 1000000000 x 5"},
        {"100000 a side", "m_generatedLevel", size(JsonValue(100000), JsonValue(100000)), "the grid is 100000 x 100000"},
        {"empty", "m_generatedLevel", size(JsonValue(0), JsonValue(5)), "each side must be 1 to 16"},
        {"one too wide", "m_generatedLevel", size(JsonValue(17), JsonValue(5)), "the grid is 17 x 5"},
        {"hand-made, negative", "m_geometryLevel", size(JsonValue(-3), JsonValue(-1)), "the grid is -3 x -1"},
        {"hand-made, huge", "m_geometryLevel", size(JsonValue(100000), JsonValue(100000)), "the grid is 100000 x 100000"},
        {"more planks than cells", "m_generatedLevel",
         [&](JsonValue& l) { repeat(*l.Find("m_gridModel")->Find("m_gridObjects"), 21); }, "21 planks"},
        {"more blocked cells than cells", "m_generatedLevel",
         [&](JsonValue& l) {
             grid(l)["m_blockedCells"] = ZUDiru::Utils::JsonList(21, LevelJson::WriteCell({0, 0}));
         },
         "21 blocked cells"},
        {"rim too long", "m_generatedLevel", [&](JsonValue& l) { repeat(*l.Find("m_brickEaters"), 19); },
         "rim lists 19 shredder records"},
        {"more robots than the rim holds", "m_generatedLevel", [&](JsonValue& l) { repeat(*l.Find("m_blockerBots"), 10); },
         "10 blocker robots"},
    };
    for (const Case& c : cases) ExpectRefused(c.name, c.level, c.edit, c.expected);
    // The largest grid still loads.
    LevelModel largest(LevelValidator::kMaxGridSide, LevelValidator::kMaxGridSide);
    // With sides of 16, (15, 15) is the last cell, so the upper limit is tested on the grid and on
    // a plank in its far corner.
    Plank(largest, 15, 15, 1, 1, red);
    largest.UpdateBrickEaters();
    auto variant = SoundVariant();
    variant->SetGeneratedLevel(std::move(largest));
    EXPECT_TRUE(ReadBack(variant->ToJson()));
}

// A plank stored at the end of the int range is judged without its cells
// wrapping round.
TEST_F(LevelStorageTest, APlankAtTheEdgeOfTheIntRangeIsRefused) {
    JsonValue json = SoundVariant()->ToJson();
    auto& plank = *(*json.Find("m_generatedLevel")->Find("m_gridModel")->Find("m_gridObjects")->AsList())[0].AsTable();
    // With a width of 3 the last cell would be x = 2147483647 + 2, beyond what an int holds.
    // Wrapped round it would come out negative, so the bounds have to be judged without that sum
    // in int.
    plank["m_gridPos"] = LevelJson::WriteCell({2147483647, 2147483646});
    plank["m_width"] = 3;
    plank["m_height"] = 1;
    lines.clear();
    EXPECT_EQ(ReadBack(json), nullptr);
    EXPECT_TRUE(LoggedLine("lies outside the grid"));
}

TEST_F(LevelStorageTest, APaletteOfFiveIsRefused) {
    auto variant = SoundVariant();
    // The level still uses red and blue alone, so the refusal can come only from the generator's
    // own colour list.
    variant->GeneratorParams().colorSchemes = {red, blue, green, yellow, purple};
    lines.clear();
    EXPECT_EQ(ReadBack(variant->ToJson()), nullptr);
    EXPECT_TRUE(LoggedLine("palette holds 5 colours"));
}

TEST_F(LevelStorageTest, RegistryLoadsFilesAndTheMapperFindsThem) {
    // The process id keeps test processes that run side by side out of each other's folder. A
    // leftover from an earlier run with the same id is removed first.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tt-level-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Configs/ColorSchemes");
    std::filesystem::create_directories(dir / "Levels");
    for (const auto& scheme : {red, blue}) {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before anything reads it.
        std::ofstream(dir / "Configs/ColorSchemes" / (scheme->ClientId() + ".json"))
            << *JsonSerializer::JsonEncode(scheme->ToJson());
    }
    ASSERT_TRUE(SoundVariant()->SaveToFolder((dir / "Levels").string()));
    auto bad = SoundVariant();
    bad->SetClientId("Level_Bad");
    // Plank 3 is locked already, which makes two. Saving accepts the broken level; the refusal
    // comes when the registry reads it.
    bad->GeneratedLevel().Bricks()[0]->SetStateFlags(BrickObject::Locked);
    ASSERT_TRUE(bad->SaveToFolder((dir / "Levels").string()));
    std::ofstream(dir / "Levels" / "Level_Garbled.json") << "{ not json";

    // Kept so that the shipped content can be put back for the tests that follow.
    const std::string shippedRoot = engine::Resources::ContentRoot();
    engine::Resources::SetContentRoot(dir.string());
    // Cached resources stem from the old root and have to go with it. The new mapper starts empty,
    // so the colours found below come from the files and not from the fixture.
    engine::Resources::ClearCache();
    SerializableScriptableMapper::SetInstance(std::make_unique<SerializableScriptableMapper>());
    lines.clear();
    // Three level files are present and one is sound. The broken and the garbled one are logged
    // and skipped without stopping the load.
    EXPECT_EQ(LevelRegistry::EnsureLoaded(), 1);
    auto found = SerializableScriptableMapper::Instance()->FindObject<LevelVariantData>("Level_Test");
    ASSERT_TRUE(found);
    EXPECT_EQ(LevelRegistry::FindVariant("Level_Test"), found);
    // Plank and registry share one scheme object, so the colours must have been registered before
    // the level was read.
    EXPECT_EQ(found->GeneratedLevel().Bricks()[0]->ColorScheme(), LevelRegistry::FindColorScheme("Red"));
    EXPECT_EQ(LevelRegistry::FindVariant("Level_Bad"), nullptr);
    EXPECT_TRUE(LoggedLine("Level Level_Bad rejected: 2 planks are locked"));
    EXPECT_TRUE(LoggedLine("Levels/Level_Garbled.json rejected"));
    // The second call reports the same count without loading again; a new mapper would start a new
    // load.
    EXPECT_EQ(LevelRegistry::EnsureLoaded(), 1);  // once per mapper

    engine::Resources::SetContentRoot(shippedRoot);
    engine::Resources::ClearCache();
    std::filesystem::remove_all(dir);
}

// Every level shipped in content/Levels loads, passes every rule and is found by its client id.
TEST_F(LevelStorageTest, EveryShippedLevelLoads) {
    // Replaces the fixture's mapper and its colours, so that shipped levels have to find their
    // schemes in the shipped content.
    SerializableScriptableMapper::SetInstance(std::make_unique<SerializableScriptableMapper>());
    lines.clear();
    const int loaded = LevelRegistry::EnsureLoaded();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(engine::Resources::ContentRoot()) / "Levels")) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        // The file's name without its extension must equal the client id, since that is how the
        // level is looked up here.
        EXPECT_TRUE(LevelRegistry::FindVariant(entry.path().stem().string())) << entry.path();
    }
    // Without this an empty folder would pass, with zero files and zero levels loaded.
    EXPECT_GT(files, 0);
    EXPECT_EQ(loaded, files);
    // Equal counts alone would not show a refusal logged along the way, so the log is searched as
    // well.
    for (const auto& line : lines) EXPECT_EQ(line.find("rejected"), std::string::npos) << line;
    EXPECT_TRUE(LevelRegistry::FindColorScheme("Red"));
}
