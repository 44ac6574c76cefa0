/*
 * Gives the analytics tests a complete in-memory analytics stack and a journal of what it sends.
 * The fixture builds on the board fixture, adds save data, progress and the hub, and hooks the
 * game's analytics up to them. Each event the hub passes to JournalProvider is copied into one
 * shared journal, which tests read through the Sent accessors and the fixture's filters. Much of
 * the state involved is static, so it is reset both before a test is set up and after it ends.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../board/BoardTestSupport.h"
#include "core/analytics/AnalyticsDataPacketManager.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/BalancyInventoryDataPacket.h"
#include "core/analytics/BaseProvider.h"
#include "core/analytics/schemas/BaseSchema.h"
#include "core/events/CoreEvents.h"
#include "core/facade/Umbrella.h"
#include "core/progress/ProgressManager.h"
#include "core/json/JsonSerializer.h"
#include "core/save/SaveDataManager.h"
#include "core/save/buckets/game/ProjectSaveDataInterface.h"
#include "gameplay/analytics/BnfGameLossAnalytics.h"
#include "gameplay/analytics/GameplayAnalytics.h"
#include "gameplay/analytics/MilestoneAnalytics.h"
#include "gameplay/boosters/BoosterAnalytics.h"
#include "gameplay/flow/FlowAnalytics.h"
#include "gameplay/hud/HudAnalytics.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"

namespace analyticstest {

using Table = ZUDiru::Utils::JsonTable;
using ZUDiru::Utils::JsonValue;

// One event as a provider received it.
struct Sent {
    std::string name;
    Table table;

    // The pointer leads into this event's own table and is valid only as long as that table is
    // neither changed nor destroyed.
    const JsonValue* Find(const std::string& key) const {
        auto found = table.find(key);
        return found == table.end() ? nullptr : &found->second;
    }
    // A missing key and a value of another type both read as an empty string, so a test that must
    // tell them apart has to use Find.
    std::string String(const std::string& key) const {
        const JsonValue* value = Find(key);
        const std::string* text = value ? value->AsString() : nullptr;
        return text ? *text : "";
    }
    std::optional<int32_t> Int(const std::string& key) const {
        const JsonValue* value = Find(key);
        const int32_t* number = value ? value->AsInt32() : nullptr;
        return number ? std::optional<int32_t>(*number) : std::nullopt;
    }
    // An absent or wrongly typed flag gives nullopt, which equals neither true nor false; an
    // expected false therefore can't pass on a missing key. Int and Float work the same way.
    std::optional<bool> Bool(const std::string& key) const {
        const JsonValue* value = Find(key);
        const bool* flag = value ? value->AsBool() : nullptr;
        return flag ? std::optional<bool>(*flag) : std::nullopt;
    }
    std::optional<float> Float(const std::string& key) const {
        const JsonValue* value = Find(key);
        const float* number = value ? value->AsFloat() : nullptr;
        return number ? std::optional<float>(*number) : std::nullopt;
    }
    // The packets the event carries, decoded; null when it carries none.
    JsonValue Packets() const { return ZUDiru::Utils::JsonSerializer::JsonDecode(String("very_long_string")); }
};

// An inline function with a local static gives all test sources that include this header the same
// journal.
inline std::vector<Sent>& Journal() {
    static std::vector<Sent> journal;
    return journal;
}

// Keeps what the hub hands it, with the event's name.
class JournalProvider : public VLAnalytics::Analytics::BaseProvider {
public:
    JournalProvider() = default;
    JournalProvider(const JournalProvider&) = default;
    void StartSession() override {}
    void FlushSession() override {}
    // Stores a copy of the table as it is at this moment, so the journal keeps each event's state
    // even if its packets change later.
    void LogEventInternal(VLAnalytics::Analytics::BaseSchema& schema) override {
        Journal().push_back({schema.EventName(), schema.GetDataHastable()});
    }
};

// The board fixture with save data, the analytics hub with a journal
// provider, and the game's analytics installed.
class AnalyticsTest : public boardtest::BoardTest {
protected:
    // The order matters: statics are cleared first, the save data and progress objects exist
    // before the umbrella receives their raw pointers, and the hub is registered before the game's
    // analytics are installed on top of it.
    void SetUp() override {
        BoardTest::SetUp();
        ResetAnalyticsStatics();
        // Preferences live in memory, so a test neither reads nor writes the machine's stored
        // ones.
        platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
        saveData = std::make_unique<ZUDiru::SaveData::SaveDataManager>();
        engine::Handle<ProjectSaveDataInterface> game =
            engine::GameObject::Create("Game")->AddComponent<ProjectSaveDataInterface>();
        saveData->Initialise(game.get(), {});
        ZUDiru::Umbrella::InitialiseCoreUmbrella(nullptr, saveData.get(), nullptr, nullptr, {}, nullptr, nullptr,
                                                 nullptr, {}, nullptr, {});
        progress = std::make_unique<VLGameCore::Progress::ProgressManager>();
        ZUDiru::Umbrella::InitialiseGameCoreUmbrella(nullptr, progress.get(), nullptr);
        engine::Handle<engine::GameObject> host = engine::GameObject::Create("Analytics");
        hub = std::make_unique<VLAnalytics::Analytics::AnalyticsManager>();
        hub->Initialize({}, engine::Handle<VLAnalytics::Analytics::BaseProvider>(host->AddComponent<JournalProvider>()));
        ZUDiru::Umbrella::InitialiseAnalyticsUmbrella(hub.get());
        GameplayAnalytics::Install();
        // Drops whatever was logged during set-up, so a test body starts with an empty journal.
        Journal().clear();
    }
    // Uninstalls while the hub still exists, then clears the umbrella before the objects are
    // destroyed, since it holds raw pointers to all three of them.
    void TearDown() override {
        GameplayAnalytics::Uninstall();
        ResetAnalyticsStatics();
        BoardTest::TearDown();
        hub.reset();
        progress.reset();
        saveData.reset();
        platform::Prefs::Reset();
    }
    // A new analytics class with static state needs its reset added here, or its values leak from
    // one test into the next.
    static void ResetAnalyticsStatics() {
        ZUDiru::Umbrella::ResetForTests();
        VLAnalytics::Analytics::AnalyticsManager::ResetForTests();
        VLAnalytics::Analytics::AnalyticsDataPacketManager::ResetForTests();
        VLAnalytics::Analytics::BalancyInventoryDataPacket::ResetForTests();
        ZUDiru::Events::CoreEvents::ResetForTests();
        MilestoneAnalyticEvent::ResetForTests();
        BnfGameLossAnalytics::ResetForTests();
        FlowAnalytics::ResetForTests();
        HudAnalytics::ResetForTests();
        BoosterAnalytics::ResetForTests();
        Journal().clear();
    }

    // Returns copies in the order sent, so the result stays valid when the journal is cleared
    // afterwards.
    static std::vector<Sent> Named(const std::string& name) {
        std::vector<Sent> found;
        for (const Sent& sent : Journal())
            if (sent.name == name) found.push_back(sent);
        return found;
    }
    // The game's events, without the stage tracker's own "game_level_progress".
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const Sent& sent : Journal())
            if (sent.name != "game_level_progress") names.push_back(sent.name);
        return names;
    }
    // The JSON text of every packet any event carried, for the NaN check.
    static std::string AllPacketText() {
        // Events without packets add just a line break, because String gives an empty text for
        // them.
        std::string text;
        for (const Sent& sent : Journal()) text += sent.String("very_long_string") + "\n";
        return text;
    }

    // The fixture owns these three; the umbrella only borrows them.
    std::unique_ptr<ZUDiru::SaveData::SaveDataManager> saveData;
    std::unique_ptr<VLAnalytics::Analytics::AnalyticsManager> hub;
    std::unique_ptr<VLGameCore::Progress::ProgressManager> progress;
};

}  // namespace analyticstest
