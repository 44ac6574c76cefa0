#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/json/JsonValue.h"
#include "core/json/OrderedMap.h"

namespace ZUDiru::SaveData {

class BucketBase;
class SaveDataManager;

using BucketPtr = std::shared_ptr<BucketBase>;
using BucketList = std::vector<BucketPtr>;
// Registered key name -> the bucket that owns it. The buckets are owned by the
// save store's bucket list; this table only points at them.
using KeyBucketTable = Utils::OrderedMap<std::string, BucketBase*>;

// One bucket of save data: a table from text keys to values, kept as one entry
// of the preference store under the bucket key.
class BucketBase {
public:
    static constexpr const char* KEY_VERSION = "version";
    static constexpr const char* KEY_DATA = "data";
    static constexpr const char* KEY_COMPRESSED = "compressed";
    // An entry that cannot be read is kept under bucket key + this suffix
    // before anything overwrites it.
    static constexpr const char* UNREADABLE_BACKUP_SUFFIX = "_unreadable_backup";

    BucketBase();
    virtual ~BucketBase();

    BucketBase(const BucketBase&) = delete;
    BucketBase& operator=(const BucketBase&) = delete;

    // Enters each key name of the bucket into the routing table (through
    // AddKey) and nothing else: the bucket also calls it to learn its own keys.
    virtual void AddKeys(KeyBucketTable& keyBucketDict);
    virtual void RemoveAnyOldKeys(SaveDataManager& saveData);
    virtual void TransferAnyKeysToAnotherBucket(SaveDataManager& saveData);
    virtual std::string GetBucketKey() const = 0;
    // Runs right after the bucket was loaded.
    virtual void ProcessDataFromDisk();
    virtual void HandleLegacyServerData(const Utils::JsonTable& data);
    // Runs at the end of the server merge with the decoded server table.
    virtual void HandleBucketServerData(const Utils::JsonTable& data);
    virtual std::optional<std::string> CutLegacyKey(const std::string& fullKey);
    // Keeps the greater of the local and the server integer under key + suffix.
    virtual void CompareKeysGreater(const Utils::JsonTable& serverData, const std::string& key,
                                    const std::string& suffix);

    // Replaces or adds the entry and marks the bucket changed (even for an equal value).
    void SetValue(const std::string& key, Utils::JsonValue value);
    // The stored value, or defaultValue with hasKey false.
    Utils::JsonValue GetValue(const std::string& key, const Utils::JsonValue& defaultValue, bool& hasKey) const;
    // The stored value without a copy; null when absent. Valid until the table changes.
    const Utils::JsonValue* FindValue(const std::string& key) const;
    // True when something was removed (and the bucket marked changed).
    bool DeleteKey(const std::string& key);
    // The key and every table key beginning with it, except table keys that
    // belong to a longer key this bucket registered ("stats_boot_count" leaves
    // "stats_boot_count_this_version" alone).
    void DeleteKeyAndSubkeys(const std::string& key);
    // Empties the table, deletes the stored entry and marks the bucket changed.
    void DeleteAll();
    // Moves oldKey and its sub-keys to newKey (same sub-keys) in target.
    void TransferKeyAndSubkeys(const std::string& oldKey, const std::string& newKey, BucketBase& target);

    // Writes the table when it changed. True when the entry was written; the
    // mark is cleared then. The caller flushes the store.
    bool SaveToDisk();
    void LoadFromDisk();

    Utils::JsonTable& GetData();
    const Utils::JsonTable& GetData() const;
    // The stored wrapper ("version", "compressed", "data") as a table; nullopt
    // with the reason when it cannot be built.
    std::optional<Utils::JsonTable> GetCompressedData(std::string* failure = nullptr) const;
    // Adds every member the bucket does not hold yet; never overwrites.
    void HandleServerData(const Utils::JsonValue& serverData);

    void SetRecievedServerDataFlag(bool received);
    bool GetRecievedServerDataFlag() const;

    bool NeedsSaveToDisk() const;
    std::string GetUnreadableBackupKey() const;

    // A stored entry (wrapper or plain table) -> the bucket table; nullopt with
    // the reason when it does not decode.
    static std::optional<Utils::JsonTable> DecodeStoredEntry(const Utils::JsonValue& entry, std::string& failure);

protected:
    // Registers one key for this bucket. A key another bucket registered first
    // stays with that bucket (error line).
    void AddKey(KeyBucketTable& keyBucketDict, const std::string& key);

    std::unordered_set<std::string> m_keysToIgnoreOnServerLoad;

private:
    friend class SaveDataManager;

    // The table keys that belong to key: itself and its sub-keys.
    std::vector<std::string> KeyAndSubkeys(const std::string& key) const;
    void KeepUnreadableText(const std::string& text, const std::string& failure);

    // Held as a value so the encoder can take it without a copy.
    Utils::JsonValue m_data;
    bool m_needsSaveToDisk = false;
    bool m_recievedRecentServerData = false;
};

}  // namespace ZUDiru::SaveData
