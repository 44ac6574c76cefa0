/*
 * Runs the LiveOps client and the settings code against folders that belong to one test, with a
 * journal in place of a real analytics provider. SetUp ships an empty document under each name the
 * client knows, and a test overrides the ones it cares about. Files for the user and the stored
 * profiles are written next, then StartClient starts the process-wide client on the same folders.
 * StartCoreServices is a separate step for tests that need save data or analytics. What happened
 * is read back from the journal, the stored files and the collected log lines.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/BaseProvider.h"
#include "core/analytics/schemas/BaseSchema.h"
#include "core/analytics/schemas/OpenSchema.h"
#include "core/debug/Debugger.h"
#include "core/events/CoreEvents.h"
#include "core/facade/Umbrella.h"
#include "core/save/SaveDataManager.h"
#include "core/settings/GameSettingsEvents.h"
#include "core/stats/UseStatsManager.h"
#include "engine/time/Time.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"
#include "platform/liveops/LiveOpsClient.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/system/PlatformLog.h"
#include "platform/system/Reachability.h"
#include "settings/liveops/DataEditor.h"
#include "settings/liveops/Main.h"
#include "settings/profiles/UserProfileHooks.h"
#include "settings/server/BalancyServerInterface.h"
#include "tests/engine/runtime/EngineFixture.h"
#include "tests/platform/files/TempDir.h"

namespace liveopstest {

using Table = ZUDiru::Utils::JsonTable;

// Keeps what the analytics hub hands on, as (event name, table).
class JournalProvider : public VLAnalytics::Analytics::BaseProvider {
public:
    void StartSession() override {}
    void FlushSession() override {}
    void LogEventInternal(VLAnalytics::Analytics::BaseSchema& schema) override {
        // Stores the name and the table at the time of the call, so tests can look at them after
        // the schema is gone.
        events.emplace_back(schema.EventName(), schema.GetDataHastable());
    }
    // Returns copies in the order the events came in; the result is empty when the name was never
    // logged.
    std::vector<Table> Named(const std::string& name) const {
        std::vector<Table> out;
        for (const auto& [eventName, table] : events)
            if (eventName == name) out.push_back(table);
        return out;
    }
    std::vector<std::pair<std::string, Table>> events;
};

// A missing key and a value that is not text give different markers, so a failed comparison shows
// which of the two it was.
inline std::string TextOf(const Table& table, const std::string& key) {
    auto found = table.find(key);
    if (found == table.end()) return "<absent>";
    const std::string* text = found->second.AsString();
    return text ? *text : "<not text>";
}

// A stepped engine, a data folder and shipped documents per test, in-memory
// preferences, save data and an analytics hub with a journal, every line of
// the engine log, the logger and the platform log in `lines`, and every
// LiveOps static back to nothing around each test.
class LiveOpsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Comes before the store and the listeners are set, since it resets both Prefs and the
        // Debugger.
        ResetAll();
        prefs = std::make_shared<platform::MemoryPreferenceStore>();
        platform::Prefs::SetStore(prefs);
        // Set before code under test runs, so files it keeps in the data folder land in this
        // test's own folder.
        platform::DataFolder::SetPath(Data());
        platform::Reachability::SetInternetReachable(true);
        // Three sources append to the same list in the order they speak, which lets LineOf compare
        // the order of lines from different layers. The callbacks capture the fixture and must not
        // be called after it is gone.
        engine::Log::SetSink([this](engine::LogLevel, const std::string& text) { lines.push_back(text); });
        ZUDiru::Debugging::Debugger::Init();
        ZUDiru::Debugging::Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        platform::PlatformLog::SetSink(
            [this](platform::PlatformLog::Level, std::string_view text) { lines.emplace_back(text); });
        std::filesystem::create_directories(Content());
        // Each known document exists with no models, so a test ships only the documents it is
        // about; a later Ship with the same name replaces the file.
        for (const std::string& name : Balancy::DataEditor::DocumentNames()) Ship(name, R"({"models": []})");
        // Profile times follow the engine's clock and not the wall clock, so a test moves them by
        // stepping frames.
        Balancy::UserProfileHooks::SetClock([] { return engine::Time::realtimeSinceStartup(); });
    }
    void TearDown() override {
        // Clears the statics while the managers still exist, because the facade was given plain
        // pointers to them. The hub, the statistics and the save data follow in reverse order of
        // creation, and the engine goes last.
        ResetAll();
        platform::PlatformLog::SetSink(nullptr);
        platform::DataFolder::Reset();
        hub.reset();
        useStats.reset();
        saveData.reset();
        EngineTest::TearDown();
    }
    // Called on both sides of a test, so a test that ran earlier in the process leaves no client,
    // events or preferences behind.
    static void ResetAll() {
        BalancyServerInterface::ResetLiveOpsForTests();
        ZUDiru::Umbrella::ResetForTests();
        ZUDiru::Events::CoreEvents::ResetForTests();
        VLGameSettings::GameSettingsEvents::ResetForTests();
        VLAnalytics::Analytics::AnalyticsManager::ResetForTests();
        VLAnalytics::Analytics::OpenSchema::ResetJoinKeysForTests();
        ZUDiru::Debugging::Debugger::ResetForTests();
        platform::Reachability::SetInternetReachable(true);
        platform::Prefs::Reset();
    }

    // Save data, usage statistics and the analytics hub, published as the start-up does.
    void StartCoreServices() {
        saveData = std::make_unique<ZUDiru::SaveData::SaveDataManager>();
        saveData->Initialise(nullptr, {});
        useStats = std::make_unique<ZUDiru::Stats::UseStatsManager>();
        useStats->Initialise(saveData.get());
        ZUDiru::Umbrella::InitialiseCoreUmbrella(nullptr, saveData.get(), nullptr, useStats.get(), {}, nullptr,
                                                 nullptr, nullptr, {}, nullptr, {});
        // The provider is a component, so it belongs to its game object in the engine; the fixture
        // holds only a handle.
        provider = engine::GameObject::Create("Provider")->AddComponent<JournalProvider>();
        hub = std::make_unique<VLAnalytics::Analytics::AnalyticsManager>();
        hub->Initialize({}, provider);
        ZUDiru::Umbrella::InitialiseAnalyticsUmbrella(hub.get());
        // Drops whatever was logged while starting up, so the journal holds only events from the
        // test itself.
        provider->events.clear();
    }

    std::filesystem::path Content() const { return m_dir.Path() / "content"; }
    std::filesystem::path Data() const { return m_dir.Path() / "data"; }
    std::filesystem::path LiveOpsData() const { return Data() / "LiveOps"; }
    std::filesystem::path Profiles() const { return LiveOpsData() / platform::liveops::LiveOpsClient::kProfilesFolder; }

    // Overwrites the empty document from SetUp: Ship("Items", text) writes content/Items.json. A
    // failed write ends this helper and marks the test failed, but the test goes on.
    void Ship(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(platform::Files::WriteAtomic(Content() / (name + ".json"), text));
    }
    // The client signs in as this user (as if the service knew the device).
    void SignInAs(const std::string& userId) const {
        std::filesystem::create_directories(LiveOpsData());
        ASSERT_TRUE(platform::Files::WriteAtomic(LiveOpsData() / platform::liveops::LiveOpsClient::kUserFile,
                                                 userId + "\n"));
    }
    // One file for each user and key: user "u1" with key "Stats" ends up as u1/Stats.json in the
    // profiles folder. Use it before the client starts to give it an existing profile.
    void StoreRoot(const std::string& userId, const std::string& key, const std::string& json) const {
        std::filesystem::create_directories(Profiles() / userId);
        ASSERT_TRUE(platform::Files::WriteAtomic(Profiles() / userId / (key + ".json"), json));
    }
    std::string StoredRoot(const std::string& userId, const std::string& key) const {
        return platform::Files::ReadAll(Profiles() / userId / (key + ".json")).value_or("<none>");
    }

    // Returns a fresh copy, so a test can change a field and pass the result to StartClient. Both
    // folders are the ones Ship, SignInAs and StoreRoot write to; pointing them elsewhere cuts the
    // client off from those files.
    platform::liveops::Config ClientConfig() const {
        platform::liveops::Config config;
        config.gameId = "timber-tumble";
        config.publicKey = "test-key";
        config.environment = 2;
        config.preInit = 2;
        config.contentFolder = Content();
        config.dataFolder = LiveOpsData();
        return config;
    }
    // The process client started on its own (no backend plug-in), stepped with the engine.
    void StartClient(platform::liveops::Config config) {
        // The client is a single instance for the whole process, which is why ResetAll has to
        // clear it between tests.
        Balancy::Main::Init(platform::liveops::LiveOpsClient::Instance(), std::move(config));
    }
    void StartClient() { StartClient(ClientConfig()); }

    bool Said(const std::string& fragment) const {
        for (const std::string& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    // The index of the first line holding the fragment; -1 when none does.
    int LineOf(const std::string& fragment) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(fragment) != std::string::npos) return static_cast<int>(i);
        return -1;
    }

    std::shared_ptr<platform::MemoryPreferenceStore> prefs;
    // Members are destroyed from the bottom up, so the hub and the statistics go before the save
    // data they build on, even if TearDown did not run.
    std::unique_ptr<ZUDiru::SaveData::SaveDataManager> saveData;
    std::unique_ptr<ZUDiru::Stats::UseStatsManager> useStats;
    std::unique_ptr<VLAnalytics::Analytics::AnalyticsManager> hub;
    engine::Handle<JournalProvider> provider;
    std::vector<std::string> lines;

private:
    TempDir m_dir;
};

}  // namespace liveopstest
