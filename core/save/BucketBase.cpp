/*
 * Holds one bucket of save data as a JSON table in memory and moves it to and from a single
 * preference entry. SetValue and DeleteKey set a changed mark; SaveToDisk does nothing without it,
 * and otherwise stores the table as gzipped JSON in a small wrapper, falling back to plain JSON.
 * LoadFromDisk reverses this through DecodeStoredEntry, which HandleServerData shares, then gives
 * the derived bucket its turn in ProcessDataFromDisk. The server merge here just fills gaps; a
 * derived bucket can settle conflicts in HandleBucketServerData.
 */
#include "core/save/BucketBase.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/utils/Application.h"
#include "core/utils/Compression.h"
#include "core/debug/Debugger.h"
#include "core/json/JsonSerializer.h"
#include "core/json/Utf8.h"
#include "core/debug/SharedSystems.h"
#include "platform/store/Prefs.h"

namespace ZUDiru::SaveData {

using Debugging::Debugger;
using Utils::JsonSerializer;
using Utils::JsonTable;
using Utils::JsonValue;

namespace {

// Used for log lines, so a value that cannot be encoded simply reads as empty text.
std::string Compact(const JsonValue& value) {
    std::optional<std::string> text = JsonSerializer::JsonEncode(value);
    return text ? *text : std::string();
}

// How a value reads in a log line: texts as they are, the rest as JSON.
std::string ValueText(const JsonValue& value) {
    if (const std::string* text = value.AsString()) return *text;
    if (value.IsNull()) return std::string();
    return Compact(value);
}

// Every occurrence of from, left to right, without overlaps.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // An empty search text matches at every position, so the loop would never end.
    if (from.empty()) return text;
    // The search resumes behind the inserted text, so a replacement that contains the old text is
    // not expanded again: "a" to "ab" turns "a_1" into "ab_1" and stops.
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
    return text;
}

}  // namespace

// Starts as an empty table, not a null value: GetData dereferences the table pointer unchecked, so
// m_data must hold a table at all times.
BucketBase::BucketBase() : m_data(JsonTable{}) {}

BucketBase::~BucketBase() = default;

// The hooks do nothing by default. A bucket that registers no keys here has no longer keys to
// protect, so KeyAndSubkeys then goes by prefix alone.
void BucketBase::AddKeys(KeyBucketTable&) {}
void BucketBase::RemoveAnyOldKeys(SaveDataManager&) {}
void BucketBase::TransferAnyKeysToAnotherBucket(SaveDataManager&) {}
void BucketBase::ProcessDataFromDisk() {}
void BucketBase::HandleLegacyServerData(const JsonTable&) {}
void BucketBase::HandleBucketServerData(const JsonTable&) {}

std::optional<std::string> BucketBase::CutLegacyKey(const std::string&) { return std::nullopt; }

void BucketBase::CompareKeysGreater(const JsonTable& serverData, const std::string& key, const std::string& suffix) {
    const std::string tableKey = key + suffix;
    auto server = serverData.find(tableKey);
    const JsonValue* local = FindValue(tableKey);
    // A key missing on either side is left alone. During a server merge, HandleServerData has
    // already added missing keys that are not ignored before its hook runs.
    if (server == serverData.end() || local == nullptr) return;
    const int32_t serverValue = server->second.ToInt32();
    // Local 3 against server 5 becomes 5; local 7 stays. Equal values are not rewritten, which
    // would mark the bucket changed for nothing.
    if (local->ToInt32() < serverValue) SetValue(tableKey, JsonValue(serverValue));
}

void BucketBase::AddKey(KeyBucketTable& keyBucketDict, const std::string& key) {
    auto it = keyBucketDict.find(key);
    if (it == keyBucketDict.end()) {
        keyBucketDict.insert_or_assign(key, this);
    } else if (it->second != this) {
        Debugger::Error("AddKeys() - the key '" + key + "' of bucket " + GetBucketKey() +
                        " is already registered by bucket " +
                        (it->second ? it->second->GetBucketKey() : std::string("?")) + "; it stays there");
    }
}

