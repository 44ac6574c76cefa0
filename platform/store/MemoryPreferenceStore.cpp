/*
 * Keeps preferences in two maps: the live one that reads and writes use, and a snapshot of the
 * last successful save. Save copies live to snapshot and DiscardUnsaved copies it back. Each
 * public method holds the one mutex for its whole body, so a call sees either all or none of
 * another's change.
 */
#include "platform/store/MemoryPreferenceStore.h"

namespace platform {

namespace {

// The caller must hold the mutex. Both a missing key and a value of another type give the default:
// with the int 3 stored, GetFloat answers its default, not 3.0.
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

} // namespace

std::int32_t MemoryPreferenceStore::GetInt(const std::string& key, std::int32_t defaultValue) const
{
    std::lock_guard lock(m_mutex);
    return Lookup(m_values, key, defaultValue);
}

void MemoryPreferenceStore::SetInt(const std::string& key, std::int32_t value)
{
    std::lock_guard lock(m_mutex);
    m_values[key] = value;
}

float MemoryPreferenceStore::GetFloat(const std::string& key, float defaultValue) const
{
    std::lock_guard lock(m_mutex);
    return Lookup(m_values, key, defaultValue);
}

void MemoryPreferenceStore::SetFloat(const std::string& key, float value)
{
    std::lock_guard lock(m_mutex);
    m_values[key] = value;
}

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const
{
    std::lock_guard lock(m_mutex);
    return Lookup(m_values, key, defaultValue);
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value)
{
    std::lock_guard lock(m_mutex);
    m_values[key] = value;
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.count(key) != 0;
}

void MemoryPreferenceStore::DeleteKey(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    m_values.erase(key);
}

void MemoryPreferenceStore::DeleteAll()
{
    std::lock_guard lock(m_mutex);
    m_values.clear();
}

bool MemoryPreferenceStore::Save()
{
    std::lock_guard lock(m_mutex);
    // Counted before the failure check, so failed attempts show up in SaveCount.
    ++m_saveCount;
    if (m_saveFails)
        return false;
    m_saved = m_values;
    return true;
}

void MemoryPreferenceStore::SetSaveFails(bool fail)
{
    std::lock_guard lock(m_mutex);
    m_saveFails = fail;
}

int MemoryPreferenceStore::SaveCount() const
{
    std::lock_guard lock(m_mutex);
    return m_saveCount;
}

void MemoryPreferenceStore::DiscardUnsaved()
{
    std::lock_guard lock(m_mutex);
    // Deletions are undone as well, since the whole map is replaced.
    m_values = m_saved;
}

} // namespace platform
