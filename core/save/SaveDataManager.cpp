/*
 * Keeps typed save values in buckets and routes each access by bare key to the bucket that
 * registered it. Initialise must run first: it creates the buckets, collects their keys in
 * m_keyBucketDict and loads them. Getters then share Find and setters share SetValue, while
 * collections travel as JSON text through ReadHolder and WriteHolder. SaveBuckets writes the
 * buckets and flushes the preference store. m_buckets and m_storageKeyBucketDict own the buckets,
 * whereas m_keyBucketDict holds raw pointers that must go when a bucket goes.
 */
#include "core/save/SaveDataManager.h"

#include <charconv>
#include <exception>
#include <utility>

#include "core/save/buckets/services/BucketAds.h"
#include "core/save/buckets/services/BucketAnalytics.h"
#include "core/save/buckets/services/BucketAnalyticsProviderLocalStorage.h"
#include "core/save/buckets/services/BucketAttribution.h"
#include "core/save/buckets/sdk/BucketAudio.h"
#include "core/save/buckets/sdk/BucketCore.h"
#include "core/save/buckets/sdk/BucketDebug.h"
#include "core/save/buckets/sdk/BucketDevice.h"
#include "core/save/buckets/services/BucketGDPR.h"
#include "core/save/buckets/sdk/BucketGameCore.h"
#include "core/save/buckets/sdk/BucketHaptic.h"
#include "core/save/buckets/services/BucketRating.h"
#include "core/save/buckets/sdk/BucketUseStats.h"
#include "core/save/buckets/services/BucketXPromo.h"
#include "core/debug/Debugger.h"
#include "core/json/JsonSerializer.h"
#include "core/facade/ServerInterface.h"
#include "core/debug/SharedSystems.h"
#include "platform/store/Prefs.h"

