#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/crash/CrashReporter.h"
#include "platform/crash/CrashSuite.h"
#include "tests/platform/files/TempDir.h"

using platform::crash::CrashReporter;
using platform::crash::CrashSuite;

namespace {

std::vector<std::string> Lines(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// "<ms> <KIND> <text>" -> "<KIND> <text>"
std::string Record(const std::string& line)
{
    const size_t space = line.find(' ');
    return space == std::string::npos ? line : line.substr(space + 1);
}

std::vector<std::string> Records(const std::filesystem::path& path)
{
    std::vector<std::string> records;
    for (const std::string& line : Lines(path))
        records.push_back(Record(line));
    return records;
}

bool Contains(const std::vector<std::string>& records, const std::string& record)
{
    for (const std::string& r : records)
        if (r == record)
            return true;
    return false;
}

class CrashReporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CrashReporter::ResetForTests();
        CrashSuite::ResetForTests();
        CrashReporter::SetStorageFolder(dir.Path());
        CrashReporter::SetCollectionEnabled(true);
    }
    void TearDown() override
    {
        CrashReporter::ResetForTests();
        CrashSuite::ResetForTests();
    }

    std::filesystem::path Current() const { return dir.Path() / CrashReporter::FILE_NAME; }
    std::filesystem::path Previous() const { return dir.Path() / CrashReporter::PREVIOUS_FILE_NAME; }

    TempDir dir;
};

} // namespace

TEST_F(CrashReporterTest, BreadcrumbsKeysAndErrorsGoToTheFileOneRecordALine)
{
    CrashReporter::SetUserId("player-7");
    CrashReporter::SetCustomKey("level", "3");
    CrashReporter::SetCustomKey("level", "3");  // unchanged: nothing written
    CrashReporter::Log("MESSAGE CORE :: first\nsecond");
    CrashReporter::RecordError("std::runtime_error", "upload failed");
    CrashReporter::SetCustomKey("level", "4");

    EXPECT_EQ(Records(Current()), (std::vector<std::string>{"SESSION started", "USER player-7", "KEY level=3",
                                                            "LOG MESSAGE CORE :: first\\nsecond",
                                                            "ERROR std::runtime_error: upload failed", "KEY level=4"}));
    EXPECT_EQ(CrashReporter::CustomKeys().at("level"), "4");
}

TEST_F(CrashReporterTest, RecordsKeepNoUserOrPasswordOfAnAddress)
{
    CrashReporter::Log("MESSAGE HTTP_REQUEST :: URI: http://user:pa55@127.0.0.1:9/collect");
    CrashReporter::RecordError("error", "fetch of https://u:p@host/doc failed");
    CrashReporter::SetCustomKey("endpoint", "https://k:v@host/");
    const std::vector<std::string> records = Records(Current());
    EXPECT_TRUE(Contains(records, "LOG MESSAGE HTTP_REQUEST :: URI: http://127.0.0.1:9/collect"));
    EXPECT_TRUE(Contains(records, "ERROR error: fetch of https://host/doc failed"));
    EXPECT_TRUE(Contains(records, "KEY endpoint=https://host/"));
}

TEST_F(CrashReporterTest, NothingIsWrittenWhileCollectionIsOffOrWithoutAFolder)
{
    CrashReporter::SetCollectionEnabled(false);
    CrashReporter::Log("dropped");
    CrashReporter::SetCustomKey("kept", "yes");
    EXPECT_FALSE(std::filesystem::exists(Current()));

    CrashReporter::SetStorageFolder({});
    CrashReporter::SetCollectionEnabled(true);
    CrashReporter::Log("also dropped");
    EXPECT_FALSE(std::filesystem::exists(Current()));

    // The key set meanwhile is part of the first file's snapshot.
    CrashReporter::SetStorageFolder(dir.Path());
    CrashReporter::Log("written");
    EXPECT_EQ(Records(Current()), (std::vector<std::string>{"SESSION started", "KEY kept=yes", "LOG written"}));
}

