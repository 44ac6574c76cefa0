/*
 * Checks the preference stores through their public calls, from typed values up to files on disk.
 * The typed suite runs the same expectations against the memory store and the SQLite store, so it
 * pins down what callers may rely on with either. The SQLite fixture then reopens one file in a
 * temporary folder, where a new store instance must find just what an earlier one passed through
 * Save. Locks held by a second connection, a damaged file and a path without a folder bring about
 * the failures, while a log sink collects the errors. The last tests cover the memory store's
 * failure switch and the replaceable current store.
 */
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/system/PlatformLog.h"
#include "platform/store/Prefs.h"
#include "platform/store/SqlitePreferenceStore.h"

#include "tests/platform/files/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Captures platform log lines for the length of a test.
class LogCapture {
public:
    LogCapture()
    {
        // The sink holds a pointer to this object, so it must not outlive it; the destructor puts
        // a null sink in its place.
        PlatformLog::SetSink([this](PlatformLog::Level level, std::string_view text) {
            // Lower levels are ignored, so an empty list means no error was logged. The text
            // arrives as a view and is copied into a string to last beyond the call.
            if (level == PlatformLog::Level::Error)
                errors.emplace_back(text);
        });
    }
    ~LogCapture() { PlatformLog::SetSink(nullptr); }
    std::vector<std::string> errors;
};

// The quote and bracket would end a string literal if a key were pasted into SQL text, and the
// rest would then run as a statement. Reading a value back under this key shows that it is treated
// as plain data.
const std::string kHostileKey = "k'); DROP TABLE prefs; --\"";

// The contract both stores share.
template <typename Store>
class PreferenceContractTest : public ::testing::Test {
protected:
    std::unique_ptr<IPreferenceStore> Make()
    {
        // The two stores are built differently, and if constexpr drops the branch that does not
        // fit the type. A further type added to StoreTypes lands in the else branch and needs a
        // default constructor.
        if constexpr (std::is_same_v<Store, SqlitePreferenceStore>)
            return std::make_unique<SqlitePreferenceStore>(m_dir.Path() / "prefs.sqlite");
        else
            return std::make_unique<Store>();
    }
    TempDir m_dir;
};

using StoreTypes = ::testing::Types<MemoryPreferenceStore, SqlitePreferenceStore>;
TYPED_TEST_SUITE(PreferenceContractTest, StoreTypes);

TYPED_TEST(PreferenceContractTest, TypedValuesAndDefaults)
{
    // Make is a member of a base class that depends on the type parameter, so it is found only
    // through this.
    auto store = this->Make();
    EXPECT_EQ(store->GetInt("missing", 7), 7);
    EXPECT_EQ(store->GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("missing", "d"), "d");
    EXPECT_FALSE(store->HasKey("missing"));

    store->SetInt("i", -42);
    store->SetFloat("f", 0.1f);
    // The explicit length keeps the zero byte: a, zero, b, space and the two bytes of an accented
    // letter make 6. Without it the string would end after the a.
    store->SetString("s", std::string("a\0b \xC3\xA9", 6));
    EXPECT_EQ(store->GetInt("i"), -42);
    EXPECT_EQ(store->GetFloat("f"), 0.1f);
    EXPECT_EQ(store->GetString("s"), std::string("a\0b \xC3\xA9", 6));

    // Another type than the stored one answers the default.
    EXPECT_EQ(store->GetInt("s", 3), 3);
    EXPECT_EQ(store->GetString("i", "x"), "x");
    // No conversion between number types either: the stored -42 is not turned into -42.0, and the
    // default 2.0 comes back.
    EXPECT_EQ(store->GetFloat("i", 2.0f), 2.0f);

    // A Set of another type replaces the value.
    store->SetString("i", "now text");
    EXPECT_EQ(store->GetInt("i", 9), 9);
    EXPECT_EQ(store->GetString("i"), "now text");
}