namespace ZUDiru::SaveData {

using Debugging::Debugger;
using Utils::JsonSerializer;
using Utils::JsonValue;

namespace {

// Plug-ins and buckets are other people's code: a throw stops at the store.
template <typename F>
void Guarded(const std::string& what, F&& step) {
    // Callers get no result, so they read failure from what the step left behind: CutLegacyKey's
    // answer stays empty, and SaveBuckets does not count the bucket as written.
    try {
        step();
    } catch (const std::exception& e) {
        Debugger::Error(what + " failed: " + e.what());
    } catch (...) {
        Debugger::Error(what + " failed");
    }
}

std::string_view Trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// Accepts a whole decimal number with blanks around it: " +42 " gives 42, while "42x", empty text
// and 9223372036854775808, one past the int64 maximum, give no value.
std::optional<int64_t> ParseInt64(std::string_view text) {
    text = Trimmed(text);
    // std::from_chars does not accept a leading plus, so one is dropped; "+-5" keeps its plus and
    // is rejected instead of reading as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also succeeds on a numeric prefix, so end must have reached the last character.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Same rules as ParseInt64. from_chars ignores the locale: "1.5" parses everywhere, while "1,5"
// stops at the comma and gives no value.
std::optional<float> ParseFloat(std::string_view text) {
    text = Trimmed(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// A JSON true or false counts as 1 or 0, so GetInt and GetBool read a flag stored in either form.
int32_t IntOf(const JsonValue& value, int32_t defaultValue) {
    if (const bool* b = value.AsBool()) return *b ? 1 : 0;
    return value.ToInt32(defaultValue);
}

// Text is parsed too: a stored "2.5" reads as 2.5, and text that is no number gives defaultValue.
float FloatOf(const JsonValue& value, float defaultValue) {
    if (const std::string* text = value.AsString()) return ParseFloat(*text).value_or(defaultValue);
    return value.ToFloat(defaultValue);
}

// The flat entry an older build kept under the bare key, if any.
std::shared_ptr<platform::IPreferenceStore> LegacyStoreHolding(const std::string& key) {
    auto store = platform::Prefs::Store();
    return store && store->HasKey(key) ? store : nullptr;
}

}  // namespace

SaveDataManager::SaveDataManager() = default;
SaveDataManager::~SaveDataManager() = default;

// No separator goes in between: "BUCKET_AMOUNT" with sub-key "3" becomes "BUCKET_AMOUNT3". Stored
// values are looked up by this text, so changing its form would leave existing saves unread.
std::string SaveDataManager::TableKey(const std::string& key, const std::string& subKey) {
    return subKey.empty() ? key : key + subKey;
}

void SaveDataManager::Initialise(IDelegate* saveDataDelegate, const std::vector<ServerInterface*>& serverInterfaces) {
    if (m_initialised) {
        // A second load would drop every unsaved change.
        Debugger::Warning("Initialise() - the save store is already initialised", SharedSystems::SAVE_DATA);
        return;
    }
    m_delegate = saveDataDelegate;
    m_serverInterfaces = serverInterfaces;
    // The raw-pointer routing table is emptied before the containers that own its buckets. Buckets
    // added before this call are dropped too.
    m_keyBucketDict.clear();
    m_storageKeyBucketDict.clear();
    m_buckets.clear();

    Guarded("CreateBuckets()", [this] { CreateBuckets(); });
    // The passes walk a copy, because a bucket that is handed this manager may call AddBucket and
    // change m_buckets.
    const BucketList buckets = m_buckets;
    for (const BucketPtr& bucket : buckets) {
        Guarded("AddKeys() of " + bucket->GetBucketKey(), [&] { bucket->AddKeys(m_keyBucketDict); });
    }
    // Loading starts after the key pass, and transfers after loading, so a move finds both ends
    // routed and filled. Old keys are removed last, since a transfer may still need their entries.
    for (const BucketPtr& bucket : buckets) {
        Guarded("LoadFromDisk() of " + bucket->GetBucketKey(), [&] { bucket->LoadFromDisk(); });
    }
    Guarded("TransferAnyDataBetweenBuckets()", [this] { TransferAnyDataBetweenBuckets(); });
    for (const BucketPtr& bucket : buckets) {
        Guarded("RemoveAnyOldKeys() of " + bucket->GetBucketKey(), [&] { bucket->RemoveAnyOldKeys(*this); });
    }

    // The plug-ins may not outlive this call.
    m_delegate = nullptr;
    m_serverInterfaces.clear();
    // From here on AddBucket registers keys and loads by itself; until now the passes above did
    // that.
    m_initialised = true;
}

bool SaveDataManager::WantsServerTransfer() { return false; }

void SaveDataManager::AddBuckets(const BucketList& buckets, const char* source) {
    for (const BucketPtr& bucket : buckets) {
        if (bucket) {
            AddBucket(bucket, false);
        } else {
            Debugger::Error(std::string("CreateBuckets() - ") + source + " gave an empty bucket");
        }
    }
}

void SaveDataManager::CreateBuckets() {
    // The SDK buckets go in first and so claim their bucket keys: AddBuckets never replaces, and a
    // plug-in's bucket with a key already taken is refused.
    AddBuckets({std::make_shared<BucketDevice>(), std::make_shared<BucketUseStats>(),
                std::make_shared<BucketDebug>(), std::make_shared<BucketGameCore>(), std::make_shared<BucketCore>(),
                std::make_shared<BucketAds>(), std::make_shared<BucketGDPR>(), std::make_shared<BucketXPromo>(),
                std::make_shared<BucketAudio>(), std::make_shared<BucketRating>(), std::make_shared<BucketHaptic>(),
                std::make_shared<BucketAnalyticsProviderLocalStorage>(), std::make_shared<BucketAnalytics>(),
                std::make_shared<BucketAttribution>()},
               "the SDK");
    for (ServerInterface* server : m_serverInterfaces) {
        if (server == nullptr) continue;
        BucketList serverBuckets;
        // A throw leaves serverBuckets empty, and the loop goes on with the next interface.
        Guarded("GetServerBuckets()", [&] { serverBuckets = server->GetServerBuckets(); });
        AddBuckets(serverBuckets, "a server interface");
    }
    if (m_delegate != nullptr) {
        BucketList projectBuckets;
        // The list is filled in place, so buckets appended before a throw are still added below.
        Guarded("CreateProjectBuckets()", [&] { m_delegate->CreateProjectBuckets(projectBuckets); });
        AddBuckets(projectBuckets, "the save-data interface");
    }
}

void SaveDataManager::TransferAnyDataBetweenBuckets() {
    const BucketList buckets = m_buckets;
    for (const BucketPtr& bucket : buckets) {
        Guarded("TransferAnyKeysToAnotherBucket() of " + bucket->GetBucketKey(),
                [&] { bucket->TransferAnyKeysToAnotherBucket(*this); });
    }
}

void SaveDataManager::AddBucket(const BucketPtr& bucket, bool allowReplace) {
    if (!bucket) return;
    const std::string bucketKey = bucket->GetBucketKey();
    auto known = m_storageKeyBucketDict.find(bucketKey);
    if (known != m_storageKeyBucketDict.end()) {
        if (!allowReplace) {
            Debugger::Error(
                "AddBucket() - a bucket is trying to be added with the same Key of another that has already been "
                "added, bucket key: " +
                bucketKey);
            return;
        }
        // The raw pointer stays valid during the cleanup, because the dictionary entry owns the
        // old bucket until it is overwritten below.
        BucketBase* old = known->second.get();
        std::erase_if(m_buckets, [old](const BucketPtr& b) { return b.get() == old; });
        // The routing table must not keep pointing at the dropped bucket.
        for (auto it = m_keyBucketDict.begin(); it != m_keyBucketDict.end();) {
            it = it->second == old ? m_keyBucketDict.erase(it) : std::next(it);
        }
        known->second = bucket;
    } else {
        m_storageKeyBucketDict.insert_or_assign(bucketKey, bucket);
    }
    // A replacement joins at the end, not in the old bucket's place, which changes its turn in
    // saving and in CutLegacyKey.
    m_buckets.push_back(bucket);
    if (m_initialised) {
        // A late bucket must hold its stored data before its first write.
        bucket->AddKeys(m_keyBucketDict);
        bucket->LoadFromDisk();
    }
}

// Expects the bare key without a sub-key. The pointer does not own the bucket, so do not keep it
// across an AddBucket that may replace it.
BucketBase* SaveDataManager::GetBucketForKey(const std::string& key) const {
    auto it = m_keyBucketDict.find(key);
    if (it == m_keyBucketDict.end()) {
        Debugger::Error("Could not find bucket key for param key: " + key);
        return nullptr;
    }
    return it->second;
}

const BucketList& SaveDataManager::GetBuckets() const { return m_buckets; }

bool SaveDataManager::KeyExists(const std::string& key) const { return m_keyBucketDict.contains(key); }

// Tells two cases apart: a null bucket means the key is not registered, while a null value with a
// bucket means nothing is stored, which lets callers try the legacy store.
const JsonValue* SaveDataManager::Find(const std::string& key, const std::string& subKey, BucketBase*& bucket) const {
    bucket = GetBucketForKey(key);
    return bucket ? bucket->FindValue(TableKey(key, subKey)) : nullptr;
}

// Tries the bucket, then the legacy store, then defaultValue. The legacy lookup uses the bare key,
// and a value found there is returned without being copied into the bucket.
int32_t SaveDataManager::GetInt(const std::string& key, const std::string& subKey, int32_t defaultValue) const {
    BucketBase* bucket = nullptr;
    const JsonValue* value = Find(key, subKey, bucket);
    if (!bucket) return defaultValue;
    if (value) return IntOf(*value, defaultValue);
    if (auto legacy = LegacyStoreHolding(key)) return legacy->GetInt(key, defaultValue);
    return defaultValue;
}

// Takes text, the form SetLong writes, so a 16-digit value such as 9007199254740993 comes back
// exact. A missing value or a JSON number gives defaultValue.
int64_t SaveDataManager::GetLong(const std::string& key, const std::string& subKey, int64_t defaultValue) const {
    BucketBase* bucket = nullptr;
    const JsonValue* value = Find(key, subKey, bucket);
    if (!value || !value->IsString()) return defaultValue;
    return ParseInt64(*value->AsString()).value_or(0);
}

float SaveDataManager::GetFloat(const std::string& key, const std::string& subKey, float defaultValue) const {
    BucketBase* bucket = nullptr;
    const JsonValue* value = Find(key, subKey, bucket);
    if (!bucket) return defaultValue;
    if (value) return FloatOf(*value, defaultValue);
    if (auto legacy = LegacyStoreHolding(key)) return legacy->GetFloat(key, defaultValue);
    return defaultValue;
}

// Just 1 counts as true, so a stored 2 reads as false. The default makes the same trip: true goes
// in as 1 and, with nothing stored, compares equal again.
bool SaveDataManager::GetBool(const std::string& key, const std::string& subKey, bool defaultValue) const {
    return GetInt(key, subKey, defaultValue ? 1 : 0) == 1;
}

std::string SaveDataManager::GetString(const std::string& key, const std::string& subKey,
                                       const std::string& defaultValue) const {
    BucketBase* bucket = nullptr;
    const JsonValue* value = Find(key, subKey, bucket);
    if (!bucket) return defaultValue;
    // A value of another kind gives defaultValue without asking the legacy store.
    if (value) return value->IsString() ? *value->AsString() : defaultValue;
    if (auto legacy = LegacyStoreHolding(key)) return legacy->GetString(key, defaultValue);
    return defaultValue;
}

std::optional<std::string> SaveDataManager::ReadText(const std::string& key, const std::string& subKey) const {
    BucketBase* bucket = nullptr;
    const JsonValue* value = Find(key, subKey, bucket);
    if (!bucket) return std::nullopt;
    if (value) return value->IsString() ? std::optional<std::string>(*value->AsString()) : std::nullopt;
    if (auto legacy = LegacyStoreHolding(key)) return legacy->GetString(key);
    return std::nullopt;
}

std::optional<JsonValue> SaveDataManager::ReadHolder(const std::string& key, const std::string& subKey) const {
    std::optional<std::string> text = ReadText(key, subKey);
    // Empty text counts as no collection and passes without a warning, unlike text that does not
    // decode to a table.
    if (!text || text->empty()) return std::nullopt;
    JsonValue holder = JsonSerializer::JsonDecode(*text);
    if (!holder.IsTable()) {
        Debugger::Warning("Could not read the saved collection under key: " + TableKey(key, subKey),
                          SharedSystems::SAVE_DATA);
        return std::nullopt;
    }
    return holder;
}

// The collection becomes one string value: a list of 1 and 2 is kept as the text
// {"savedList":[1,2]}. If encoding fails, the previous value stays.
void SaveDataManager::WriteHolder(const std::string& key, const std::string& subKey, Utils::JsonTable holder) {
    std::optional<std::string> text = JsonSerializer::JsonEncode(JsonValue(std::move(holder)));
    if (!text) {
        Debugger::Error("Could not encode the collection for key: " + TableKey(key, subKey));
        return;
    }
    SetString(key, subKey, *text);
}

// For an unregistered key GetBucketForKey logs an error and the value is dropped.
void SaveDataManager::SetValue(const std::string& key, const std::string& subKey, JsonValue value) {
    if (BucketBase* bucket = GetBucketForKey(key)) bucket->SetValue(TableKey(key, subKey), std::move(value));
}

void SaveDataManager::SetInt(const std::string& key, const std::string& subKey, int32_t value) {
    SetValue(key, subKey, JsonValue(value));
}

void SaveDataManager::SetLong(const std::string& key, const std::string& subKey, int64_t value) {
    // Text, because the JSON writer keeps at most 15 significant digits.
    SetValue(key, subKey, JsonValue(std::to_string(value)));
}

void SaveDataManager::SetFloat(const std::string& key, const std::string& subKey, float value) {
    SetValue(key, subKey, JsonValue(value));
}

void SaveDataManager::SetBool(const std::string& key, const std::string& subKey, bool value) {
    SetValue(key, subKey, JsonValue(value ? 1 : 0));
}

void SaveDataManager::SetString(const std::string& key, const std::string& subKey, const std::string& value) {
    SetValue(key, subKey, JsonValue(value));
}

void SaveDataManager::DeleteKey(const std::string& key, const std::string& subKey) {
    if (BucketBase* bucket = GetBucketForKey(key)) bucket->DeleteKey(TableKey(key, subKey));
}

void SaveDataManager::DeleteKey(const std::string& key) { DeleteKey(key, std::string()); }

void SaveDataManager::DeleteKeyAndSubkeys(const std::string& key) {
    if (BucketBase* bucket = GetBucketForKey(key)) bucket->DeleteKeyAndSubkeys(key);
}

void SaveDataManager::TransferBucketKeyAndSubkeys(const std::string& oldKey, const std::string& newKey) {
    BucketBase* from = GetBucketForKey(oldKey);
    BucketBase* to = GetBucketForKey(newKey);
    // Both keys must be registered, so an old key has to stay in a bucket's AddKeys for as long as
    // its data may need moving.
    if (from && to) from->TransferKeyAndSubkeys(oldKey, newKey, *to);
}

void SaveDataManager::DeleteAll() {
    for (const BucketPtr& bucket : m_buckets) bucket->DeleteAll();
}

std::string SaveDataManager::CutLegacyKey(const std::string& fullKey) {
    // Buckets are asked in the order they were added; an empty answer or a throw passes the
    // question to the next one.
    for (const BucketPtr& bucket : m_buckets) {
        std::optional<std::string> cut;
        Guarded("CutLegacyKey() of " + bucket->GetBucketKey(), [&] { cut = bucket->CutLegacyKey(fullKey); });
        if (cut && !cut->empty()) return *cut;
    }
    return fullKey;
}

void SaveDataManager::SaveAllBuckets() { SaveBuckets(m_buckets); }

bool SaveDataManager::SaveBucket(const std::string& bucketKey) {
    auto found = m_storageKeyBucketDict.find(bucketKey);
    return found != m_storageKeyBucketDict.end() && found->second && SaveBuckets({found->second});
}

bool SaveDataManager::SaveBuckets(const BucketList& toWrite) {
    std::vector<BucketBase*> written;
    // toWrite may be m_buckets itself, so the copy protects the loop if a SaveToDisk adds a
    // bucket. It also keeps the buckets alive for the raw pointers in written.
    const BucketList buckets = toWrite;
    for (const BucketPtr& bucket : buckets) {
        Guarded("SaveToDisk() of " + bucket->GetBucketKey(), [&] {
            if (bucket->SaveToDisk()) written.push_back(bucket.get());
        });
    }
    // The flush runs even when no bucket was written, so true means that the store saved, not that
    // something had changed.
    auto store = platform::Prefs::Store();
    if (store && store->Save()) return true;
    // Not durable: keep the buckets changed so the next save writes them again.
    for (BucketBase* bucket : written) bucket->m_needsSaveToDisk = true;
    Debugger::Error("Save() - the preference store could not save; " + std::to_string(written.size()) +
                    " written bucket(s) stay changed for the next save");
    return false;
}

void SaveDataManager::Save() { SaveAllBuckets(); }

bool SaveDataManager::SaveBucketOfKey(const std::string& key) {
    BucketBase* bucket = GetBucketForKey(key);
    return bucket && SaveBucket(bucket->GetBucketKey());
}

void SaveDataManager::DoOnApplicationPause(bool paused) {
    if (paused) SaveAllBuckets();
}

void SaveDataManager::DoOnApplicationQuit() {
    Debugger::Log("DoOnApplicationQuit", SharedSystems::SERVER);
    SaveAllBuckets();
}

}  // namespace ZUDiru::SaveData