// Writes through this reference skip both the changed mark and the UTF-8 key check, so SaveToDisk
// will not notice them by themselves.
JsonTable& BucketBase::GetData() { return *m_data.AsTable(); }
const JsonTable& BucketBase::GetData() const { return *m_data.AsTable(); }

// Keys are used as the stored text will read them back: the reader takes bytes
// that are not UTF-8 as U+FFFD, so two keys that differ only there are one key
// in memory too, not two that merge at the next load.
void BucketBase::SetValue(const std::string& key, JsonValue value) {
    if (!Utils::Utf8::IsValid(key)) return SetValue(Utils::Utf8::Sanitize(key), std::move(value));
    GetData().insert_or_assign(key, std::move(value));
    m_needsSaveToDisk = true;
}

const JsonValue* BucketBase::FindValue(const std::string& key) const {
    if (!Utils::Utf8::IsValid(key)) return FindValue(Utils::Utf8::Sanitize(key));
    auto it = GetData().find(key);
    return it == GetData().end() ? nullptr : &it->second;
}

JsonValue BucketBase::GetValue(const std::string& key, const JsonValue& defaultValue, bool& hasKey) const {
    const JsonValue* value = FindValue(key);
    // Lets the caller tell a stored value that equals the default from a missing key.
    hasKey = value != nullptr;
    return value ? *value : defaultValue;
}

bool BucketBase::DeleteKey(const std::string& key) {
    if (!Utils::Utf8::IsValid(key)) return DeleteKey(Utils::Utf8::Sanitize(key));
    if (GetData().erase(key) == 0) return false;
    m_needsSaveToDisk = true;
    return true;
}

std::vector<std::string> BucketBase::KeyAndSubkeys(const std::string& key) const {
    if (!Utils::Utf8::IsValid(key)) return KeyAndSubkeys(Utils::Utf8::Sanitize(key));
    std::vector<std::string> result;
    // Every key starts with the empty text, so without this branch an empty key would select the
    // whole table, and DeleteKeyAndSubkeys would wipe it.
    if (key.empty()) {
        if (GetData().contains(key)) result.push_back(key);
        return result;
    }
    // Longer keys of this bucket that start with key own their own entries.
    KeyBucketTable own;
    // AddKeys is not const, but by its contract it only fills the table it is given. That table is
    // local here, so the shared routing is untouched.
    const_cast<BucketBase*>(this)->AddKeys(own);
    std::vector<std::string> longer;
    for (const auto& [name, bucket] : own) {
        if (name.size() > key.size() && name.starts_with(key)) longer.push_back(name);
    }
    for (const auto& [tableKey, value] : GetData()) {
        if (!tableKey.starts_with(key)) continue;
        // With "level" asked for and "level_best" registered, "level_1" is taken while
        // "level_best" and "level_best_2" are left out.
        const bool otherKeys = tableKey != key && std::any_of(longer.begin(), longer.end(), [&](const std::string& k) {
                                   return tableKey.starts_with(k);
                               });
        if (!otherKeys) result.push_back(tableKey);
    }
    return result;
}

void BucketBase::DeleteKeyAndSubkeys(const std::string& key) {
    // The names come as a separate list, so erasing entries does not disturb a walk over the
    // table.
    for (const std::string& tableKey : KeyAndSubkeys(key)) DeleteKey(tableKey);
}

void BucketBase::DeleteAll() {
    GetData().clear();
    if (auto store = platform::Prefs::Store()) store->DeleteKey(GetBucketKey());
    // The stored entry is already gone, but the mark makes the next SaveToDisk write the empty
    // table.
    m_needsSaveToDisk = true;
}

