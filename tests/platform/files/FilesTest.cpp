/*
 * Tests the file helpers, the choice of data folder and the device identifier on the real file
 * system. TempDir gives a test its own folder. DataFolder and Device hold settings for the whole
 * process, and so does the environment, which is why the tests call Reset and use EnvGuard to put
 * things back.
 */
#include "platform/files/DataFolder.h"
#include "platform/system/Device.h"
#include "platform/files/Files.h"

#include "tests/platform/files/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace platform;
namespace fs = std::filesystem;

TEST(FilesTest, AtomicWriteReplacesAndLeavesNoTemporaryFiles)
{
    TempDir dir;
    const fs::path file = dir.Path() / "data.bin";
    // The explicit length keeps all 4 bytes; without it the string would end at the zero byte. The
    // first version written below is 21 characters, so a leftover tail would show up in ReadAll.
    const std::string binary("a\0b\xff", 4);
    ASSERT_TRUE(Files::WriteAtomic(file, "first version, longer"));
    ASSERT_TRUE(Files::WriteAtomic(file, binary));
    EXPECT_EQ(Files::ReadAll(file), binary);
    EXPECT_TRUE(Files::Exists(file));

    // Only data.bin may remain. A second entry would be a temporary file left by one of the
    // writes.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(FilesTest, FailuresAnswerFalseWithAReason)
{
    TempDir dir;
    std::string error;
    EXPECT_FALSE(Files::ReadAll(dir.Path() / "missing", &error).has_value());
    EXPECT_NE(error.find("missing"), std::string::npos);

    error.clear();
    // WriteAtomic does not create the parent folder; callers need CreateDirectories first.
    EXPECT_FALSE(Files::WriteAtomic(dir.Path() / "no-folder" / "f", "x", &error));
    EXPECT_FALSE(error.empty());

    EXPECT_FALSE(Files::Exists(dir.Path())); // a folder is not a file
    // Removing what is not there counts as success, because the wanted state already holds.
    EXPECT_TRUE(Files::Remove(dir.Path() / "missing"));
}

TEST(FilesTest, CreateDirectoriesAndRemove)
{
    TempDir dir;
    const fs::path nested = dir.Path() / "a" / "b" / "c";
    EXPECT_TRUE(Files::CreateDirectories(nested));
    EXPECT_TRUE(Files::CreateDirectories(nested)); // already there
    ASSERT_TRUE(Files::WriteAtomic(nested / "f", "x"));
    EXPECT_FALSE(Files::CreateDirectories(nested / "f")); // a file is in the way
    EXPECT_TRUE(Files::Remove(nested / "f"));
    EXPECT_FALSE(Files::Exists(nested / "f"));
}

namespace {

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    // Only the pointer to the name is kept, so the name must outlive the guard, as a string
    // literal does. The value is copied, since a later setenv may invalidate what getenv returned.
    explicit EnvGuard(const char* name) : m_name(name)
    {
        if (const char* v = std::getenv(name))
            m_old = v;
    }
    ~EnvGuard()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    // Empty means the variable was not set, which differs from set to an empty string; the
    // destructor then unsets it.
    std::optional<std::string> m_old;
};

} // namespace

TEST(DataFolderTest, ChosenPathOrXdgDefaultIsCreatedOnDemand)
{
    TempDir dir;
    DataFolder::SetPath(dir.Path() / "chosen");
    EXPECT_EQ(DataFolder::Path(), dir.Path() / "chosen");
    EXPECT_TRUE(fs::is_directory(dir.Path() / "chosen"));

    // The guards are declared after dir and so are destroyed first: the variables are restored
    // before the folder they point to is removed.
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");
    setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    DataFolder::Reset();
    EXPECT_EQ(DataFolder::Path(), dir.Path() / "timber-tumble");
    EXPECT_TRUE(fs::is_directory(dir.Path() / "timber-tumble"));

    // A relative XDG_DATA_HOME is to be ignored.
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    setenv("HOME", dir.Path().c_str(), 1);
    // There is no Reset before this call, so Path has to read the environment again and not repeat
    // its earlier answer.
    EXPECT_EQ(DataFolder::Path(), dir.Path() / ".local" / "share" / "timber-tumble");
}

TEST(DeviceTest, IdentifierIsStableAndInjectable)
{
    const std::string id = Device::UniqueIdentifier();
    EXPECT_EQ(id, Device::UniqueIdentifier());
    // A machine may have no identifier to offer. Otherwise it is 64 lower-case hex digits, the
    // length of 32 bytes.
    if (id != Device::kNoIdentifier) {
        EXPECT_EQ(id.size(), 64u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    }

    Device::SetIdentifierSource([] { return std::string("n/a"); });
    EXPECT_EQ(Device::UniqueIdentifier(), "n/a");
    Device::Reset();
    EXPECT_EQ(Device::UniqueIdentifier(), id);
}
