/*
 * Serves reads from a map filled once at opening, and collects changes in a second map until Save
 * writes them to SQLite. Opening sets up the table, checks the file, prepares the three write
 * statements and loads the rows; damage leads to one retry on a fresh file. A null m_db marks the
 * memory-only state, in which reads and changes still work. One mutex covers both maps and the
 * connection, and the private methods expect it to be held already.
 */
#include "platform/store/SqlitePreferenceStore.h"

#include "platform/files/DataFolder.h"
#include "platform/system/PlatformLog.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Stored in the "type" column: the index of the value's alternative.
enum ValueType : int { kInt = 0, kFloat = 1, kText = 2 };

// The value column has no declared type, so SQLite keeps each value in the storage class it was
// bound with, which LoadAll checks. The primary key is what the upsert's ON CONFLICT clause relies
// on.
constexpr const char* kSetUp =
    "PRAGMA journal_mode=DELETE;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value);";

// Values are not converted: asking for text where an int is stored gives the default, just as a
// missing key does.
template <typename T>
T Lookup(const std::map<std::string, PreferenceValue>& values, const std::string& key, T defaultValue)
{
    const auto it = values.find(key);
    if (it == values.end())
        return defaultValue;
    if (const T* v = std::get_if<T>(&it->second))
        return *v;
    return defaultValue;
}

std::string ColumnText(sqlite3_stmt* stmt, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    // Asked for after the text, so the size is that of the UTF-8 form. Using it instead of a
    // terminator keeps text with embedded zero bytes whole.
    const int size = sqlite3_column_bytes(stmt, column);
    return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(size));
}

