#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/save/BucketBase.h"
#include "core/json/JsonValue.h"
#include "core/json/OrderedMap.h"

namespace ZUDiru {
class ServerInterface;
}

namespace ZUDiru::SaveData {

namespace detail {

// Element codec of the list and dictionary holders.
template <typename T>
Utils::JsonValue ToJson(const T& value) {
    if constexpr (std::is_enum_v<T>) {
        return Utils::JsonValue(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, Utils::JsonValue>) {
        return value;
    } else {
        static_assert(std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_same_v<T, float> ||
                          std::is_same_v<T, std::string>,
                      "save-data lists hold bool, integers, float, text, enums or JSON values");
        return Utils::JsonValue(value);
    }
}

// False (value untouched) when the element is of another kind.
template <typename T>
bool FromJson(const Utils::JsonValue& json, T& value) {
    if constexpr (std::is_enum_v<T>) {
        if (!json.IsNumber()) return false;
        value = static_cast<T>(json.ToInt64());
        return true;
    } else if constexpr (std::is_same_v<T, Utils::JsonValue>) {
        value = json;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (const bool* b = json.AsBool()) value = *b;
        else if (json.IsInteger()) value = json.ToInt64() != 0;
        else return false;
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (!json.IsNumber()) return false;
        value = static_cast<T>(json.ToInt64());
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        if (!json.IsNumber()) return false;
        value = json.ToFloat();
        return true;
    } else {
        static_assert(std::is_same_v<T, std::string>, "unsupported save-data element type");
        const std::string* text = json.AsString();
        if (!text) return false;
        value = *text;
        return true;
    }
}

template <typename T>
Utils::JsonList ToJsonList(const std::vector<T>& list) {
    Utils::JsonList out;
    out.reserve(list.size());
    for (const T& item : list) out.push_back(ToJson(item));
    return out;
}

// An element of another kind reads as T{} so keys and values stay paired.
template <typename T>
std::vector<T> FromJsonList(const Utils::JsonValue* json) {
    std::vector<T> out;
    if (json == nullptr || !json->IsList()) return out;
    out.reserve(json->AsList()->size());
    for (const Utils::JsonValue& item : *json->AsList()) {
        T value{};
        FromJson(item, value);
        out.push_back(std::move(value));
    }
    return out;
}

}  // namespace detail

// The save store: typed values by key and optional sub-key, routed by the bare
// key to the bucket that registered it. The table key is the key followed
// directly by the sub-key. Main thread only.
class SaveDataManager {
public:
    // The game's save-data plug-in.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual void CreateProjectBuckets(BucketList& bucketsToAdd) = 0;
    };

    static constexpr const char* LIST_SAVED_LIST = "savedList";
    static constexpr const char* DICTIONARY_KEY = "key";
    static constexpr const char* DICTIONARY_VALUE = "value";

    SaveDataManager();
    virtual ~SaveDataManager();

    SaveDataManager(const SaveDataManager&) = delete;
    SaveDataManager& operator=(const SaveDataManager&) = delete;

    // Creates the buckets (SDK, then each server interface's, then the
    // delegate's), routes their keys and loads them. Both may be absent; the
    // plug-ins are only used during this call. Runs once.
    void Initialise(IDelegate* saveDataDelegate, const std::vector<ServerInterface*>& serverInterfaces);
    // Writes the changed buckets when going to the background.
    void DoOnApplicationPause(bool paused);
    void DoOnApplicationQuit();
    // Writes every changed bucket now, then flushes the preference store.
    void Save();
    // Writes one bucket now when it changed, then flushes the preference store.
    // False when nothing could be made durable.
    bool SaveBucket(const std::string& bucketKey);
    // The same for the bucket that registered the key.
    bool SaveBucketOfKey(const std::string& key);

    int32_t GetInt(const std::string& key, const std::string& subKey, int32_t defaultValue) const;
    int64_t GetLong(const std::string& key, const std::string& subKey, int64_t defaultValue) const;
    float GetFloat(const std::string& key, const std::string& subKey, float defaultValue) const;
    bool GetBool(const std::string& key, const std::string& subKey, bool defaultValue) const;
    std::string GetString(const std::string& key, const std::string& subKey, const std::string& defaultValue) const;

    void SetInt(const std::string& key, const std::string& subKey, int32_t value);
    void SetLong(const std::string& key, const std::string& subKey, int64_t value);
    void SetFloat(const std::string& key, const std::string& subKey, float value);
    void SetBool(const std::string& key, const std::string& subKey, bool value);
    void SetString(const std::string& key, const std::string& subKey, const std::string& value);
    // The common write path of every setter.
    void SetValue(const std::string& key, const std::string& subKey, Utils::JsonValue value);