void BucketBase::TransferKeyAndSubkeys(const std::string& oldKey, const std::string& newKey, BucketBase& target) {
    struct Move {
        std::string from;
        std::string to;
        JsonValue value;
    };
    // Taken up front: the target may be this bucket.
    std::vector<Move> moves;
    for (const std::string& tableKey : KeyAndSubkeys(oldKey)) {
        std::string to = tableKey == oldKey ? newKey : ReplaceAll(tableKey, oldKey, newKey);
        moves.push_back({tableKey, std::move(to), *FindValue(tableKey)});
    }
    for (const Move& move : moves) {
        target.SetValue(move.to, move.value);
        Debugger::Log(
            "Transferred key '" + move.from + "' to '" + move.to + "' with value '" + ValueText(move.value) + "'",
            SharedSystems::SAVE_DATA);
    }
    // Deleting waits until all values are written. Moving "a" to "ab" in one bucket that holds
    // both gives "a" to "ab" and "ab" to "abb"; "a" is then deleted, but "ab" stays because it now
    // holds the moved value.
    for (const Move& move : moves) {
        // Within one bucket a moved entry may have landed on an old name.
        const bool landedHere = &target == this && std::any_of(moves.begin(), moves.end(),
                                                               [&](const Move& m) { return m.to == move.from; });
        if (!landedHere) DeleteKey(move.from);
    }
}

std::optional<JsonTable> BucketBase::GetCompressedData(std::string* failure) const {
    auto fail = [&](const char* why) -> std::optional<JsonTable> {
        if (failure) *failure = why;
        return std::nullopt;
    };
    std::optional<std::string> tableText = JsonSerializer::JsonEncode(m_data);
    if (!tableText) return fail("the table could not be encoded as JSON");
    std::string packed = Utils::Compression::CompressStringGZip(*tableText);
    // Even an empty table encodes to some text, so an empty result can only mean failure.
    if (packed.empty()) return fail("gzip compression failed");
    JsonTable wrapper;
    wrapper.insert_or_assign(KEY_VERSION, JsonValue(Utils::Application::GetApplicationVersion()));
    wrapper.insert_or_assign(KEY_COMPRESSED, JsonValue(true));
    wrapper.insert_or_assign(KEY_DATA, JsonValue(std::move(packed)));
    return wrapper;
}

bool BucketBase::SaveToDisk() {
    // False covers an unchanged bucket, a missing store and a failed encoding; in the last two the
    // mark stays set, so a later call tries again.
    if (!m_needsSaveToDisk) return false;
    auto store = platform::Prefs::Store();
    if (!store) return false;
    const std::string bucketKey = GetBucketKey();

    std::string text;
    std::string failure;
    if (std::optional<JsonTable> wrapper = GetCompressedData(&failure)) {
        if (std::optional<std::string> encoded = JsonSerializer::JsonEncode(JsonValue(std::move(*wrapper)))) {
            text = std::move(*encoded);
        } else {
            failure = "the wrapper could not be encoded as JSON";
        }
    }
    // Falls back to the bare table without a wrapper. DecodeStoredEntry reads an object with no
    // "compressed" member as the table itself, so this form loads too.
    if (text.empty()) {
        Debugger::Error("SaveToDisk() " + failure);
        std::optional<std::string> plain = JsonSerializer::JsonEncode(m_data);
        if (!plain) {
            // Nothing sound to store; keep the mark so a later write tries again.
            Debugger::Error("SaveToDisk() bucket " + bucketKey + " could not be encoded and stays unsaved");
            return false;
        }
        text = std::move(*plain);
    }
    store->SetString(bucketKey, text);
    Debugger::Log("Bucket: " + bucketKey + ", savedToDisk: " + text, SharedSystems::SAVE_DATA);
    m_needsSaveToDisk = false;
    return true;
}

std::optional<JsonTable> BucketBase::DecodeStoredEntry(const JsonValue& entry, std::string& failure) {
    if (!entry.IsTable()) {
        failure = "the entry is not a JSON object";
        return std::nullopt;
    }
    const JsonValue* compressed = entry.Find(KEY_COMPRESSED);
    // A missing or false member means the entry is the table itself, returned as a copy. Any other
    // non-boolean is refused below rather than guessed at.
    if (compressed == nullptr || (compressed->IsBool() && !*compressed->AsBool())) return *entry.AsTable();
    if (!compressed->IsBool()) {
        failure = "its \"compressed\" member is not a boolean";
        return std::nullopt;
    }
    const JsonValue* data = entry.Find(KEY_DATA);
    if (data == nullptr || !data->IsString()) {
        failure = "it has no \"data\" text";
        return std::nullopt;
    }
    std::optional<std::string> text = Utils::Compression::DecompressStringGZip(*data->AsString());
    if (!text) {
        failure = "its data is not Base64 of a gzip stream";
        return std::nullopt;
    }
    bool ok = false;
    JsonValue table = JsonSerializer::JsonDecode(*text, ok);
    if (!ok || !table.IsTable()) {
        failure = "its data is not a JSON object";
        return std::nullopt;
    }
    return std::move(*table.AsTable());
}