int BindText(sqlite3_stmt* stmt, int index, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the call.
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Runs a statement that returns no rows, then readies it for reuse.
int StepDone(sqlite3_stmt* stmt)
{
    const int rc = sqlite3_step(stmt);
    // SQLite refuses new bindings on a stepped statement until it is reset, so this happens after
    // a failure too. The step's own code is the one returned.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Only these codes get the file moved aside. A locked or unreadable file gives other codes and
// stays where it is.
bool IsDamage(int code)
{
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// A missing source is simply skipped, which is the usual case for the journal. A failed rename is
// logged and opening goes on.
void MoveAside(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    if (fs::exists(from, ec))
        fs::rename(from, to, ec);
    if (ec)
        PlatformLog::Error("Could not move '" + from.string() + "' aside: " + ec.message());
}

} // namespace

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, std::chrono::milliseconds busyTimeout)
    : m_file(std::move(file)), m_busyTimeout(busyTimeout)
{
    std::lock_guard lock(m_mutex);
    Open();
}

SqlitePreferenceStore::~SqlitePreferenceStore()
{
    // Closes without saving, so pending changes are dropped here.
    std::lock_guard lock(m_mutex);
    Close();
}

std::shared_ptr<SqlitePreferenceStore> SqlitePreferenceStore::OpenDefault()
{
    return std::make_shared<SqlitePreferenceStore>(DataFolder::Path() / kDefaultFileName);
}

// Tries the file, and after damage tries once more with the damaged file out of the way. Each
// failed attempt is followed by Close, because OpenOnce can leave a connection and some statements
// behind. On a false return m_db is null and the values are empty.
bool SqlitePreferenceStore::Open()
{
    int code = SQLITE_OK;
    if (OpenOnce(code))
        return true;
    Close();

    if (IsDamage(code)) {
        const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        fs::path aside = m_file;
        aside += ".corrupt-" + std::to_string(stamp);
        PlatformLog::Error("Preference file '" + m_file.string() + "' is damaged (" + sqlite3_errstr(code) +
                           "); moved to '" + aside.string() + "', starting empty");
        MoveAside(m_file, aside);
        // SQLite finds a rollback journal by the database's name plus "-journal", so it moves
        // along with the file it belongs to and keeps a matching name.
        fs::path journal = m_file, journalAside = aside;
        journal += "-journal";
        journalAside += "-journal";
        MoveAside(journal, journalAside);

        m_values.clear();
        if (OpenOnce(code))
            return true;
        Close();
    }

    m_values.clear();
    PlatformLog::Error("Preference file '" + m_file.string() + "' cannot be opened (" + sqlite3_errstr(code) +
                       "); preferences are kept in memory only and will not be saved");
    return false;
}

// Stops at the first failing step with its SQLite code in code, leaving whatever was opened for
// the caller to close.
bool SqlitePreferenceStore::OpenOnce(int& code)
{
    code = sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK)
        return false;
    // Set before the first statement, so the set-up already waits for another connection's lock
    // instead of failing at once.
    sqlite3_busy_timeout(m_db, static_cast<int>(m_busyTimeout.count()));

    code = sqlite3_exec(m_db, kSetUp, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return false;

    // A damaged page can hide from the set-up above; a quick check of a
    // file this small costs next to nothing.
    sqlite3_stmt* check = nullptr;
    code = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr);
    if (code != SQLITE_OK)
        return false;
    const int rc = sqlite3_step(check);
    // A sound database gives a single row "ok"; otherwise the rows describe problems, and the
    // first one is enough to decide.
    const bool healthy = rc == SQLITE_ROW && ColumnText(check, 0) == "ok";
    code = rc == SQLITE_ROW ? SQLITE_OK : rc;
    sqlite3_finalize(check);
    if (code != SQLITE_OK)
        return false;
    if (!healthy) {
        // The check itself ran without an error, so the damage code is set by hand to make Open
        // move the file aside.
        code = SQLITE_CORRUPT;
        return false;
    }

    // Prepared after the set-up because SQLite compiles a statement against existing tables. These
    // three live until Close and are reused by each Save.
    code = sqlite3_prepare_v3(m_db,
                              "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                              -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_prepare_v3(m_db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                  &m_delete, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_prepare_v3(m_db, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &m_deleteAll, nullptr);
    if (code != SQLITE_OK)
        return false;

    return LoadAll(code);
}

bool SqlitePreferenceStore::LoadAll(int& code)
{
    sqlite3_stmt* select = nullptr;
    code = sqlite3_prepare_v2(m_db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    if (code != SQLITE_OK)
        return false;

    // Filled apart from m_values, so a read that breaks off halfway leaves no partial set behind.
    std::map<std::string, PreferenceValue> values;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key = ColumnText(select, 0);
        const int type = sqlite3_column_int(select, 1);
        const int storage = sqlite3_column_type(select, 2);
        if (type == kInt && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(select, 2);
            // An integer outside the 32-bit range is skipped rather than cut down: 3000000000 is
            // above 2147483647, so it falls through to the warning.
            if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
                values[std::move(key)] = static_cast<std::int32_t>(v);
                continue;
            }
        } else if (type == kFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            values[std::move(key)] = static_cast<float>(sqlite3_column_double(select, 2));
            continue;
        } else if (type == kFloat && storage == SQLITE_NULL) {
            // SQLite stores NaN as NULL.
            values[std::move(key)] = std::numeric_limits<float>::quiet_NaN();
            continue;
        } else if (type == kText && storage != SQLITE_NULL) {
            values[std::move(key)] = ColumnText(select, 2);
            continue;
        }
        // Reached only by rows that matched no branch, so key has not been moved from. The row
        // stays in the file until its key is set or deleted, or everything is cleared.
        PlatformLog::Warning("Skipping unreadable preference '" + key + "'");
    }
    sqlite3_finalize(select);
    code = rc == SQLITE_DONE ? SQLITE_OK : rc;
    if (code != SQLITE_OK)
        return false;
    m_values = std::move(values);
    return true;
}

