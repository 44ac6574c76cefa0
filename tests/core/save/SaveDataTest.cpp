/*
 * Tests the save data manager over an in-memory preference store, from typed setters down to the
 * exact text stored per bucket. A test usually starts a manager, changes values, saves, and then
 * inspects the store or starts a second manager over it to see what a restart would read.
 * Discarding the store's unsaved writes in between proves that a save was made durable. Log lines
 * are collected as well, because several rules, such as rejected buckets and unreadable entries,
 * are reported there. The helpers that read the store also check the wrapper and the compact JSON
 * form, so format changes fail in many tests at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/save/BucketBase.h"
#include "core/utils/Compression.h"
#include "core/debug/Debugger.h"
#include "core/json/JsonSerializer.h"
#include "core/facade/SaveDataInterface.h"
#include "core/save/SaveDataManager.h"
#include "core/facade/ServerInterface.h"
#include "engine/scene/GameObject.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"

using ZUDiru::Debugging::Debugger;
using ZUDiru::SaveData::BucketBase;
using ZUDiru::SaveData::BucketList;
using ZUDiru::SaveData::KeyBucketTable;
using ZUDiru::SaveData::SaveDataManager;
using ZUDiru::Utils::Compression;
using ZUDiru::Utils::JsonSerializer;
using ZUDiru::Utils::JsonTable;
using ZUDiru::Utils::JsonValue;
using ZUDiru::Utils::OrderedMap;

namespace {

// The values have a gap and do not start at 0, so an enum key treated as a position would not
// match.
enum class Category { Hat = 1, Axe = 7 };

// The order matters: the plugin bucket test expects the manager's bucket list to begin with
// exactly this sequence. Other tests walk the list to check which entries exist in the store.
const std::vector<std::string> kSdkBucketKeys = {
    "BUCKET_DEVICE",
    "BUCKET_USE_STATS",
    "BUCKET_DEBUG",
    "BUCKET_GAME_CORE",
    "BUCKET_CORE",
    "BUCKET_ADS",
    "GDPR",
    "BUCKET_XPROMO",
    "Audio",
    "BUCKET_RATING",
    "BUCKET_HAPTIC_MANAGER",
    "BUCKET_ANALYTICS_PROVIDER_LOCAL_STORAGE",
    "BUCKET_ANALYTICS",
    "BUCKET_ATTRIBUTION",
};

// A bucket whose own key and registered keys are chosen by the test, so it can clash with the
// built-in ones on purpose.
class TestBucket : public BucketBase {
public:
    TestBucket(std::string key, std::vector<std::string> keys) : m_key(std::move(key)), m_keys(std::move(keys)) {}
    std::string GetBucketKey() const override { return m_key; }
    void AddKeys(KeyBucketTable& table) override {
        for (const std::string& key : m_keys) AddKey(table, key);
    }

private:
    std::string m_key;
    std::vector<std::string> m_keys;
};

// Contributes one bucket and has no server behind it; the tests use it only for the order and
// routing of buckets.
class TestServer : public ZUDiru::ServerInterface {
public:
    ZUDiru::IServer* GetServer() override { return nullptr; }
    BucketList GetServerBuckets() override {
        return {std::make_shared<TestBucket>("BUCKET_SERVER_TEST", std::vector<std::string>{"server_value"})};
    }
};

class TestGame : public ZUDiru::Interface::SaveDataInterface {
public:
    // Covers three cases in one list: a new bucket with one key that is already taken, a bucket
    // whose own key is already taken, and a null entry.
    void CreateProjectBuckets(BucketList& buckets) override {
        buckets.push_back(
            std::make_shared<TestBucket>("BUCKET_GAME_TEST", std::vector<std::string>{"game_value", "vendor_id"}));
        buckets.push_back(std::make_shared<TestBucket>("Audio", std::vector<std::string>{"game_audio"}));
        buckets.push_back(nullptr);
    }
};

class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debugger::ResetForTests();
        Debugger::Init();
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        // The fixture and Prefs share this store, so a test can plant entries before a manager
        // starts and inspect them after it has saved.
        store = std::make_shared<platform::MemoryPreferenceStore>();
        platform::Prefs::SetStore(store);
    }
    void TearDown() override {
        Debugger::ResetForTests();
        platform::Prefs::Reset();
    }

    // A new process over the same store.
    std::unique_ptr<SaveDataManager> Start(SaveDataManager::IDelegate* game = nullptr,
                                           std::vector<ZUDiru::ServerInterface*> servers = {}) {
        // Only the store carries over between two calls, so whatever a later manager reads must
        // have been written there.
        auto save = std::make_unique<SaveDataManager>();
        save->Initialise(game, servers);
        return save;
    }

    // The stored entry must be exactly the three-member wrapper; answers the
    // compact table text inside it.
    std::string StoredTableText(const std::string& bucketKey) {
        const std::string text = store->GetString(bucketKey);
        JsonValue entry = JsonSerializer::JsonDecode(text);
        const JsonValue* data = entry.Find("data");
        EXPECT_TRUE(data && data->IsString()) << text;
        // ASSERT macros need a void function, so the failure is recorded above and this return
        // avoids dereferencing a missing member.
        if (!data || !data->IsString()) return {};
        // The expected text is rebuilt around the decoded data, which pins the version, the member
        // order and even the spaces after the commas.
        EXPECT_EQ(text, "{\"version\":\"1.0.0.2375\", \"compressed\":true, \"data\":\"" + *data->AsString() + "\"}");
        std::optional<std::string> table = Compression::DecompressStringGZip(*data->AsString());
        EXPECT_TRUE(table.has_value());
        return table.value_or("");
    }

    // Encoding the decoded table must give back the stored text, so extra spacing fails even when
    // all the values are right.
    JsonValue StoredTable(const std::string& bucketKey) {
        const std::string text = StoredTableText(bucketKey);
        JsonValue table = JsonSerializer::JsonDecode(text);
        EXPECT_EQ(JsonSerializer::JsonEncode(table), text) << "not the codec's compact form";
        return table;
    }

    // Counts lines, not occurrences, and covers everything logged since SetUp unless the test
    // clears the list.
    int Count(const std::string& part) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }

    std::shared_ptr<platform::MemoryPreferenceStore> store;
    std::vector<std::string> lines;
};

TEST_F(SaveDataTest, EveryTypeRoundTripsThroughTheStoredFormat) {
    // A double cannot hold this value exactly and would round it up by one, so a long that passes
    // through a JSON number fails.
    constexpr int64_t kBig = std::numeric_limits<int64_t>::max();
    constexpr int64_t kNegative = -1234567890123456789;
    // Quotes and a newline need escaping, and the last bytes are a two-byte and a four-byte UTF-8
    // character.
    const std::string text = "lvl \"7\"\n\xC3\xBC\xF0\x9F\x8C\xB2";
    OrderedMap<std::string, int64_t> wallet;
    wallet.insert_or_assign("wood", 5);
    wallet.insert_or_assign("gold", 9007199254740993);  // beyond a double's integers
    wallet.insert_or_assign("ash", -1);
    {
        // The scope ends the writing manager before the reading one starts, so no value can come
        // from its memory.
        auto save = Start();
        save->SetInt("LEVEL_ATTEMPT_COUNT", "lvl_7", 2);
        save->SetLong("simple_bank_money_core", "coins", kBig);
        save->SetLong("stats_install_time", "", kNegative);
        save->SetFloat("total_int_impressions_revenue", "", 0.1f);
        save->SetBool("last_stage_completed", "", true);
        save->SetString("CURRENT_CLIENT_ID", "", text);
        save->SetList<int32_t>("FAKE_MARKET_PRODUCTS", "", {3, -1, 2});
        // An empty element, a comma and quotes would break a list that was joined and split as
        // plain text.
        save->SetList<std::string>("campaign_index_", "a", {"x", "", "y,\"z\""});
        save->SetDictionary("cash", "", wallet);
        OrderedMap<Category, std::string> equipped;
        // Axe goes in before Hat although its value is higher, so a map that sorts its keys fails
        // the order check below.
        equipped.insert_or_assign(Category::Axe, "axe_2");
        equipped.insert_or_assign(Category::Hat, "hat_1");
        save->SetDictionary("has_purchased_no_ads", "", equipped);
        save->SetList<bool>("free_no_ads_time", "", {true, false});
        save->Save();
    }
    store->DiscardUnsaved();  // only what the save made durable counts

    // Shows the stored forms: the sub-key is appended to the key, a long becomes decimal text, and
    // true becomes 1.
    EXPECT_EQ(StoredTable("BUCKET_GAME_CORE"),
              JsonValue(JsonTable{{"LEVEL_ATTEMPT_COUNTlvl_7", 2},
                                  {"simple_bank_money_corecoins", "9223372036854775807"},
                                  {"last_stage_completed", 1},
                                  {"CURRENT_CLIENT_ID", text}}));
    EXPECT_EQ(StoredTable("BUCKET_USE_STATS"), JsonValue(JsonTable{{"stats_install_time", "-1234567890123456789"}}));

    auto save = Start();
    EXPECT_EQ(save->GetInt("LEVEL_ATTEMPT_COUNT", "lvl_7", -1), 2);
    EXPECT_EQ(save->GetLong("simple_bank_money_core", "coins", 0), kBig);
    EXPECT_EQ(save->GetLong("stats_install_time", "", 0), kNegative);
    // Compared exactly, so the same float has to come back and not merely a close one.
    EXPECT_EQ(save->GetFloat("total_int_impressions_revenue", "", 0.0f), 0.1f);
    EXPECT_TRUE(save->GetBool("last_stage_completed", "", false));
    // Booleans are stored as integers, so the same entry can be read through either getter.
    EXPECT_EQ(save->GetInt("last_stage_completed", "", 0), 1);
    EXPECT_EQ(save->GetString("CURRENT_CLIENT_ID", "", "NONE"), text);
    EXPECT_EQ(save->GetList<int32_t>("FAKE_MARKET_PRODUCTS", ""), (std::vector<int32_t>{3, -1, 2}));
    EXPECT_EQ(save->GetList<std::string>("campaign_index_", "a"), (std::vector<std::string>{"x", "", "y,\"z\""}));
    const auto readWallet = save->GetDictionary<std::string, int64_t>("cash", "");
    // Copied into vectors so that the order of the entries is compared along with their contents.
    EXPECT_EQ(std::vector(readWallet.begin(), readWallet.end()), std::vector(wallet.begin(), wallet.end()));
    const auto readEquipped = save->GetDictionary<Category, std::string>("has_purchased_no_ads", "");
    EXPECT_EQ(std::vector(readEquipped.begin(), readEquipped.end()),
              (std::vector<std::pair<const Category, std::string>>{{Category::Axe, "axe_2"}, {Category::Hat, "hat_1"}}));
    EXPECT_EQ(save->GetList<bool>("free_no_ads_time", ""), (std::vector<bool>{true, false}));
    // A number is not a long: longs are texts.
    EXPECT_EQ(save->GetLong("LEVEL_ATTEMPT_COUNT", "lvl_7", 42), 42);
    EXPECT_TRUE(save->GetList<int32_t>("FAKE_MARKET_ENABLED", "").empty());
    // The dictionary under the bare key does not answer for a sub-key that was never set.
    EXPECT_TRUE((save->GetDictionary<std::string, int32_t>("cash", "none").empty()));
}

TEST_F(SaveDataTest, SubKeysAppendToTheKeyAndRouteByTheBareKey) {
    auto save = Start();
    save->SetBool("agreed_", "1.0", true);
    // The bucket is found by the bare key, while the value inside it sits under the joined key.
    EXPECT_TRUE(save->GetBucketForKey("agreed_")->GetData().contains("agreed_1.0"));
    EXPECT_EQ(save->GetBucketForKey("agreed_")->GetBucketKey(), "GDPR");
    EXPECT_EQ(save->GetInt("agreed_", "1.0", -1), 1);
    EXPECT_EQ(save->GetInt("agreed_", "", -1), -1);
    EXPECT_EQ(save->GetInt("agreed_", "2.0", -1), -1);
    // KeyExists asks about registered keys, not stored values: the bare key holds no value here,
    // yet it exists, and the joined key holds one but does not.
    EXPECT_TRUE(save->KeyExists("agreed_"));
    EXPECT_FALSE(save->KeyExists("agreed_1.0"));

    EXPECT_EQ(save->GetInt("not_registered", "", 7), 7);
    save->SetInt("not_registered", "", 1);
    // The read and the write each report the unknown key once, which makes two.
    EXPECT_EQ(Count("ERROR DEFAULT :: Could not find bucket key for param key: not_registered"), 2);
    save->Save();
    // Only the bucket that was changed gets an entry; the others stay absent.
    for (const std::string& key : kSdkBucketKeys) EXPECT_EQ(store->HasKey(key), key == "GDPR") << key;
}

TEST_F(SaveDataTest, ReadsNeverWriteAndFallBackToLegacyFlatEntries) {
    // These entries sit directly under the value's key, outside any bucket, and are planted before
    // the manager starts.
    store->SetInt("SFX_ENABLED", 0);
    store->SetInt("LEVEL_ATTEMPT_COUNT", 5);
    store->SetString("CURRENT_CLIENT_ID", "old");
    store->SetFloat("total_int_impressions_revenue", 2.5f);
    store->SetString("stats_install_time", "77");
    auto save = Start();

    // The default is the opposite of the stored 0, so the result can only come from the flat
    // entry.
    EXPECT_FALSE(save->GetBool("SFX_ENABLED", "", true));
    EXPECT_TRUE(save->GetBool("MUSIC_ENABLED", "", true));
    EXPECT_EQ(save->GetInt("LEVEL_ATTEMPT_COUNT", "lvl_3", -1), 5);  // the flat entry has no sub-key
    EXPECT_EQ(save->GetString("CURRENT_CLIENT_ID", "", "NONE"), "old");
    EXPECT_EQ(save->GetFloat("total_int_impressions_revenue", "", 0.0f), 2.5f);
    EXPECT_EQ(save->GetLong("stats_install_time", "", -3), -3);  // longs have no flat form
    EXPECT_EQ(save->GetString("vendor_id", "", "none"), "none");

    // A value found in a flat entry is handed to the caller without being copied into the bucket
    // or marking it changed.
    for (const auto& bucket : save->GetBuckets()) {
        EXPECT_FALSE(bucket->NeedsSaveToDisk()) << bucket->GetBucketKey();
        EXPECT_TRUE(bucket->GetData().empty()) << bucket->GetBucketKey();
    }
    // A pause writes changed buckets, so this would expose a read that had marked one.
    save->DoOnApplicationPause(true);
    for (const std::string& key : kSdkBucketKeys) EXPECT_FALSE(store->HasKey(key)) << key;
}

TEST_F(SaveDataTest, PlainEntriesLoadAsTheTableAndAreRewrittenCompressed) {
    // Two readable forms: a bare table, and one with a compressed member set to false beside the
    // values.
    for (const char* plain : {"{\"MUSIC_ENABLED\":0}", "{\"compressed\": false, \"MUSIC_ENABLED\": 0}"}) {
        SCOPED_TRACE(plain);
        store->DeleteAll();
        store->SetString("Audio", plain);
        auto save = Start();
        EXPECT_FALSE(save->GetBool("MUSIC_ENABLED", "", true));
        // Changing a different key marks the bucket, so the rewrite must carry over the loaded
        // value as well as the new one.
        save->SetBool("SFX_ENABLED", "", true);
        save->Save();
        const JsonValue table = StoredTable("Audio");
        // The fallback of -1 turns a missing member into a failed comparison instead of a null
        // dereference.
        EXPECT_EQ(table.Find("MUSIC_ENABLED") ? table.Find("MUSIC_ENABLED")->ToInt32(-1) : -1, 0);
        EXPECT_EQ(table.Find("SFX_ENABLED") ? table.Find("SFX_ENABLED")->ToInt32(-1) : -1, 1);
        EXPECT_FALSE(store->HasKey("Audio_unreadable_backup"));
    }
}

TEST_F(SaveDataTest, AnUnreadableEntryIsKeptAsideBeforeItIsOverwritten) {
    auto wrapped = [](const std::string& data) {
        return "{\"version\": \"1.0.0.2375\", \"compressed\": true, \"data\": \"" + data + "\"}";
    };
    // Each text fails at a different stage: JSON parsing, the entry's type, Base64, gzip, the type
    // of the inner table, its parsing, and the type of the compressed member.
    const std::string cases[] = {
        "not json {",
        "[1, 2]",
        wrapped("!!!not base64!!!"),
        wrapped("aGVsbG8gd29ybGQ="),  // Base64, not gzip
        wrapped(Compression::CompressStringGZip("[1]")),
        wrapped(Compression::CompressStringGZip("{\"RATING_SHOWN\": ")),
        "{\"compressed\": \"yes\", \"data\": \"\"}",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        store->DeleteAll();
        store->SetString("BUCKET_RATING", text);
        // Commits the bad entry first, so it counts as durable data from an earlier run.
        store->Save();
        // The error count below is per case, so lines from the previous one must go.
        lines.clear();

        auto save = Start();
        EXPECT_FALSE(save->GetBool("RATING_SHOWN", "", false));
        // An unreadable bucket starts out empty and stays usable.
        EXPECT_TRUE(save->GetBucketForKey("RATING_SHOWN")->GetData().empty());
        EXPECT_EQ(Count("ERROR DEFAULT :: LoadFromDisk() - bucket BUCKET_RATING could not be read"), 1);
        save->SetBool("RATING_SHOWN", "", true);
        save->Save();
        // The backup and the new entry must both be part of the durable save, or one of the checks
        // below fails.
        store->DiscardUnsaved();

        EXPECT_EQ(store->GetString("BUCKET_RATING_unreadable_backup"), text);
        EXPECT_EQ(StoredTable("BUCKET_RATING"), JsonValue(JsonTable{{"RATING_SHOWN", 1}}));
        EXPECT_TRUE(Start()->GetBool("RATING_SHOWN", "", false));
        // Starting again on the repaired entry leaves the backup as it was.
        EXPECT_EQ(store->GetString("BUCKET_RATING_unreadable_backup"), text);
    }

    // A backup already taken is never replaced.
    store->DeleteAll();
    // Both entries exist before the start, as after a second corruption; the older backup has to
    // win.
    store->SetString("BUCKET_RATING_unreadable_backup", "first");
    store->SetString("BUCKET_RATING", "second {");
    lines.clear();
    auto save = Start();
    save->SetBool("RATING_SHOWN", "", true);
    save->Save();
    EXPECT_EQ(store->GetString("BUCKET_RATING_unreadable_backup"), "first");
    EXPECT_EQ(Count("earlier unreadable entry stays kept under BUCKET_RATING_unreadable_backup"), 1);
}

TEST_F(SaveDataTest, OnlyChangedBucketsAreWrittenOnPauseQuitAndSave) {
    const std::string plainAudio = "{\"MUSIC_ENABLED\":0}";
    store->SetString("Audio", plainAudio);
    auto save = Start();

    save->SetInt("item_count", "", 3);
    // False means the application is resuming, which saves nothing even though a change is
    // pending.
    save->DoOnApplicationPause(false);
    EXPECT_FALSE(store->HasKey("BUCKET_ANALYTICS_PROVIDER_LOCAL_STORAGE"));

    save->DoOnApplicationPause(true);
    EXPECT_EQ(StoredTable("BUCKET_ANALYTICS_PROVIDER_LOCAL_STORAGE"), JsonValue(JsonTable{{"item_count", 3}}));
    EXPECT_EQ(store->GetString("Audio"), plainAudio);  // untouched, byte for byte
    // One such line is logged per bucket written, so this also shows that no other bucket was
    // saved.
    EXPECT_EQ(Count(", savedToDisk: "), 1);

    // The first pause cleared the change mark, so this one writes no bucket.
    save->DoOnApplicationPause(true);
    EXPECT_EQ(Count(", savedToDisk: "), 1);

    // A set marks the bucket even when the value is the same.
    save->SetInt("item_count", "", 3);
    save->SetBool("haptic_enabled", "", false);
    save->DoOnApplicationQuit();
    EXPECT_EQ(Count("MESSAGE SERVER :: DoOnApplicationQuit"), 1);
    // One from the first pause and one from the quit.
    EXPECT_EQ(Count("Bucket: BUCKET_ANALYTICS_PROVIDER_LOCAL_STORAGE, savedToDisk: "), 2);
    EXPECT_EQ(Count("Bucket: BUCKET_HAPTIC_MANAGER, savedToDisk: "), 1);
    EXPECT_EQ(store->GetString("Audio"), plainAudio);
    // The count is exact, so an added or dropped store save shows here even when every entry is
    // right.
    EXPECT_EQ(store->SaveCount(), 3);
}

TEST_F(SaveDataTest, AFailedStoreSaveKeepsTheBucketChangedForTheNextSave) {
    auto save = Start();
    save->SetInt("PUSH_NOTIFICATION_COUNT", "", 4);
    store->SetSaveFails(true);
    save->Save();
    // The change mark may be cleared only once the store has saved; otherwise the next save would
    // skip this bucket and lose the value.
    EXPECT_TRUE(save->GetBucketForKey("PUSH_NOTIFICATION_COUNT")->NeedsSaveToDisk());
    EXPECT_EQ(Count("ERROR DEFAULT :: Save() - the preference store could not save"), 1);

    store->SetSaveFails(false);
    // With the earlier write discarded, the next pause has to write the entry again and not just
    // commit what was left over.
    store->DiscardUnsaved();  // the failed commit's writes are gone
    save->DoOnApplicationPause(true);
    EXPECT_FALSE(save->GetBucketForKey("PUSH_NOTIFICATION_COUNT")->NeedsSaveToDisk());
    // Shows that the retry was durable before a new manager reads it.
    store->DiscardUnsaved();
    EXPECT_EQ(Start()->GetInt("PUSH_NOTIFICATION_COUNT", "", 0), 4);
}

TEST_F(SaveDataTest, DeletingRemovesSubKeysButNotLongerKeys) {
    auto save = Start();
    // Stored as item_json, item_json0, item_json1 and item_json12, all of which the delete must
    // find.
    for (const char* page : {"", "0", "1", "12"}) save->SetString("item_json", page, "page");
    save->SetInt("item_count", "", 3);
    save->DeleteKeyAndSubkeys("item_json");
    // item_count shares the bucket but does not begin with the deleted key, so it stays.
    EXPECT_EQ(JsonValue(save->GetBucketForKey("item_json")->GetData()), JsonValue(JsonTable{{"item_count", 3}}));

    // "stats_boot_count_this_version" is a key of its own, not a sub-key.
    save->SetInt("stats_boot_count", "", 5);
    // Stored as stats_boot_count_x, which is not a registered key and is therefore removed as a
    // sub-key.
    save->SetInt("stats_boot_count", "_x", 1);
    save->SetInt("stats_boot_count_this_version", "", 2);
    save->DeleteKeyAndSubkeys("stats_boot_count");
    EXPECT_EQ(JsonValue(save->GetBucketForKey("stats_boot_count")->GetData()),
              JsonValue(JsonTable{{"stats_boot_count_this_version", 2}}));

    // Deleting an absent key keeps a pending change.
    save->Save();
    save->SetBool("RATING_SHOWN", "", true);
    save->DeleteKey("RATING_SHOWN", "absent");
    EXPECT_TRUE(save->GetBucketForKey("RATING_SHOWN")->NeedsSaveToDisk());
    save->Save();
    EXPECT_EQ(StoredTable("BUCKET_RATING"), JsonValue(JsonTable{{"RATING_SHOWN", 1}}));

    // Leaves an unsaved change in one more bucket, which must not survive DeleteAll either.
    save->SetInt("cash", "", 1);
    save->DeleteAll();
    // The stored entry goes at once, without waiting for a save.
    EXPECT_FALSE(store->HasKey("BUCKET_RATING"));
    save->DoOnApplicationPause(true);
    // DeleteAll leaves every bucket marked as changed, so the pause writes an empty table for
    // each.
    for (const std::string& key : kSdkBucketKeys) EXPECT_EQ(StoredTableText(key), "{}") << key;
}

TEST_F(SaveDataTest, TransferMovesAKeyAndItsSubKeys) {
    auto save = Start();
    save->SetInt("cash", "", 1);
    save->SetInt("cash", "_a", 2);
    // Stored as cash_cash. The key is replaced wherever it occurs in the name, so this becomes
    // impressions_count_impressions_count and not impressions_count_cash.
    save->SetInt("cash", "_cash", 3);
    save->SetInt("ads_watched", "", 9);
    save->TransferBucketKeyAndSubkeys("cash", "impressions_count");
    // The neighbouring key in the source bucket is not part of the transfer.
    EXPECT_EQ(JsonValue(save->GetBucketForKey("cash")->GetData()), JsonValue(JsonTable{{"ads_watched", 9}}));
    EXPECT_EQ(JsonValue(save->GetBucketForKey("impressions_count")->GetData()),
              JsonValue(JsonTable{
                  {"impressions_count", 1}, {"impressions_count_a", 2}, {"impressions_count_impressions_count", 3}}));
    EXPECT_EQ(Count("MESSAGE SAVE_DATA :: Transferred key 'cash_a' to 'impressions_count_a' with value '2'"), 1);

    // Within one bucket, onto a longer key: the moved value stays.
    save->SetInt("stats_boot_count", "", 5);
    save->SetInt("stats_boot_count_this_version", "", 2);
    // The target begins with the source key, so a prefix delete of the source could take the moved
    // value with it. The 5 replaces the target's earlier 2.
    save->TransferBucketKeyAndSubkeys("stats_boot_count", "stats_boot_count_this_version");
    EXPECT_EQ(JsonValue(save->GetBucketForKey("stats_boot_count")->GetData()),
              JsonValue(JsonTable{{"stats_boot_count_this_version", 5}}));

    // An unregistered target leaves the source in place, so no value is lost.
    save->TransferBucketKeyAndSubkeys("impressions_count", "not_registered");
    EXPECT_EQ(save->GetInt("impressions_count", "", 0), 1);
}

TEST_F(SaveDataTest, PluginBucketsFollowTheSdkBucketsAndKeepTheirStoredData) {
    // Stored before the start, so the plugin bucket has to load its data like a built-in one.
    store->SetString("BUCKET_GAME_TEST", "{\"game_value\": 9}");
    engine::Handle<TestServer> server = engine::GameObject::Create("Server")->AddComponent<TestServer>();
    TestGame game;
    // The null server has to be skipped, just like the null bucket from the game.
    auto save = Start(&game, {server.get(), nullptr});

    std::vector<std::string> keys;
    for (const auto& bucket : save->GetBuckets()) keys.push_back(bucket->GetBucketKey());
    // Server buckets come before game buckets, and neither the second Audio bucket nor the null
    // one appears.
    std::vector<std::string> expected = kSdkBucketKeys;
    expected.push_back("BUCKET_SERVER_TEST");
    expected.push_back("BUCKET_GAME_TEST");
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(Count("AddBucket() - a bucket is trying to be added with the same Key of another that has already been "
                    "added, bucket key: Audio"),
              1);
    // Only the clashing key is refused; the bucket itself stays and its other key works.
    EXPECT_EQ(Count("AddKeys() - the key 'vendor_id' of bucket BUCKET_GAME_TEST is already registered by bucket "
                    "BUCKET_DEVICE"),
              1);

    EXPECT_EQ(save->GetInt("game_value", "", 0), 9);
    EXPECT_EQ(save->GetBucketForKey("server_value")->GetBucketKey(), "BUCKET_SERVER_TEST");
    EXPECT_EQ(save->GetBucketForKey("vendor_id")->GetBucketKey(), "BUCKET_DEVICE");
    // The refused Audio bucket must not leave its key registered.
    EXPECT_FALSE(save->KeyExists("game_audio"));
}

}  // namespace

// Entries as the build before the shared gzip stream wrote them: they read back,
// and writing the same tables again stores the same bytes.
TEST_F(SaveDataTest, EntriesOfTheEarlierEncoderReadBackAndAreRewrittenByteForByte) {
    // Kept as literal text so that any change to the compression, the key order or the wrapper
    // shows up as a byte difference.
    const std::vector<std::pair<std::string, std::string>> earlier = {
        {"BUCKET_RATING", R"({"version":"1.0.0.2375", "compressed":true, "data":"H4sIAAAAAAAAA6tWCnIM8fRzjw/28A/3U7IyrAUAmt/BwRIAAAA="})"},
        {"BUCKET_GAME_CORE", R"({"version":"1.0.0.2375", "compressed":true, "data":"H4sIAAAAAAAAA6tW8nENc/WJdwwJcfUNCIl39g/1C8lJLUvNiTcwMFayMtJRUHIODQpy9QPK+XiCKE8XJSslhJJaAJjTMTRDAAAA"})"},
        {"BUCKET_USE_STATS", R"({"version":"1.0.0.2375", "compressed":true, "data":"H4sIAAAAAAAAA6tWKi5JLCmOz8wD0jk58SWZualKVkqG5pYWJgZQoFQLAGHMNpUmAAAA"})"},
        {"BUCKET_DEVICE", R"({"version":"1.0.0.2375", "compressed":true, "data":"H4sIAAAAAAAAA6tWKkvNS8kvis9MUbJSqiot0yvLL8pJzdMrycxNSi0qKc1Nykm1iik1MEi1LIFQSrUALGkMTjUAAAA="})"},
    };
    for (const auto& [key, text] : earlier) store->SetString(key, text);

    auto save = Start();
    EXPECT_TRUE(save->GetBool("RATING_SHOWN", "", false));
    EXPECT_EQ(save->GetInt("LEVEL_ATTEMPT_COUNT", "level_003", -1), 2);
    EXPECT_EQ(save->GetString("CURRENT_CLIENT_ID", "", "NONE"), "level_003");
    EXPECT_EQ(save->GetLong("stats_install_time", "", 0), 1798400000000LL);
    // A hex escape runs on through any hex digits that follow, so the letter t is what ends the
    // first one here.
    EXPECT_EQ(save->GetString("vendor_id", "", ""), "zuv.vorlen.timbertumble:\xC3\xA9t\xC3\xA9");

    // Removes the old texts, so the comparison at the end can only succeed on entries that were
    // written again.
    for (const auto& [key, text] : earlier) store->DeleteKey(key);
    save->SetBool("RATING_SHOWN", "", true);
    // CURRENT_CLIENT_ID is not set again, so its bucket matches only if the loaded table was kept.
    save->SetInt("LEVEL_ATTEMPT_COUNT", "level_003", 2);
    save->SetLong("stats_install_time", "", 1798400000000LL);
    save->SetString("vendor_id", "", "zuv.vorlen.timbertumble:\xC3\xA9t\xC3\xA9");
    save->Save();
    // Compares the compressed bytes and not just the values, so the same table must always
    // compress to the same output.
    for (const auto& [key, text] : earlier) EXPECT_EQ(store->GetString(key), text) << key;
}
