#pragma once

#include "platform/store/IPreferenceStore.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Preferences in a SQLite file. Everything is read into memory when the store
// opens; Set*/Delete* change only memory, and Save writes every change since
// the last Save in one transaction, so after a crash the file holds either
// the previous Save or this one. Dropping the store without Save discards the
// changes, as a crash would.
//
// A file that is not a database or fails its integrity check is renamed
// aside ("<file>.corrupt-<epoch ms>") and a fresh one started. When no file
// can be opened at all the store keeps working in memory, and Save answers
// false.
class SqlitePreferenceStore : public IPreferenceStore {
public:
    static constexpr const char* kDefaultFileName = "prefs.sqlite";

    explicit SqlitePreferenceStore(std::filesystem::path file,
                                   std::chrono::milliseconds busyTimeout = std::chrono::milliseconds(2000));
    ~SqlitePreferenceStore() override;

    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    // The store at DataFolder::Path() / kDefaultFileName.
    static std::shared_ptr<SqlitePreferenceStore> OpenDefault();

    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const override;
    void SetInt(const std::string& key, std::int32_t value) override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Save() override;

    // False when the store fell back to memory only.
    bool IsPersistent() const;
    const std::filesystem::path& FilePath() const { return m_file; }

private:
    bool Open();
    bool OpenOnce(int& sqliteCode);
    bool LoadAll(int& sqliteCode);
    void Close();
    void Set(const std::string& key, PreferenceValue value);
    bool WritePending();

    const std::filesystem::path m_file;
    const std::chrono::milliseconds m_busyTimeout;

    mutable std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;

    std::map<std::string, PreferenceValue> m_values;
    // Changes since the last successful Save: a value to write, or nullopt
    // for a key to delete. m_clearAll: the table is emptied first.
    std::map<std::string, std::optional<PreferenceValue>> m_pending;
    bool m_clearAll = false;
    bool m_reportedNotPersistent = false;
};

} // namespace platform