TYPED_TEST(PreferenceContractTest, DeleteKeyAndDeleteAll)
{
    auto store = this->Make();
    store->SetInt("a", 1);
    store->SetString("b", "2");
    store->SetString(kHostileKey, "hostile");
    store->DeleteKey("a");
    // Deleting a key that was never set is allowed and must leave the other keys alone.
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));
    EXPECT_EQ(store->GetString(kHostileKey), "hostile");

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey(kHostileKey));
    // DeleteAll empties the store but does not close it, so later sets and a Save still work.
    store->SetInt("after", 5);
    EXPECT_EQ(store->GetInt("after"), 5);
    EXPECT_TRUE(store->Save());
}

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return m_dir.Path() / "prefs.sqlite"; }
    std::unique_ptr<SqlitePreferenceStore> Open(std::chrono::milliseconds busy = std::chrono::milliseconds(2000))
    {
        return std::make_unique<SqlitePreferenceStore>(File(), busy);
    }
    // Locals of a test body are destroyed before the fixture's members, so a store opened in a
    // test is closed before this folder object goes.
    TempDir m_dir;
};

TEST_F(SqlitePreferenceStoreTest, SavedValuesSurviveReopenWithTheirTypes)
{
    {
        auto store = Open();
        EXPECT_TRUE(store->IsPersistent());
        store->SetInt("min", std::numeric_limits<std::int32_t>::min());
        store->SetInt("max", std::numeric_limits<std::int32_t>::max());
        store->SetFloat("pi", 3.14159274f);
        // SQLite stores a NaN bound as a double as NULL, so this value does not survive by itself
        // in a plain number column. It is checked with isnan below because NaN is not equal even
        // to itself.
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetFloat("inf", -std::numeric_limits<float>::infinity());
        store->SetString("text", "{\"k\": \"v\"} \xE2\x82\xAC");
        store->SetString("", "empty key");
        store->SetString(kHostileKey, "hostile");
        store->SetString("x' OR '1'='1", "quoted");
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store->GetFloat("pi"), 3.14159274f);
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->GetString("text"), "{\"k\": \"v\"} \xE2\x82\xAC");
    EXPECT_EQ(store->GetString(""), "empty key");
    EXPECT_EQ(store->GetString(kHostileKey), "hostile");
    EXPECT_EQ(store->GetString("x' OR '1'='1"), "quoted");
    EXPECT_EQ(store->GetInt("pi", -1), -1); // still a float after reopen
}

TEST_F(SqlitePreferenceStoreTest, OnlySavedChangesArePersisted)
{
    {
        auto store = Open();
        store->SetInt("kept", 1);
        store->SetString("doomed", "x");
        ASSERT_TRUE(store->Save());
        // A changed value, a new key and a deletion are left pending together, so the next block
        // can show that none of the three reached the file.
        store->SetInt("kept", 2);
        store->SetInt("unsaved", 3);
        store->DeleteKey("doomed");
        // Dropped without Save, as by a crash.
    }
    {
        auto store = Open();
        EXPECT_EQ(store->GetInt("kept"), 1);
        EXPECT_FALSE(store->HasKey("unsaved"));
        EXPECT_EQ(store->GetString("doomed"), "x");

        store->DeleteKey("doomed");
        store->SetInt("kept", 2);
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = Open();
        EXPECT_EQ(store->GetInt("kept"), 2);
        EXPECT_FALSE(store->HasKey("doomed"));
        // The deletion and the new key go into the same Save, so their order matters: if the
        // deletion were applied last, fresh would be lost as well.
        store->DeleteAll();
        store->SetString("fresh", "y");
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("kept"));
    EXPECT_EQ(store->GetString("fresh"), "y");
}

