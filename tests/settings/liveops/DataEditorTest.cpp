/*
 * Drives the liveops section registry from documents in a temporary content folder, through a
 * client start where a test needs one, and reads the results back through DataEditor. Setup resets
 * the registry and writes a document with no models under each declared name; a test then
 * overwrites the ones it cares about before it starts the client. The config callbacks append to a
 * shared trace, which separates what happens inside Init from what happens on a later frame.
 * DataEditor and Main are reached through static calls, so state would carry over between tests
 * without the resets.
 */
#include "settings/liveops/DataEditor.h"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/Resources.h"
#include "platform/files/Files.h"
#include "platform/liveops/LiveOpsClient.h"
#include "settings/liveops/Main.h"
#include "tests/engine/runtime/EngineFixture.h"
#include "tests/platform/files/TempDir.h"

namespace {

using namespace Balancy;
using platform::liveops::Config;
using platform::liveops::LiveOpsClient;
using platform::liveops::LoadingStatus;
using platform::liveops::ReadyResponse;

class DataEditorTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        DataEditor::ResetForTests();
        std::filesystem::create_directories(Content());
        // A well-formed but empty document for each name keeps the set complete, so a test that
        // ships one or two of its own can still start.
        for (const std::string& name : DataEditor::DocumentNames()) Ship(name, "{\"models\": []}");
    }
    void TearDown() override {
        // Main was given the client by reference, so it is reset before client.reset() destroys
        // that object.
        Main::ResetForTests();
        DataEditor::ResetForTests();
        client.reset();
        EngineTest::TearDown();
    }

    std::filesystem::path Content() const { return dir.Path() / "content"; }
    void Ship(const std::string& name, const std::string& text) const {
        // Replaces a document of the same name, which is how tests override the empty ones. ASSERT
        // leaves only this helper, so after a failed write the test is marked failed but runs on.
        ASSERT_TRUE(platform::Files::WriteAtomic(Content() / (name + ".json"), text));
    }

    // The callbacks capture the fixture, so the client must not outlive it; TearDown destroys the
    // client first.
    Config MakeConfig() {
        Config config;
        config.gameId = "timber-tumble";
        config.publicKey = "public";
        config.environment = 2;
        config.preInit = 2;
        config.dataFolder = dir.Path() / "data";
        config.contentFolder = Content();
        config.onProgress = [this](LoadingStatus s) { trace.push_back("progress " + std::to_string(int(s))); };
        config.onReady = [this](const ReadyResponse& r) { trace.push_back(r.success ? "ready" : "ready failed"); };
        return config;
    }

    // Documents have to be shipped before this call, because Init has prepared the models by the
    // time it returns.
    void Start() {
        client = std::make_unique<LiveOpsClient>();
        Main::Init(*client, MakeConfig());
    }

    TempDir dir;
    std::unique_ptr<LiveOpsClient> client;
    std::vector<std::string> trace;
};

TEST_F(DataEditorTest, SectionsAreEmptyUntilTheModelsArePrepared) {
    // No client has been started, so the documents on disk are unread: single sections answer null
    // and lists answer empty.
    EXPECT_FALSE(DataEditor::Gameplay::FTUE());
    EXPECT_FALSE(DataEditor::Settings::Core::Audio());
    EXPECT_TRUE(DataEditor::Inventory::Currencies().empty());
}

TEST_F(DataEditorTest, StartingPreparesTheModelsAtOnceAndAnswersOnTheNextFrame) {
    Ship("Settings.Core", R"({"models": [{"$type": "Settings.Core.Audio", "$id": "audio",
                                          "General": {"MusicEnabled": true, "SFXEnabled": false}}]})");
    // The game item between the two currencies shows that lists are filtered by type and keep
    // document order: index 1 of the currencies is the third entry here.
    Ship("Inventory", R"({"models": [{"$type": "Inventory.Currency", "$id": "c1", "ClientID": "coin"},
                                      {"$type": "Inventory.GameItem", "$id": "i1", "ClientID": "no_ads"},
                                      {"$type": "Inventory.Currency", "$id": "c2", "ClientID": "paint_point"}]})");
    Start();
    auto audio = DataEditor::Settings::Core::Audio();
    ASSERT_TRUE(audio && audio->General());
    EXPECT_TRUE(audio->General()->MusicEnabled());
    EXPECT_FALSE(audio->General()->SFXEnabled());
    const auto currencies = DataEditor::Inventory::Currencies();
    ASSERT_EQ(currencies.size(), 2u);
    EXPECT_EQ(currencies[1]->ClientID(), "paint_point");
    EXPECT_EQ(DataEditor::Inventory::GameItems().size(), 1u);
    // The sections are already filled while no callback has run yet; those wait for the frame
    // below.
    EXPECT_TRUE(trace.empty());

    Frames(1);
    // The order is exact: readiness is reported after status 2 and before status 3, all within one
    // frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"progress 0", "progress 1", "progress 2", "ready", "progress 3"}));
}

