#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::liveops {

// A value of one profile field as reported to the storage.
using ProfileValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

// The player's profile roots, one text file per root under the user's folder
// (<folder>/<user id>/<key>.json), plus the cache the records report their
// field changes to. The storage keeps texts; the records serialise themselves.
//
// Saving: a record root attaches a serialiser; every change report marks the
// storage changed, and Save (the client calls it once per frame, and on
// Flush) writes each attached root whose text differs from what was last
// written. Main thread only.
class ProfileStorage {
public:
    struct ReadResult {
        bool ok = false;
        std::optional<std::string> text;  // nullopt: nothing stored yet
        std::string error;
    };

    ProfileStorage() = default;
    explicit ProfileStorage(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    void SetFolder(std::filesystem::path folder) { m_folder = std::move(folder); }
    const std::filesystem::path& Folder() const { return m_folder; }

    // Nullopt when the id is not a safe id (platform/liveops/LiveOpsIds.h).
    std::optional<std::filesystem::path> UserFolder(const std::string& userId) const;
    std::optional<std::filesystem::path> RootPath(const std::string& userId, const std::string& key) const;

    ReadResult Read(const std::string& userId, const std::string& key) const;
    bool Write(const std::string& userId, const std::string& key, const std::string& text);
    bool Clear(const std::string& userId, const std::string& key);

    // The cache. Register gives a field's current value and, optionally, how
    // to apply a value to the record; ReportChange records a new value.
    void Register(const std::string& path, ProfileValue value, std::function<void(const ProfileValue&)> setter = {});
    void ReportChange(const std::string& path, ProfileValue value);
    std::optional<ProfileValue> CachedValue(const std::string& path) const;
    // Runs the registered setter; false when the path has none.
    bool Apply(const std::string& path, const ProfileValue& value);

    using ChangeListener = std::function<void(const std::string& path, const ProfileValue& value)>;
    uint64_t AddChangeListener(ChangeListener listener);
    void RemoveChangeListener(uint64_t token);

    uint64_t Attach(const std::string& userId, const std::string& key, std::function<std::string()> serialise);
    void Detach(uint64_t token);
    void MarkChanged() { m_changed = true; }
    bool HasUnsavedChanges() const { return m_changed; }
    void Save();

private:
    struct CacheEntry {
        ProfileValue value;
        std::function<void(const ProfileValue&)> setter;
    };
    struct Attached {
        std::string userId;
        std::string key;
        std::function<std::string()> serialise;
        std::optional<std::string> lastWritten;
    };

    std::filesystem::path m_folder;
    std::map<std::string, CacheEntry> m_cache;
    std::map<uint64_t, ChangeListener> m_listeners;
    std::map<uint64_t, Attached> m_attached;
    uint64_t m_nextToken = 1;
    bool m_changed = false;
};

} // namespace platform::liveops
