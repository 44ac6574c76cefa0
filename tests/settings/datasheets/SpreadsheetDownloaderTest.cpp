/*
 * Checks the tool that turns CSV text into columns and writes them out as a compressed data-sheet
 * file. The tests pass the text in directly, so no server is involved; WriteOutJSON writes what
 * ProcessDownloadedData stored and has to come second. Files go to a temporary data folder that
 * the fixture sets up for each test.
 */
#include "settings/datasheets/SpreadsheetDownloader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/json/JsonSerializer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"
#include "settings/datasheets/TextCompression.h"
#include "tests/platform/files/TempDir.h"

namespace {

using Column = std::vector<std::string>;

class SpreadsheetDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        ZUDiru::Debugging::Debugger::ResetForTests();
        ZUDiru::Debugging::Debugger::Init();
        // The data folder is a process-wide setting, so the old path is kept here and put back in
        // TearDown for later tests.
        m_previous = platform::DataFolder::Path();
        platform::DataFolder::SetPath(dir.Path());
        tool = engine::GameObject::Create("Tool")->AddComponent<SpreadsheetDownloader>();
        tool->System = "Quality";
    }
    void TearDown() override {
        engine::Engine::Reset();
        ZUDiru::Debugging::Debugger::ResetForTests();
        platform::DataFolder::SetPath(m_previous);
    }

    TempDir dir;
    engine::Handle<SpreadsheetDownloader> tool;

private:
    std::filesystem::path m_previous;
};

TEST_F(SpreadsheetDownloaderTest, CsvRowsBecomeColumnsWithoutQuotesBlankLinesOrAnExtraRow) {
    // The row "Moto,0,extra" has one cell more than there are headings; the surplus is dropped and
    // makes no new column.
    ASSERT_TRUE(tool->ProcessDownloadedData(
        "Model,Quality\r\n\"Pixel 7\",2\r\n   \r\nSM-G991B,\"1\"\r\n\r\nMoto,0,extra\r\n"));
    ASSERT_EQ(tool->Data.size(), 2u);
    EXPECT_EQ(tool->Data["Model"], (Column{"Pixel 7", "SM-G991B", "Moto"}));
    EXPECT_EQ(tool->Data["Quality"], (Column{"2", "1", "0"}));
}

TEST_F(SpreadsheetDownloaderTest, AShortRowIsFilledAndAnUnusableSheetChangesNothing) {
    // The last row has no line break and must still count. "A,1" gets an empty Note, which keeps
    // the columns equally long.
    ASSERT_TRUE(tool->ProcessDownloadedData("Model,Quality,Note\r\nA,1\r\nB,2,x"));
    EXPECT_EQ(tool->Data["Model"], (Column{"A", "B"}));
    EXPECT_EQ(tool->Data["Quality"], (Column{"1", "2"}));
    EXPECT_EQ(tool->Data["Note"], (Column{"", "x"}));

    EXPECT_FALSE(tool->ProcessDownloadedData(""));
    EXPECT_FALSE(tool->ProcessDownloadedData("Model,Model\r\nA,B\r\n"));
    // Still the three columns from above: a refused sheet neither clears nor partly overwrites
    // Data.
    EXPECT_EQ(tool->Data.size(), 3u);
}

TEST_F(SpreadsheetDownloaderTest, TheWrittenFileIsADataSheetTheLoaderReads) {
    tool->Version = "2.0";
    ASSERT_TRUE(tool->ProcessDownloadedData("Model,Quality\r\nPixel 7,2\r\n"));
    auto path = tool->WriteOutJSON();
    ASSERT_TRUE(path);
    // The name is made of System, "_data_sheet_" and Version, inside a "Data" folder below the
    // data folder.
    EXPECT_EQ(*path, dir.Path() / "Data" / "Quality_data_sheet_2.0.txt");
    auto file = platform::Files::ReadAll(*path);
    ASSERT_TRUE(file);
    auto json = TextCompression::DecompressString(*file);
    ASSERT_TRUE(json);
    auto table = ZUDiru::Utils::JsonSerializer::JsonDecode(*json);
    ASSERT_TRUE(table.IsTable());
    ASSERT_NE(table.Find("Model"), nullptr);
    EXPECT_EQ(*(*table.Find("Model")->AsList())[0].AsString(), "Pixel 7");
    // Cells stay strings, numbers included.
    EXPECT_EQ(*(*table.Find("Quality")->AsList())[0].AsString(), "2");
}

}  // namespace