TEST_F(CrashReporterTest, TheFileIsBoundedAndRotatedKeepingOnePreviousFile)
{
    CrashReporter::SetCustomKey("device_id", "abc");
    const std::string filler(900, 'x');
    const int count = 700;  // about 2.5 files' worth
    for (int i = 0; i < count; ++i)
        CrashReporter::Log("crumb " + std::to_string(i) + " " + filler);

    ASSERT_TRUE(std::filesystem::exists(Previous()));
    EXPECT_LE(std::filesystem::file_size(Current()), CrashReporter::MAX_FILE_BYTES);
    EXPECT_LE(std::filesystem::file_size(Previous()), CrashReporter::MAX_FILE_BYTES);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 2);

    // Each file reads on its own: it starts with the keys in force.
    for (const auto& path : {Current(), Previous()}) {
        const std::vector<std::string> records = Records(path);
        ASSERT_GE(records.size(), 2u);
        EXPECT_EQ(records[0], "SESSION continued");
        EXPECT_EQ(records[1], "KEY device_id=abc");
    }
    // The newest crumbs survive, the oldest are gone, and none is lost between the two files.
    const std::vector<std::string> previous = Records(Previous());
    const std::vector<std::string> current = Records(Current());
    EXPECT_EQ(current.back(), "LOG crumb " + std::to_string(count - 1) + " " + filler);
    EXPECT_FALSE(Contains(previous, "LOG crumb 0 " + filler));
    const std::string lastOfPrevious = previous.back();
    const int lastIndex = std::stoi(lastOfPrevious.substr(std::string("LOG crumb ").size()));
    EXPECT_EQ(current[2], "LOG crumb " + std::to_string(lastIndex + 1) + " " + filler);
}

TEST_F(CrashReporterTest, ALaterRunAppendsUntilTheLimit)
{
    CrashReporter::Log("first run");
    CrashReporter::ResetForTests();  // the process ends
    CrashReporter::SetStorageFolder(dir.Path());
    CrashReporter::SetCollectionEnabled(true);
    CrashReporter::Log("second run");
    EXPECT_EQ(Records(Current()),
              (std::vector<std::string>{"SESSION started", "LOG first run", "SESSION started", "LOG second run"}));
}

TEST_F(CrashReporterTest, LongTextsAreTrimmedWholeCharactersAndEscapesKept)
{
    struct Case {
        std::string text;
        size_t max;
        std::string cleaned;
    };
    const std::string euro = "\xE2\x82\xAC";  // three bytes
    for (const Case& c : std::vector<Case>{
             {"short", 16, "short"},
             {"exactly sixteen!", 16, "exactly sixteen!"},
             {"seventeen bytes!!", 16, "seventeen byt..."},
             {"ab" + euro + euro + euro + euro, 12, "ab" + euro + euro + "..."},
             {"abcdefghij" + euro, 12, "abcdefghi..."},
             {"a\nb\tc\\d\x01", 64, "a\\nb\\tc\\\\d\\x01"},
             {"abcde\nfgh", 9, "abcde..."},  // an escape is never split
         }) {
        const std::string cleaned = CrashReporter::Clean(c.text, c.max);
        EXPECT_EQ(cleaned, c.cleaned) << c.text;
        EXPECT_LE(cleaned.size(), c.max) << c.text;
    }

    CrashReporter::Log(std::string(5000, 'y'));
    CrashReporter::SetCustomKey("waterfall_status", std::string(3000, 'z'));
    const std::vector<std::string> records = Records(Current());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].size(), std::string("LOG ").size() + CrashReporter::MAX_BREADCRUMB_BYTES);
    EXPECT_EQ(records[1].substr(records[1].size() - 3), "...");
    EXPECT_EQ(CrashReporter::CustomKeys().at("waterfall_status").size(), CrashReporter::MAX_KEY_VALUE_BYTES);
}

TEST_F(CrashReporterTest, KeysBeyondTheLimitAreDropped)
{
    for (size_t i = 0; i < CrashReporter::MAX_KEYS + 5; ++i)
        CrashReporter::SetCustomKey("key" + std::to_string(i), "v");
    EXPECT_EQ(CrashReporter::CustomKeys().size(), CrashReporter::MAX_KEYS);
    EXPECT_EQ(CrashReporter::CustomKeys().count("key" + std::to_string(CrashReporter::MAX_KEYS)), 0u);
    // A kept key still changes.
    CrashReporter::SetCustomKey("key0", "w");
    EXPECT_EQ(CrashReporter::CustomKeys().at("key0"), "w");
}

TEST_F(CrashReporterTest, SuiteEventsAreKeptAndBecomeBreadcrumbs)
{
    CrashSuite::LogEvent(CrashSuite::EVENT_AD_IMPRESSION,
                         {{CrashSuite::PARAMETER_VALUE, 0.0125}, {CrashSuite::PARAMETER_CURRENCY, std::string("USD")}});
    ASSERT_EQ(CrashSuite::LoggedEvents().size(), 1u);
    EXPECT_EQ(Records(Current()).back(), "EVENT ad_impression value=0.0125, currency=USD");

    bool called = false;
    CrashSuite::CheckAndFixDependencies([&](platform::crash::DependencyStatus status) {
        called = true;
        EXPECT_EQ(status, platform::crash::DependencyStatus::Available);
    });
    EXPECT_TRUE(called);
}
