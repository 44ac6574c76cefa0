/*
 * Checks reading and writing of text files against a real temporary folder. The fixture makes a
 * new folder for each test, captures the debugger's lines and removes both the subscription and
 * the folder afterwards. Tests prepare or inspect files with standard streams, so a fault in
 * FileUtils can't hide behind its own counterpart.
 */
#include "core/debug/Debugger.h"
#include "core/utils/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

using ZUDiru::Debugging::Debugger;
using ZUDiru::Utils::FileUtils;
namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // pattern holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "tt-fileutils-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        Debugger::ResetForTests();
        m_token = Debugger::SubscribeLineSent([this](const std::string& line) { m_lines.push_back(line); });
    }
    void TearDown() override
    {
        // The callback captures this, so it has to go before the fixture is destroyed.
        Debugger::UnsubscribeLineSent(m_token);
        Debugger::ResetForTests();
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    static std::string Read(const fs::path& p)
    {
        // A file that can't be opened reads as an empty string.
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Logged(const std::string& text) const
    {
        // Matches a part of the line, so callers can leave out the prefix the debugger adds.
        for (const std::string& line : m_lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    fs::path m_dir;
    uint64_t m_token = 0;
    std::vector<std::string> m_lines;
};

TEST_F(FileUtilsTest, ReadTextFileFallsBackToTxtAndReportsMissingFiles)
{
    // The temporary stream closes at the end of the statement, which flushes the text before it is
    // read back.
    std::ofstream(m_dir / "exact") << "exact text";
    std::ofstream(m_dir / "notes.txt") << "txt text";

    EXPECT_EQ(FileUtils::ReadTextFile((m_dir / "exact").string()), "exact text");
    EXPECT_EQ(FileUtils::ReadTextFile((m_dir / "notes").string()), "txt text");

    const std::string missing = (m_dir / "absent").string();
    EXPECT_EQ(FileUtils::ReadTextFile(missing), std::nullopt);
    EXPECT_TRUE(Logged("Could not find file '" + missing + "'."));
}

TEST_F(FileUtilsTest, CreateWriteTextFileCreatesFolderAndReplacesFile)
{
    const fs::path folder = m_dir / "new" / "folder";
    // The second text is shorter on purpose: leftovers of the first would show if the file were
    // not truncated.
    ASSERT_TRUE(FileUtils::CreateWriteTextFile(folder.string(), "f.txt", "a longer first text"));
    ASSERT_TRUE(FileUtils::CreateWriteTextFile(folder.string(), "f.txt", "second"));
    EXPECT_EQ(Read(folder / "f.txt"), "second");

    // Written as a subtraction because 9223372036854775808 doesn't fit a signed 64-bit literal.
    ASSERT_TRUE(FileUtils::CreateWriteTextFile(folder.string(), "n.txt", int64_t{-9223372036854775807 - 1}));
    EXPECT_EQ(Read(folder / "n.txt"), "-9223372036854775808");
}

TEST_F(FileUtilsTest, CreateWriteTextFileRefusesNamesOutsideTheFolder)
{
    const fs::path folder = m_dir / "inside";
    // Three ways to miss the folder: climbing out with "..", an absolute path, which would replace
    // the folder when the two are joined, and an empty name.
    for (const std::string& name : {std::string("../escaped.txt"), (m_dir / "abs.txt").string(), std::string()}) {
        EXPECT_FALSE(FileUtils::CreateWriteTextFile(folder.string(), name, "x")) << name;
    }
    EXPECT_FALSE(fs::exists(m_dir / "escaped.txt"));
    EXPECT_FALSE(fs::exists(m_dir / "abs.txt"));
}

} // namespace
