#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/DebugAnalyticsProvider.h"
#include "core/analytics/schemas/OpenSchema.h"
#include "core/debug/Debugger.h"
#include "core/events/CoreEvents.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/requests/CoreRequestsHandler.h"
#include "core/save/SaveDataManager.h"
#include "core/save/VendorID.h"
#include "core/save/buckets/services/BucketAnalyticsProviderLocalStorage.h"
#include "core/time/NTPServerTimeManager.h"
#include "core/utils/ActionsDispatcher.h"
#include "engine/runtime/Engine.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/system/Reachability.h"

namespace analyticstest {

using Table = ZUDiru::Utils::JsonTable;
using Bucket = ZUDiru::SaveData::BucketAnalyticsProviderLocalStorage;

// A clean engine, logger and facade per test, over one preference store that
// outlives "runs": a run is a save store (and what else the test starts) read
// from that preference store, as a new process would.
class AnalyticsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        prefs = std::make_shared<platform::MemoryPreferenceStore>();
        platform::Prefs::SetStore(prefs);
        ZUDiru::Debugging::Debugger::Init();
        ZUDiru::Debugging::Debugger::SubscribeLineSent([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_linesMutex);
            m_lines.push_back(line);
        });
    }
    void TearDown() override { Reset(); }

    virtual void Reset() {
        save.reset();
        engine::Engine::Reset();
        ZUDiru::Umbrella::ResetForTests();
        VLAnalytics::Analytics::AnalyticsManager::ResetForTests();
        VLAnalytics::Analytics::OpenSchema::ResetJoinKeysForTests();
        VLAnalytics::Analytics::DebugAnalyticsProvider::ResetForTests();
        ZUDiru::Events::CoreEvents::ResetForTests();
        ZUDiru::Utils::VendorID::ResetForTests();
        ZUDiru::Utils::NTPServerTimeManager::ResetForTests();
        ZUDiru::Utils::ActionsDispatcher::ResetForTests();
        ZUDiru::Debugging::Debugger::ResetForTests();
        platform::Reachability::SetInternetReachable(true);
        platform::Prefs::Reset();
        std::lock_guard<std::mutex> lock(m_linesMutex);
        m_lines.clear();
    }

    // Save data read from the preference store, published through the core access
    // (with the request queue when one is given).
    void StartSaveData(ZUDiru::CoreRequests::CoreRequestsHandler* requests = nullptr) {
        ZUDiru::Umbrella::ResetForTests();
        save = std::make_shared<ZUDiru::SaveData::SaveDataManager>();
        save->Initialise(nullptr, {});
        ZUDiru::Utils::VendorID::SetSaveDataManager(save);
        ZUDiru::Umbrella::InitialiseCoreUmbrella(requests, save.get(), nullptr, nullptr, {}, nullptr, nullptr, nullptr,
                                                 {}, nullptr, {});
    }
    // Only the facade goes; what the run wrote stays in the preference store.
    void StopSaveData() {
        if (save) save->DoOnApplicationQuit();
        ZUDiru::Umbrella::ResetForTests();
        save.reset();
    }

    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> lock(m_linesMutex);
        return m_lines;
    }
    int CountLines(const std::string& part) {
        int count = 0;
        for (const std::string& line : Lines())
            if (line.find(part) != std::string::npos) ++count;
        return count;
    }
    void ClearLines() {
        std::lock_guard<std::mutex> lock(m_linesMutex);
        m_lines.clear();
    }

    std::shared_ptr<platform::MemoryPreferenceStore> prefs;
    std::shared_ptr<ZUDiru::SaveData::SaveDataManager> save;

private:
    std::mutex m_linesMutex;
    std::vector<std::string> m_lines;
};

// Compact JSON objects written one right after another, split back apart
// (braces inside texts are skipped).
inline std::vector<std::string> SplitObjects(const std::string& body) {
    std::vector<std::string> objects;
    int depth = 0;
    bool inText = false;
    bool escaped = false;
    size_t start = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (inText) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inText = false;
            continue;
        }
        if (c == '"') inText = true;
        else if (c == '{' && depth++ == 0) start = i;
        else if (c == '}' && --depth == 0) objects.push_back(body.substr(start, i - start + 1));
    }
    return objects;
}

}  // namespace analyticstest
