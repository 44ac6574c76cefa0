#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace platform {

// A stored preference keeps its type: int, float or text.
using PreferenceValue = std::variant<std::int32_t, float, std::string>;

// The key-value preference store. Set*, DeleteKey and DeleteAll act at once
// for readers of the same store; Save makes everything since the last Save
// durable in one step. A key holds one value: a Set of another type replaces
// it, and a Get of another type than the stored one answers its default.
class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;

    virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;

    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;

    virtual std::string GetString(const std::string& key, const std::string& defaultValue = {}) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // False when the changes could not be made durable; they stay pending
    // and the next Save tries again.
    virtual bool Save() = 0;
};

} // namespace platform