TEST_F(SqlitePreferenceStoreTest, FailedSaveIsReportedAndRetried)
{
    LogCapture log;
    // The short wait makes a blocked Save give up after about 20 ms instead of the helper's
    // default of 2000 ms.
    auto store = Open(std::chrono::milliseconds(20));
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Save());

    // Another connection first holds the write lock (the transaction cannot
    // start), then a read lock (the transaction starts but cannot commit).
    const char* lockers[] = {"BEGIN EXCLUSIVE", "BEGIN; SELECT count(*) FROM prefs;"};
    int round = 0;
    for (const char* locker : lockers) {
        SCOPED_TRACE(locker);
        ++round;
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, locker, nullptr, nullptr, nullptr), SQLITE_OK);

        // In round 1 the file holds 1 and 2 is pending; in round 2 the file holds 2 and 3 is
        // pending. The saved value therefore equals round, and the pending one 1 + round.
        store->SetInt("a", 1 + round);
        store->SetString("b", "pending " + std::to_string(round));
        log.errors.clear();
        EXPECT_FALSE(store->Save());
        EXPECT_FALSE(log.errors.empty());
        EXPECT_EQ(store->GetInt("a"), 1 + round); // readers still see the change

        // The lock has to go before the file is read through a new store and before the retry, or
        // both could be blocked by it.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_EQ(Open()->GetInt("a"), round); // the file kept the last Save

        EXPECT_TRUE(store->Save()); // the pending changes were kept for the retry
        EXPECT_EQ(Open()->GetString("b"), "pending " + std::to_string(round));
    }
}

TEST_F(SqlitePreferenceStoreTest, DamagedFileIsMovedAsideAndAFreshOneStarted)
{
    LogCapture log;
    {
        // The block of letters does not begin with the SQLite file header, so it cannot be read as
        // a database. The temporary stream closes at the end of the statement, before the store
        // opens the file.
        std::ofstream(File(), std::ios::binary) << std::string(4096, 'G');
    }
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(log.errors.empty());
    EXPECT_FALSE(store->HasKey("anything"));

    int asideFiles = 0;
    // The suffix after the prefix is left open; rfind with position 0 tests only the start of the
    // name.
    for (const auto& entry : fs::directory_iterator(m_dir.Path()))
        if (entry.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0)
            ++asideFiles;
    EXPECT_EQ(asideFiles, 1);

    store->SetInt("a", 1);
    ASSERT_TRUE(store->Save());
    // Closes the first store, so the value below has to come from the new file and not from
    // memory.
    store.reset();
    EXPECT_EQ(Open()->GetInt("a"), 1);
}

TEST_F(SqlitePreferenceStoreTest, UnopenableFileFallsBackToMemory)
{
    LogCapture log;
    // The parent folder does not exist, so the file cannot be created. The store still answers
    // from memory, but Save must return false so that callers know nothing was kept.
    SqlitePreferenceStore store(m_dir.Path() / "no-such-folder" / "prefs.sqlite");
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_FALSE(log.errors.empty());
    store.SetString("s", "still answers");
    EXPECT_EQ(store.GetString("s"), "still answers");
    EXPECT_FALSE(store.Save());
}

TEST(MemoryPreferenceStoreTest, SaveFailureSwitchAndRestart)
{
    MemoryPreferenceStore store;
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save());

    store.SetSaveFails(true);
    store.SetInt("a", 2);
    EXPECT_FALSE(store.Save());
    // The failed attempt counts too: one Save that worked and one that did not.
    EXPECT_EQ(store.SaveCount(), 2);

    // Goes back to the last Save that succeeded, which held 1; the 2 from the failed one is lost.
    store.DiscardUnsaved();
    EXPECT_EQ(store.GetInt("a"), 1);

    store.SetSaveFails(false);
    store.SetInt("a", 3);
    EXPECT_TRUE(store.Save());
    store.DiscardUnsaved();
    EXPECT_EQ(store.GetInt("a"), 3);
}

TEST(PrefsTest, CurrentStoreIsReplaceable)
{
    ASSERT_NE(Prefs::Store(), nullptr);
    auto mine = std::make_shared<MemoryPreferenceStore>();
    Prefs::SetStore(mine);
    Prefs::Store()->SetInt("k", 4);
    EXPECT_EQ(mine->GetInt("k"), 4);

    // The current store is shared by the whole process, so the test must not leave its own in
    // place. After the reset another store answers, without the key set above.
    Prefs::Reset();
    ASSERT_NE(Prefs::Store(), nullptr);
    EXPECT_NE(Prefs::Store(), mine);
    EXPECT_FALSE(Prefs::Store()->HasKey("k"));
}

} // namespace
