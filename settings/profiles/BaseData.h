#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/JsonValue.h"
#include "platform/liveops/ProfileStorage.h"

namespace Balancy::Data {

// A text field of a record; null until set.
using Text = std::optional<std::string>;

// Base of the player's profile records. A record lives in the LiveOps profile
// storage once its root is attached there: every setter that changes a value
// reports it (path + storage name) to the storage's cache, and the storage
// writes the root's text. A record that is not attached only stores values.
// Main thread only.
class BaseData : public std::enable_shared_from_this<BaseData> {
public:
    virtual ~BaseData();

    virtual std::string_view TypeName() const = 0;

    // Creates each nested record that is still absent (from the storage
    // defaults, as Instantiate does) and links nested records and lists, so a
    // change inside them marks this record changed.
    virtual void InitParams() = 0;
    // Registers every field with the storage's cache under path followed by
    // its storage name: values with a setter action, nested records and
    // lists as objects.
    virtual void AddAllParamsToCache(const std::string& path) = 0;

    // The record as a table of storage names (every field, nulls included).
    virtual ZUDiru::Utils::JsonTable ToJson() const = 0;
    // Takes the values the table holds with the right kinds; every other
    // field keeps its value. Reports nothing: this is loading, not a change.
    virtual void FromJson(const ZUDiru::Utils::JsonTable& table) = 0;

    bool IsAttached() const { return m_storage != nullptr; }
    const std::string& Path() const { return m_path; }

    // Internal: the link of a nested record to the one holding it, and its
    // place in the storage (null storage: not attached).
    void LinkTo(const std::shared_ptr<BaseData>& parent);
    void AttachAt(platform::liveops::ProfileStorage* storage, std::string path);
    // A nested record or list changed: marks the chain up to the root.
    void NotifyChanged();

protected:
    BaseData() = default;
    BaseData(const BaseData&) = delete;
    BaseData& operator=(const BaseData&) = delete;

    // Stores the value; when it differs, reports it under path + storage name.
    template <class T>
    void SetField(T& field, T value, const char* storageName) {
        if (field == value) return;
        field = std::move(value);
        ReportChange(storageName, ToProfileValue(field));
    }

    void ReportChange(const char* storageName, platform::liveops::ProfileValue value);
    // The root marks the storage changed; others pass it up.
    virtual void OnChanged();

    platform::liveops::ProfileStorage* Storage() const { return m_storage; }

public:
    static platform::liveops::ProfileValue ToProfileValue(bool value) { return value; }
    static platform::liveops::ProfileValue ToProfileValue(int32_t value) { return value; }
    static platform::liveops::ProfileValue ToProfileValue(int64_t value) { return value; }
    static platform::liveops::ProfileValue ToProfileValue(const Text& value) {
        if (!value) return std::monostate{};
        return *value;
    }
    // A value of another kind (or a number out of range) gives nullopt.
    template <class T>
    static std::optional<T> FromProfileValue(const platform::liveops::ProfileValue& value);

private:
    std::weak_ptr<BaseData> m_parent;
    platform::liveops::ProfileStorage* m_storage = nullptr;
    std::string m_path;
};

template <>
std::optional<bool> BaseData::FromProfileValue<bool>(const platform::liveops::ProfileValue& value);
template <>
std::optional<int32_t> BaseData::FromProfileValue<int32_t>(const platform::liveops::ProfileValue& value);
template <>
std::optional<int64_t> BaseData::FromProfileValue<int64_t>(const platform::liveops::ProfileValue& value);
template <>
std::optional<Text> BaseData::FromProfileValue<Text>(const platform::liveops::ProfileValue& value);

// Base of a profile root: the record the storage keeps as one text per user
// and key. Attach hands the storage a serialiser; Detach takes it back (after
// a clear, so a dropped root never writes its old values again).
class ParentBaseData : public BaseData {
public:
    ~ParentBaseData() override;

    void Attach(platform::liveops::ProfileStorage& storage, const std::string& userId, const std::string& key);
    void Detach();
    // The root's JSON text; nullopt (after an error line) when it cannot be written.
    std::optional<std::string> Serialise() const;

    const std::string& UserId() const { return m_userId; }
    const std::string& Key() const { return m_key; }

protected:
    void OnChanged() override;

private:
    platform::liveops::ProfileStorage* m_attachedTo = nullptr;
    uint64_t m_token = 0;
    std::string m_userId;
    std::string m_key;
};

}  // namespace Balancy::Data
