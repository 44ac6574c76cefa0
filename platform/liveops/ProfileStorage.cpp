/*
 * Keeps profile texts as files and field values in a cache, and links the two through one changed
 * flag. ReportChange stores a value, raises the flag and tells the listeners; the next Save asks
 * the attached serialisers for their texts and writes those that differ from lastWritten. Read,
 * Write and Clear get their file from RootPath, so an unsafe id or an unset folder stops them
 * before the disk is touched. Listeners and attached roots draw tokens from one counter that
 * starts at 1, which leaves 0 to mean refused.
 */
#include "platform/liveops/ProfileStorage.h"

#include "platform/files/Files.h"
#include "platform/liveops/LiveOpsIds.h"
#include "platform/system/PlatformLog.h"

#include <exception>

namespace platform::liveops {

namespace fs = std::filesystem;

std::optional<fs::path> ProfileStorage::UserFolder(const std::string& userId) const
{
    if (!IsSafeId(userId) || m_folder.empty())
        return std::nullopt;
    return m_folder / userId;
}

std::optional<fs::path> ProfileStorage::RootPath(const std::string& userId, const std::string& key) const
{
    auto folder = UserFolder(userId);
    if (!folder || !IsSafeId(key))
        return std::nullopt;
    // User "LocalUser" with key "main" gives LocalUser/main.json under the folder.
    return *folder / (key + ".json");
}

ProfileStorage::ReadResult ProfileStorage::Read(const std::string& userId, const std::string& key) const
{
    ReadResult result;
    auto path = RootPath(userId, key);
    if (!path) {
        result.error = "not a valid user id or profile key";
        return result;
    }
    if (!Files::Exists(*path)) {
        // A missing file is a success without text, so callers can tell it from a failed read.
        result.ok = true;
        return result;
    }
    std::string error;
    result.text = Files::ReadAll(*path, &error);
    result.ok = result.text.has_value();
    result.error = error;
    return result;
}

bool ProfileStorage::Write(const std::string& userId, const std::string& key, const std::string& text)
{
    auto path = RootPath(userId, key);
    if (!path) {
        PlatformLog::Error("LiveOps: profile not written: not a valid user id or profile key");
        return false;
    }
    std::string error;
    if (!Files::CreateDirectories(path->parent_path(), &error) || !Files::WriteAtomic(*path, text, &error)) {
        PlatformLog::Error("LiveOps: profile not written: " + error);
        return false;
    }
    return true;
}

bool ProfileStorage::Clear(const std::string& userId, const std::string& key)
{
    auto path = RootPath(userId, key);
    if (!path)
        return false;
    std::string error;
    if (!Files::Remove(*path, &error)) {
        PlatformLog::Error("LiveOps: profile not cleared: " + error);
        return false;
    }
    // With the last text forgotten, the next Save that finds a change writes this root even if its
    // serialiser still returns the same text.
    for (auto& [token, attached] : m_attached) {
        if (attached.userId == userId && attached.key == key)
            attached.lastWritten.reset();
    }
    return true;
}

void ProfileStorage::Register(const std::string& path, ProfileValue value,
                              std::function<void(const ProfileValue&)> setter)
{
    // Registering a path again replaces the setter too, so leaving it out drops the earlier one.
    // Neither the changed flag nor the listeners are touched.
    m_cache.insert_or_assign(path, CacheEntry{std::move(value), std::move(setter)});
}

void ProfileStorage::ReportChange(const std::string& path, ProfileValue value)
{
    // An unregistered path gets an entry without a setter here, while a registered one keeps its
    // setter.
    auto& entry = m_cache[path];
    entry.value = value;
    m_changed = true;
    // A listener may add or remove listeners; walk a copy.
    const auto listeners = m_listeners;
    // A listener removed during this loop is still called for the current change, and one that
    // throws does not stop the rest.
    for (const auto& [token, listener] : listeners) {
        try {
            listener(path, value);
        } catch (const std::exception& e) {
            PlatformLog::Error(std::string("LiveOps: profile change listener failed: ") + e.what());
        } catch (...) {
            PlatformLog::Error("LiveOps: profile change listener failed");
        }
    }
}

std::optional<ProfileValue> ProfileStorage::CachedValue(const std::string& path) const
{
    auto it = m_cache.find(path);
    if (it == m_cache.end())
        return std::nullopt;
    return it->second.value;
}

bool ProfileStorage::Apply(const std::string& path, const ProfileValue& value)
{
    auto it = m_cache.find(path);
    if (it == m_cache.end() || !it->second.setter)
        return false;
    // Calling a copy keeps the function alive if the setter registers the same path again and
    // replaces the entry.
    auto setter = it->second.setter;
    try {
        setter(value);
    } catch (...) {
        PlatformLog::Error("LiveOps: profile setter failed");
        return false;
    }
    return true;
}

uint64_t ProfileStorage::AddChangeListener(ChangeListener listener)
{
    if (!listener)
        return 0;
    const uint64_t token = m_nextToken++;
    m_listeners.emplace(token, std::move(listener));
    return token;
}

void ProfileStorage::RemoveChangeListener(uint64_t token)
{
    m_listeners.erase(token);
}

uint64_t ProfileStorage::Attach(const std::string& userId, const std::string& key,
                                std::function<std::string()> serialise)
{
    if (!serialise || !RootPath(userId, key)) {
        PlatformLog::Error("LiveOps: profile root not attached: not a valid user id or profile key");
        return 0;
    }
    const uint64_t token = m_nextToken++;
    // Without a last text, the first Save after a change writes the root whatever the file already
    // holds.
    m_attached.emplace(token, Attached{userId, key, std::move(serialise), std::nullopt});
    return token;
}

void ProfileStorage::Detach(uint64_t token)
{
    // Nothing is written here, so changes not yet saved must go through Save before the root is
    // detached.
    m_attached.erase(token);
}

void ProfileStorage::Save()
{
    if (!m_changed)
        return;
    // Lowered before the serialisers run, so that a change they report, or a write that fails
    // below, raises it again for the next Save.
    m_changed = false;
    // A serialiser may attach or detach roots; walk the tokens taken now.
    std::vector<uint64_t> tokens;
    for (const auto& entry : m_attached)
        tokens.push_back(entry.first);
    for (uint64_t token : tokens) {
        auto it = m_attached.find(token);
        if (it == m_attached.end())
            continue;
        std::string text;
        try {
            text = it->second.serialise();
        } catch (...) {
            PlatformLog::Error("LiveOps: profile root could not be serialised");
            continue;
        }
        // Looked up again because the serialiser may have changed the map, and an erased entry
        // would leave the old iterator dangling.
        it = m_attached.find(token);
        if (it == m_attached.end() || it->second.lastWritten == text)
            continue;
        if (Write(it->second.userId, it->second.key, text))
            it->second.lastWritten = std::move(text);
        else
            m_changed = true;  // try again next time
    }
}

} // namespace platform::liveops
