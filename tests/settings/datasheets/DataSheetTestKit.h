/*
 * Gives data-sheet tests a fixture that starts the game's services, drives frames by hand and
 * records what is sent and logged. SetUp clears static state, installs the clock, log capture,
 * data folder and preference store, and ends in StartServices, which publishes save data and then
 * analytics through the Umbrella. Restart repeats that last part over the same store and folder,
 * as a later run would. Events pass from the analytics manager through CapturingProvider into
 * `events`, where tests find them by name.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/analytics/AnalyticsCommonParameters.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/BaseProvider.h"
#include "core/analytics/schemas/BaseSchema.h"
#include "core/analytics/schemas/OpenSchema.h"
#include "core/debug/Debugger.h"
#include "core/facade/Umbrella.h"
#include "core/loading/VLLoadGameSettings.h"
#include "core/save/SaveDataManager.h"
#include "core/save/VendorID.h"
#include "core/save/buckets/game/ProjectSaveDataInterface.h"
#include "core/utils/ActionsDispatcher.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "platform/files/DataFolder.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "settings/datasheets/LoadDataFromServer.h"
#include "tests/platform/files/TempDir.h"

namespace sheettest {

// One event as a provider received it.
struct SentEvent {
    std::string name;
    ZUDiru::Utils::JsonTable table;

    // Returns null for a key that is not there. The pointer leads into this event's own table, so
    // it must not be kept beyond the event.
    const ZUDiru::Utils::JsonValue* Get(const std::string& key) const {
        auto it = table.find(key);
        return it == table.end() ? nullptr : &it->second;
    }
    std::string Text(const std::string& key) const {
        const auto* value = Get(key);
        return value && value->AsString() ? *value->AsString() : std::string("<none>");
    }
};

class CapturingProvider : public VLAnalytics::Analytics::BaseProvider {
public:
    // The sink is not owned and must outlive the provider. In the fixture it is the `events`
    // member.
    explicit CapturingProvider(std::vector<SentEvent>* sink) : m_sink(sink) {}
    void StartSession() override {}
    void FlushSession() override {}
    // Name and table are stored at once, since the schema is only lent for the duration of the
    // call.
    void LogEventInternal(VLAnalytics::Analytics::BaseSchema& schema) override {
        m_sink->push_back({schema.EventName(), schema.GetDataHastable()});
    }

private:
    std::vector<SentEvent>* m_sink;
};

// A clean engine on a stepped clock, the data folder in a temporary folder,
// save data with the game's buckets and analytics into `events`, all through the facade.
class SheetServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        clock = std::make_shared<engine::ManualClock>();
        engine::Time::SetClock(clock);
        ZUDiru::Debugging::Debugger::Init();
        // The callback holds `this`, so it must be gone before the fixture is; ResetStatics in
        // TearDown resets the debugger. The lock allows lines to arrive from another thread while
        // a test counts them.
        ZUDiru::Debugging::Debugger::SubscribeLineSent([this](const std::string& line) {
            std::lock_guard lock(m_linesMutex);
            m_lines.push_back(line);
        });
        m_previousDataFolder = platform::DataFolder::Path();
        platform::DataFolder::SetPath(dir.Path());
        store = std::make_shared<platform::MemoryPreferenceStore>();
        platform::Prefs::SetStore(store);
        StartServices();
    }
    void TearDown() override {
        // The engine goes first and the Umbrella next, because the Umbrella was given raw pointers
        // to the save data and analytics that are destroyed right after.
        engine::Engine::Reset();
        ZUDiru::Umbrella::ResetForTests();
        saveData.reset();
        analytics.reset();
        ResetStatics();
        platform::DataFolder::SetPath(m_previousDataFolder);
    }

    // Runs before and after each test, as all of this state is static and shared by the tests of
    // one process. An HTTP client factory left behind, for instance, would serve the next test's
    // downloads.
    static void ResetStatics() {
        engine::Engine::Reset();
        ZUDiru::Umbrella::ResetForTests();
        VLAnalytics::Analytics::AnalyticsManager::ResetForTests();
        VLAnalytics::Analytics::AnalyticsCommonParameters::ResetForTests();
        VLGameCore::LoadGame::VLLoadGameSettings::OnTimerRunOut.Clear();
        ZUDiru::Utils::ActionsDispatcher::ResetForTests();
        ZUDiru::Debugging::Debugger::ResetForTests();
        LoadDataFromServer::SetHttpClientFactory({});
        LoadDataFromServer::SetDefaultUrl("");
        platform::Prefs::Reset();
    }

    // Save data and analytics as a start publishes them (again, for a restart).
    void StartServices() {
        ZUDiru::Umbrella::ResetForTests();
        game = engine::GameObject::Create("Game")->AddComponent<ProjectSaveDataInterface>();
        saveData = std::make_shared<ZUDiru::SaveData::SaveDataManager>();
        // Save data is initialised from the game's buckets before it is handed to VendorID and the
        // Umbrella. Analytics is created last, when the save data can already be reached through
        // the facade.
        saveData->Initialise(game.get(), {});
        ZUDiru::Utils::VendorID::SetSaveDataManager(saveData);
        ZUDiru::Umbrella::InitialiseCoreUmbrella(nullptr, saveData.get(), nullptr, nullptr, {}, nullptr, nullptr,
                                                 nullptr, {}, nullptr, {});
        analytics = std::make_unique<VLAnalytics::Analytics::AnalyticsManager>();
        analytics->RegisterProvider(engine::Handle<VLAnalytics::Analytics::BaseProvider>(
            engine::GameObject::Create("Provider")->AddComponent<CapturingProvider>(&events)));
        ZUDiru::Umbrella::InitialiseAnalyticsUmbrella(analytics.get());
    }

    // A later run over the same store and data folder.
    void Restart() {
        // The reset is followed by setting the clock again, as in SetUp. The events are cleared,
        // so a test sees only those of the new run, but the captured log lines are kept and
        // LinesWith counts over both runs.
        engine::Engine::Reset();
        engine::Time::SetClock(clock);
        saveData.reset();
        analytics.reset();
        ZUDiru::Utils::ActionsDispatcher::ResetForTests();
        events.clear();
        StartServices();
    }

    static void Frame(double dt = 0.1) { engine::Engine::Step(dt); }
    // Frames until `done` holds, with real time for the network in between.
    static bool RunUntil(const std::function<bool()>& done, double dt = 0.1) {
        // The limit of ten seconds is measured in real time, because the engine's clock is stepped
        // by hand and says nothing about how long a network answer takes. A condition that never
        // holds gives false instead of hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::Engine::Step(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more frame after the condition holds, so that work waiting for the next frame is
        // done before the test looks at the result.
        engine::Engine::Step(dt);
        return true;
    }

    std::vector<SentEvent> EventsNamed(const std::string& name) const {
        std::vector<SentEvent> out;
        for (const SentEvent& event : events)
            if (event.name == name) out.push_back(event);
        return out;
    }
    // Counts lines, not occurrences: a line that has the text twice adds one.
    int LinesWith(const std::string& part) {
        std::lock_guard lock(m_linesMutex);
        int n = 0;
        for (const std::string& line : m_lines)
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }

    // Declared first and so destroyed last, after the store and the services that worked in this
    // folder.
    TempDir dir;
    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<platform::MemoryPreferenceStore> store;
    engine::Handle<ProjectSaveDataInterface> game;
    std::shared_ptr<ZUDiru::SaveData::SaveDataManager> saveData;
    std::unique_ptr<VLAnalytics::Analytics::AnalyticsManager> analytics;
    std::vector<SentEvent> events;

private:
    std::filesystem::path m_previousDataFolder;
    std::mutex m_linesMutex;
    std::vector<std::string> m_lines;
};

}  // namespace sheettest