    // Stored as {"savedList":[...]}.
    template <typename T>
    std::vector<T> GetList(const std::string& key, const std::string& subKey) const {
        std::optional<Utils::JsonValue> holder = ReadHolder(key, subKey);
        if (!holder) return {};
        return detail::FromJsonList<T>(holder->Find(LIST_SAVED_LIST));
    }

    template <typename T>
    void SetList(const std::string& key, const std::string& subKey, const std::vector<T>& list) {
        Utils::JsonTable holder;
        holder.insert_or_assign(LIST_SAVED_LIST, Utils::JsonValue(detail::ToJsonList(list)));
        WriteHolder(key, subKey, std::move(holder));
    }

    // Stored as {"key":[...],"value":[...]} in the dictionary's order. A key
    // seen twice keeps its first value; unpaired entries are dropped.
    template <typename K, typename V>
    Utils::OrderedMap<K, V> GetDictionary(const std::string& key, const std::string& subKey) const {
        Utils::OrderedMap<K, V> result;
        std::optional<Utils::JsonValue> holder = ReadHolder(key, subKey);
        if (!holder) return result;
        std::vector<K> keys = detail::FromJsonList<K>(holder->Find(DICTIONARY_KEY));
        std::vector<V> values = detail::FromJsonList<V>(holder->Find(DICTIONARY_VALUE));
        const size_t count = keys.size() < values.size() ? keys.size() : values.size();
        for (size_t i = 0; i < count; ++i) result.try_emplace(std::move(keys[i]), std::move(values[i]));
        return result;
    }

    template <typename K, typename V>
    void SetDictionary(const std::string& key, const std::string& subKey, const Utils::OrderedMap<K, V>& dictionary) {
        Utils::JsonList keys;
        Utils::JsonList values;
        for (const auto& [k, v] : dictionary) {
            keys.push_back(detail::ToJson(k));
            values.push_back(detail::ToJson(v));
        }
        Utils::JsonTable holder;
        holder.insert_or_assign(DICTIONARY_KEY, Utils::JsonValue(std::move(keys)));
        holder.insert_or_assign(DICTIONARY_VALUE, Utils::JsonValue(std::move(values)));
        WriteHolder(key, subKey, std::move(holder));
    }

    // Whether a bucket registered the key (says nothing about a stored value).
    bool KeyExists(const std::string& key) const;
    void DeleteKey(const std::string& key, const std::string& subKey);
    void DeleteKey(const std::string& key);
    void DeleteKeyAndSubkeys(const std::string& key);
    // Moves a key and its sub-keys to the bucket of the new key.
    void TransferBucketKeyAndSubkeys(const std::string& oldKey, const std::string& newKey);
    // Empties every bucket; the next write stores empty tables.
    void DeleteAll();
    // The first bucket's answer, else the full key.
    std::string CutLegacyKey(const std::string& fullKey);

    // A second bucket with a known bucket key is refused unless allowReplace.
    void AddBucket(const BucketPtr& bucket, bool allowReplace);
    // Null (with an error line) when no bucket registered the bare key.
    BucketBase* GetBucketForKey(const std::string& key) const;
    // In the order they were added.
    const BucketList& GetBuckets() const;

    static std::string TableKey(const std::string& key, const std::string& subKey);

protected:
    virtual bool WantsServerTransfer();
    virtual void CreateBuckets();
    virtual void TransferAnyDataBetweenBuckets();

    // Plug-ins of the running Initialise; cleared when it ends.
    IDelegate* m_delegate = nullptr;
    std::vector<ServerInterface*> m_serverInterfaces;

private:
    // Writes the changed buckets among these, then flushes the store.
    bool SaveBuckets(const BucketList& buckets);
    void SaveAllBuckets();
    // The stored value, else null (no legacy fallback).
    const Utils::JsonValue* Find(const std::string& key, const std::string& subKey, BucketBase*& bucket) const;
    std::optional<std::string> ReadText(const std::string& key, const std::string& subKey) const;
    std::optional<Utils::JsonValue> ReadHolder(const std::string& key, const std::string& subKey) const;
    void WriteHolder(const std::string& key, const std::string& subKey, Utils::JsonTable holder);
    void AddBuckets(const BucketList& buckets, const char* source);

    KeyBucketTable m_keyBucketDict;
    Utils::OrderedMap<std::string, BucketPtr> m_storageKeyBucketDict;
    BucketList m_buckets;
    bool m_initialised = false;
};

}  // namespace ZUDiru::SaveData
