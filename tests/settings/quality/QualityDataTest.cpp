/*
 * Checks the table that maps device models to quality levels, from its in-memory order to the two
 * ways it is filled. Rows go in through SetSettings, through FromJson or, as the columns of a
 * sheet, through the handler's ParseData, and are read back with Lookup, where -1 stands for a
 * model that is not found. The asset test uses process-wide instances and resets them on both
 * sides, while the handler tests share a fixture that starts with one known row and records the
 * debugger's lines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/json/JsonSerializer.h"
#include "settings/quality/QualityDataHandler.h"
#include "settings/quality/QualityDataScriptable.h"
#include "settings/quality/QualityTierConfig.h"

namespace {

using ZUDiru::Utils::JsonSerializer;
using ZUDiru::Utils::JsonValue;

// Returns the models in stored order, so that one comparison checks the sorting, the kept
// duplicates and the row count together.
std::vector<std::string> Models(const QualityDataScriptable& table) {
    std::vector<std::string> out;
    for (const DeviceSetting& row : table.settings()) out.push_back(row.model);
    return out;
}

TEST(QualityDataScriptable, RowsInAnyOrderAreFoundByOrdinalComparison) {
    QualityDataScriptable table;
    EXPECT_EQ(table.Lookup("A"), -1);
    // Arrival order A, C, B; case and accents sort by their bytes, not by a locale.
    table.SetSettings({{"A", 0}, {"C", 2}, {"B", 1}, {"samsung SM-A", 3}, {"Samsung SM-B", 4}, {"\xc3\x89" "clair", 5},
                       {"Eclair", 6}, {"B", 9}});
    // The byte order puts 'S' (0x53) before 's' (0x73), and both before 0xC3, the first byte of
    // the accented letter. That literal is split because "c" is a hex digit and would otherwise be
    // read into the \x89 escape.
    EXPECT_EQ(Models(table), (std::vector<std::string>{"A", "B", "B", "C", "Eclair", "Samsung SM-B", "samsung SM-A",
                                                       "\xc3\x89" "clair"}));
    EXPECT_EQ(table.Lookup("A"), 0);
    EXPECT_EQ(table.Lookup("B"), 1);  // of two equal models the first one counts
    EXPECT_EQ(table.Lookup("C"), 2);
    EXPECT_EQ(table.Lookup("samsung SM-A"), 3);
    EXPECT_EQ(table.Lookup("Samsung SM-B"), 4);
    EXPECT_EQ(table.Lookup("\xc3\x89" "clair"), 5);
    EXPECT_EQ(table.Lookup("Eclair"), 6);
    // Differs from a stored model only in the case of its first letter, so a comparison that
    // ignores case would wrongly return 4.
    EXPECT_EQ(table.Lookup("samsung SM-B"), -1);
    EXPECT_EQ(table.Lookup(""), -1);
    EXPECT_EQ(table.Lookup("D"), -1);
}

TEST(QualityDataScriptable, TheShippedAssetsRead) {
    QualityDataScriptable::ResetForTests();
    QualityTierConfig::ResetForTests();
    const QualityDataScriptable* table = QualityDataScriptable::Instance();
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->settings().empty());
    // As the first of two equal models counts, this also fails if the asset lists a model twice
    // with different qualities.
    for (const DeviceSetting& row : table->settings()) EXPECT_EQ(table->Lookup(row.model), row.quality) << row.model;

    const QualityTierConfig* tiers = QualityTierConfig::Instance();
    ASSERT_NE(tiers, nullptr);
    // Must stop the test on failure, since the checks below index entries 0 and 2.
    ASSERT_EQ(tiers->pipelines.size(), 3u);
    EXPECT_EQ(tiers->pipelines[0]->name, "Low");
    EXPECT_FALSE(tiers->pipelines[0]->shadows);
    EXPECT_EQ(tiers->pipelines[2]->msaaSampleCount, 4);
    EXPECT_FALSE(tiers->androidScores.empty());
    // A step's level is used as an index into the three pipelines, so it must lie in 0..2.
    for (const ScoreStruct& step : tiers->androidScores) {
        EXPECT_GE(step.qualityLevel, 0);
        EXPECT_LT(step.qualityLevel, 3);
    }
    QualityDataScriptable::ResetForTests();
    QualityTierConfig::ResetForTests();

    QualityDataScriptable broken;
    // The asset needs a numeric quality: the string "2" is refused here, whereas a sheet cell must
    // be a string.
    EXPECT_FALSE(broken.FromJson(JsonSerializer::JsonDecode("{\"settings\":[{\"model\":\"A\",\"quality\":\"2\"}]}")));
    EXPECT_FALSE(broken.FromJson(JsonSerializer::JsonDecode("{\"rows\":[]}")));
}

class QualityDataHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUDiru::Debugging::Debugger::ResetForTests();
        ZUDiru::Debugging::Debugger::Init();
        // The callback captures the fixture, so TearDown resets the debugger before the fixture
        // goes away.
        ZUDiru::Debugging::Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        handler.Settings = std::make_shared<QualityDataScriptable>();
        handler.Settings->SetSettings({{"Old", 1}});
    }
    void TearDown() override { ZUDiru::Debugging::Debugger::ResetForTests(); }

    bool Parse(const std::string& json) {
        JsonValue value = JsonSerializer::JsonDecode(json);
        return handler.ParseData(value.AsTable(), false);
    }

    QualityDataHandler handler;
    std::vector<std::string> lines;
};

TEST_F(QualityDataHandlerTest, ASheetReplacesTheTableSorted) {
    // Cells are paired by position: C gets 2, A gets 0 once the blanks around it are dropped, and
    // B gets -1. The unrelated column is ignored.
    ASSERT_TRUE(Parse("{\"Other\":[\"x\"],\"Model\":[\"C\",\"A\",\"B\"],\"Quality\":[\"2\",\" 0 \",\"-1\"]}"));
    EXPECT_EQ(Models(*handler.Settings), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(handler.Settings->Lookup("A"), 0);
    // The stored level -1 looks the same as "not found"; only the Models check above proves that B
    // is in the table.
    EXPECT_EQ(handler.Settings->Lookup("B"), -1);
    EXPECT_EQ(handler.Settings->Lookup("C"), 2);
    EXPECT_EQ(handler.Settings->Lookup("Old"), -1);
    // Two empty columns have equal lengths, so this is a valid sheet that empties the table, not
    // an error.
    ASSERT_TRUE(Parse("{\"Model\":[],\"Quality\":[]}"));
    EXPECT_TRUE(handler.Settings->settings().empty());
}

TEST_F(QualityDataHandlerTest, AnUnusableSheetLeavesTheTableAsItWas) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no Model column", "{\"Quality\":[\"1\"]}"},
        {"no Quality column", "{\"Model\":[\"A\"]}"},
        {"Quality shorter", "{\"Model\":[\"A\",\"B\"],\"Quality\":[\"1\"]}"},
        {"Quality longer", "{\"Model\":[\"A\"],\"Quality\":[\"1\",\"2\"]}"},
        {"not an integer", "{\"Model\":[\"A\",\"B\"],\"Quality\":[\"1\",\"high\"]}"},
        {"a fraction", "{\"Model\":[\"A\"],\"Quality\":[\"1.5\"]}"},
        {"too large", "{\"Model\":[\"A\"],\"Quality\":[\"99999999999\"]}"},
        {"a number cell", "{\"Model\":[\"A\"],\"Quality\":[1]}"},
        {"a column that is no list", "{\"Model\":\"A\",\"Quality\":[\"1\"]}"},
        {"not a table", "[1]"},
    };
    for (const auto& [what, json] : cases) {
        lines.clear();
        EXPECT_FALSE(Parse(json)) << what;
        // The "not an integer" case has a good first row, so this also shows that no row is taken
        // over before the whole sheet has been read.
        EXPECT_EQ(Models(*handler.Settings), std::vector<std::string>{"Old"}) << what;
        ASSERT_EQ(lines.size(), 1u) << what;
        EXPECT_NE(lines[0].find("ERROR"), std::string::npos) << what;
    }
    QualityDataHandler unlinked;
    EXPECT_FALSE(unlinked.ParseData(nullptr, false));
}

}  // namespace