TEST_F(DataEditorTest, APreparationReplacesTheSectionsAsAWhole) {
    Ship("Gameplay", R"({"models": [{"$type": "Gameplay.FTUE", "$id": "f", "GameplayFTUE": true},
                                     {"$type": "Gameplay.FTUE", "$id": "g", "GameplayFTUE": false}]})");
    Start();
    auto first = DataEditor::Gameplay::FTUE();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Id(), "f");  // the first of two

    DataEditor::PrepareModelsAndData();
    auto second = DataEditor::Gameplay::FTUE();
    // The first model is still held, so a new one cannot reuse its address, and unequal pointers
    // do mean a new object.
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->GameplayFTUE());  // a copy taken earlier stays as it was
    EXPECT_TRUE(second->GameplayFTUE());
}

TEST_F(DataEditorTest, OnlyWellFormedDocumentsPassTheCheck) {
    EXPECT_TRUE(DataEditor::IsValidDocument("VLLeaderboard", "{\"models\": []}"));
    // In turn: no text, a top level that is a list, "models" of the wrong kind, no "models", text
    // that is not JSON, and a list that is cut off.
    for (const char* bad : {"", "[]", "{\"models\": {}}", "{\"other\": []}", "<html></html>", "{\"models\": ["})
        EXPECT_FALSE(DataEditor::IsValidDocument("VLLeaderboard", bad)) << bad;
}

TEST_F(DataEditorTest, TheShippedDocumentsPassAndOnesLackingWhatTheGameReadsDoNot) {
    const std::filesystem::path shipped = std::filesystem::path(engine::Resources::ContentRoot()) / "LiveOps";
    for (const std::string& name : DataEditor::DocumentNames()) {
        SCOPED_TRACE(name);
        const std::optional<std::string> text = platform::Files::ReadAll(shipped / (name + ".json"));
        ASSERT_TRUE(text);
        EXPECT_TRUE(DataEditor::IsValidDocument(name, *text));
        // A document without required types passes with an empty list, so the checks below do not
        // apply to it.
        if (DataEditor::RequiredTypes(name).empty()) continue;
        EXPECT_FALSE(DataEditor::IsValidDocument(name, "{\"models\": []}"));
        // Without the first model it needs.
        const std::string first = "\"$type\": \"" + DataEditor::RequiredTypes(name).front() + "\"";
        std::string lacking = *text;
        // Each occurrence is renamed, since a single one left would satisfy the check. The search
        // text has one space after the colon; a document spaced otherwise would stay unchanged and
        // fail the last expectation.
        for (size_t at = lacking.find(first); at != std::string::npos; at = lacking.find(first))
            lacking.replace(at, first.size(), "\"$type\": \"Unknown\"");
        EXPECT_FALSE(DataEditor::IsValidDocument(name, lacking));
    }
    // Shows that the loop did not skip these two, whose required types the game depends on.
    EXPECT_FALSE(DataEditor::RequiredTypes("Settings.Core").empty());
    EXPECT_FALSE(DataEditor::RequiredTypes("LevelDataManager").empty());
}

TEST_F(DataEditorTest, ADownloadedSetWithoutTheSectionsIsRefusedAndTheGoodCopyStays) {
    const std::filesystem::path shipped = std::filesystem::path(engine::Resources::ContentRoot()) / "LiveOps";
    for (const std::string& name : DataEditor::DocumentNames())
        Ship(name, platform::Files::ReadAll(shipped / (name + ".json")).value_or(""));
    // The local set is version 1 and the server offers 9, so DeployVersion tells which one won.
    ASSERT_TRUE(platform::Files::WriteAtomic(Content() / "version.txt", "1"));
    std::vector<std::string> asked;
    auto serveEmpty = [&asked](const std::string& url, platform::liveops::FetchCallback done) {
        asked.push_back(url);
        // "version.txt" has 11 characters; the length test comes first so that size() - 11 cannot
        // wrap around on a shorter address.
        const bool version = url.size() >= 11 && url.compare(url.size() - 11, 11, "version.txt") == 0;
        // Answers before the fetcher returns. The model list is well formed but empty, so it is
        // the required types that get it refused.
        done(platform::liveops::FetchResult{true, 200, version ? "9" : "{\"models\":[]}", {}});
    };
    client = std::make_unique<LiveOpsClient>();
    client->SetFetcher(serveEmpty);
    Config config = MakeConfig();
    config.contentAddress = "http://127.0.0.1:9/live";
    Main::Init(*client, config);
    Frames(3);
    // Without a request the rest would hold trivially, as nothing would have been offered.
    EXPECT_FALSE(asked.empty());
    EXPECT_TRUE(client->IsReady());
    EXPECT_EQ(client->ContentOrigin(), "shipped documents");
    EXPECT_EQ(client->DeployVersion(), 1);
    ASSERT_TRUE(DataEditor::Gameplay::FTUE());
    ASSERT_TRUE(DataEditor::Settings::Core::Audio());
    EXPECT_FALSE(DataEditor::LevelDataManager::Levels().empty());
}

}  // namespace