std::string BucketBase::GetUnreadableBackupKey() const { return GetBucketKey() + UNREADABLE_BACKUP_SUFFIX; }

void BucketBase::KeepUnreadableText(const std::string& text, const std::string& failure) {
    auto store = platform::Prefs::Store();
    const std::string backupKey = GetUnreadableBackupKey();
    const std::string head = "LoadFromDisk() - bucket " + GetBucketKey() + " could not be read (" + failure + ")";
    // An identical backup is not written again, so loading the same broken entry repeatedly
    // reports it the same way each time.
    if (!store->HasKey(backupKey)) {
        store->SetString(backupKey, text);
    } else if (store->GetString(backupKey) != text) {
        // The first unreadable text is the one most likely to hold the player's data.
        Debugger::Error(head + "; it loads empty and an earlier unreadable entry stays kept under " + backupKey);
        return;
    }
    Debugger::Error(head + "; it loads empty and its stored text is kept under " + backupKey);
}

void BucketBase::LoadFromDisk() {
    auto store = platform::Prefs::Store();
    if (!store) return;
    const std::string bucketKey = GetBucketKey();
    const std::string text = store->GetString(bucketKey);
    // Empty text counts as no entry, and the table keeps what it held.
    if (!text.empty()) {
        bool ok = false;
        JsonValue entry = JsonSerializer::JsonDecode(text, ok);
        std::string failure = "the text is not JSON";
        std::optional<JsonTable> table = ok ? DecodeStoredEntry(entry, failure) : std::nullopt;
        if (table) {
            m_data = JsonValue(std::move(*table));
        } else {
            // The changed mark is not set here, so the broken entry stays in the store until a
            // save replaces it; the backup must be made before that.
            m_data = JsonValue(JsonTable{});
            KeepUnreadableText(text, failure);
        }
    }
    Debugger::Log("Bucket: " + bucketKey + ", decompressed data: " + Compact(m_data), SharedSystems::SAVE_DATA);
    // A throwing override is logged and does not stop the caller; the table keeps the loaded data
    // and whatever the override had already changed.
    try {
        ProcessDataFromDisk();
    } catch (const std::exception& e) {
        Debugger::Error("LoadFromDisk() - bucket " + bucketKey + ": " + e.what());
    } catch (...) {
        Debugger::Error("LoadFromDisk() - bucket " + bucketKey + ": unknown failure");
    }
}

void BucketBase::HandleServerData(const JsonValue& serverData) {
    std::string failure;
    // Server data may come wrapped or plain, like a stored entry. If it does not decode, the local
    // table stays as it was.
    std::optional<JsonTable> table = DecodeStoredEntry(serverData, failure);
    if (!table) {
        Debugger::Error("HandleServerData() - bucket " + GetBucketKey() + ": " + failure);
        return;
    }
    for (const auto& [key, value] : *table) {
        // Local values win, and ignored keys are not added even when missing.
        if (GetData().contains(key) || m_keysToIgnoreOnServerLoad.contains(key)) continue;
        SetValue(key, value);
        Debugger::Log("HandleBucketServerData adding key: " + key, SharedSystems::SAVE_DATA);
    }
    // The hook gets the full server table, including the keys skipped above, so an override can
    // compare them, for example with CompareKeysGreater.
    HandleBucketServerData(*table);
}

void BucketBase::SetRecievedServerDataFlag(bool received) { m_recievedRecentServerData = received; }
bool BucketBase::GetRecievedServerDataFlag() const { return m_recievedRecentServerData; }
bool BucketBase::NeedsSaveToDisk() const { return m_needsSaveToDisk; }

}  // namespace ZUDiru::SaveData