// Copes with a half-finished open, since finalizing a null statement does nothing. Resetting the
// pointers allows a second Close and a new OpenOnce.
void SqlitePreferenceStore::Close()
{
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    sqlite3_finalize(m_deleteAll);
    m_upsert = m_delete = m_deleteAll = nullptr;
    if (m_db != nullptr)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SqlitePreferenceStore::IsPersistent() const
{
    std::lock_guard lock(m_mutex);
    return m_db != nullptr;
}

std::int32_t SqlitePreferenceStore::GetInt(const std::string& key, std::int32_t defaultValue) const
{
    std::lock_guard lock(m_mutex);
    return Lookup(m_values, key, defaultValue);
}

float SqlitePreferenceStore::GetFloat(const std::string& key, float defaultValue) const
{
    std::lock_guard lock(m_mutex);
    return Lookup(m_values, key, defaultValue);
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const
{
    std::lock_guard lock(m_mutex);
    return Lookup(m_values, key, defaultValue);
}

void SqlitePreferenceStore::SetInt(const std::string& key, std::int32_t value)
{
    Set(key, value);
}

void SqlitePreferenceStore::SetFloat(const std::string& key, float value)
{
    Set(key, value);
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value)
{
    Set(key, value);
}

void SqlitePreferenceStore::Set(const std::string& key, PreferenceValue value)
{
    std::lock_guard lock(m_mutex);
    // Recorded twice: here for the next Save, below for readers. Setting a key again replaces its
    // pending entry, so only the last value is written.
    m_pending[key] = value;
    m_values[key] = std::move(value);
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.count(key) != 0;
}

void SqlitePreferenceStore::DeleteKey(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    m_values.erase(key);
    // Recorded even if the key is not in memory, so a row that loading skipped is deleted too. It
    // also overrides an unsaved Set of the same key.
    m_pending[key] = std::nullopt;
}

void SqlitePreferenceStore::DeleteAll()
{
    std::lock_guard lock(m_mutex);
    m_values.clear();
    // Earlier changes no longer matter once the table is emptied, while later ones collect afresh.
    // Set a, DeleteAll, Set b saves as a clear followed by writing b.
    m_pending.clear();
    m_clearAll = true;
}

bool SqlitePreferenceStore::Save()
{
    std::lock_guard lock(m_mutex);
    if (m_db == nullptr) {
        // Logged once per store, however often Save is called.
        if (!m_reportedNotPersistent)
            PlatformLog::Error("Preferences not saved: no preference file is open");
        m_reportedNotPersistent = true;
        return false;
    }
    if (!m_clearAll && m_pending.empty())
        return true;
    if (!WritePending())
        return false;
    // Forgotten only after the commit; on failure both stay, so the next Save writes them along
    // with anything newer.
    m_pending.clear();
    m_clearAll = false;
    return true;
}

bool SqlitePreferenceStore::WritePending()
{
    // IMMEDIATE takes the write lock up front, so a competing writer shows up here, after the busy
    // timeout, before any row is touched.
    int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        PlatformLog::Error(std::string("Preferences not saved: ") + sqlite3_errmsg(m_db));
        return false;
    }

    // Must run before the loop, or it would wipe the rows written there.
    if (m_clearAll)
        rc = StepDone(m_deleteAll);
    for (auto it = m_pending.begin(); rc == SQLITE_OK && it != m_pending.end(); ++it) {
        const std::string& key = it->first;
        const std::optional<PreferenceValue>& value = it->second;
        if (!value) {
            rc = BindText(m_delete, 1, key);
            if (rc == SQLITE_OK)
                rc = StepDone(m_delete);
            continue;
        }
        rc = BindText(m_upsert, 1, key);
        // The variant's index is the stored type: 0 for int, 1 for float, 2 for text. Reordering
        // PreferenceValue would make existing files load wrongly.
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_int(m_upsert, 2, static_cast<int>(value->index()));
        if (rc == SQLITE_OK) {
            if (const auto* i = std::get_if<std::int32_t>(&*value))
                rc = sqlite3_bind_int(m_upsert, 3, *i);
            else if (const auto* f = std::get_if<float>(&*value))
                rc = std::isnan(*f) ? sqlite3_bind_null(m_upsert, 3) : sqlite3_bind_double(m_upsert, 3, *f);
            else
                rc = BindText(m_upsert, 3, std::get<std::string>(*value));
        }
        if (rc == SQLITE_OK)
            rc = StepDone(m_upsert);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return true;

    // Read before the clean-up, as later calls on the connection can replace the message.
    PlatformLog::Error(std::string("Preferences not saved: ") + sqlite3_errmsg(m_db));
    sqlite3_reset(m_upsert);
    sqlite3_reset(m_delete);
    sqlite3_reset(m_deleteAll);
    sqlite3_clear_bindings(m_upsert);
    sqlite3_clear_bindings(m_delete);
    // Some errors, such as a full disk, can make SQLite roll back by itself; autocommit is then on
    // again and there is nothing left to undo.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

} // namespace platform
