#pragma once

#include "platform/store/IPreferenceStore.h"

#include <map>
#include <mutex>

namespace platform {

// In-memory store for tests. It remembers what the last successful Save
// held, so a test can drop unsaved changes as a restart would, and it can be
// told to fail its saves.
class MemoryPreferenceStore : public IPreferenceStore {
public:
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

    // While set, Save changes nothing and answers false.
    void SetSaveFails(bool fail);
    // Save calls so far, failed ones included.
    int SaveCount() const;
    // Back to the content of the last successful Save (empty if none).
    void DiscardUnsaved();

private:
    mutable std::mutex m_mutex;
    std::map<std::string, PreferenceValue> m_values;
    std::map<std::string, PreferenceValue> m_saved;
    bool m_saveFails = false;
    int m_saveCount = 0;
};

} // namespace platform
