/*
 * Runs the download of the quality sheet from end to end. The version in the live-ops model names
 * the file, a loopback host serves the compressed sheet, and a usable table makes the manager
 * choose the device's level again. The manager, table handler, analytics and downloader sit on one
 * game object and work as frames pass. The model, the sheet text and the host address therefore
 * have to be set before the first frame.
 */
#include "settings/quality/QualityDataDownloader.h"

#include <memory>
#include <string>

#include "engine/render/QualitySettings.h"
#include "platform/files/Files.h"
#include "platform/system/SystemInfo.h"
#include "platform/system/ThermalMonitor.h"
#include "settings/datasheets/DataSheetAnalytics.h"
#include "settings/datasheets/TextCompression.h"
#include "settings/liveops/DataEditor.h"
#include "settings/liveops/ModelStore.h"
#include "settings/quality/FrameRateTracker.h"
#include "settings/quality/QualityDataHandler.h"
#include "settings/quality/QualitySettingsManager.h"
#include "tests/platform/http/LoopbackServer.h"
#include "tests/settings/datasheets/DataSheetTestKit.h"

namespace sheettest {
namespace {

// The quality objects as the main scene holds them, against a loopback content host.
class QualityDataDownloaderTest : public SheetServicesTest {
protected:
    void SetUp() override {
        SheetServicesTest::SetUp();
        ASSERT_TRUE(server.ok());
        QualitySettingsManager::ResetForTests();
        FrameRateTracker::ResetForTests();
        platform::ThermalMonitor::Reset();
        platform::SystemInfo::SetDeviceFiguresSource([] {
            platform::DeviceFigures figures;
            figures.deviceModel = "Test Phone";
            return figures;  // no hardware figures: a score of 0, level 0
        });
        // The pattern accepts any version, so a test checks the requested path itself. The sheet
        // is read when the request arrives, which lets each test fill it in after SetUp.
        server.server().Get("/Quality_data_sheet_(.*)", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(sheet, "text/plain");
        });
    }
    void TearDown() override {
        SheetServicesTest::TearDown();
        Balancy::DataEditor::ResetForTests();
        QualitySettingsManager::ResetForTests();
        FrameRateTracker::ResetForTests();
        platform::ThermalMonitor::Reset();
        platform::SystemInfo::Reset();
    }

    // Makes a model holding only the sheet's settings the current one, then has the editor prepare
    // its data from it, so the order of the two calls matters. The version is put into the JSON
    // unescaped and must not contain quotes or backslashes.
    static void UseLiveOpsVersion(const std::string& version) {
        const std::string document = "{\"models\":[{\"$type\":\"VLDataSheets.QualityDataSheetSettings\",\"$id\":\"q\","
                                     "\"Version\":\"" + version + "\"}]}";
        Balancy::ModelStore::SetCurrent(Balancy::ModelStore::Parse({{"VLDataSheets", document}}));
        Balancy::DataEditor::PrepareGeneratedData();
    }

    engine::Handle<QualityDataDownloader> BuildQualityObject() {
        auto object = engine::GameObject::Create("QualitySettingsManager");
        manager = object->AddComponent<QualitySettingsManager>();
        // The table starts empty, so no device is found in it until a sheet has been downloaded.
        manager->SetQualityTable(std::make_shared<QualityDataScriptable>());
        object->AddComponent<QualityDataHandler>();
        object->AddComponent<DataSheetAnalytics>();
        auto downloader = object->AddComponent<QualityDataDownloader>();
        // Points the downloader at the loopback host before any frame can start a request.
        downloader->SetUrl(server.Url("/"));
        return downloader;
    }

    LoopbackServer server;
    std::string sheet;
    engine::Handle<QualitySettingsManager> manager;
};

TEST_F(QualityDataDownloaderTest, ADownloadedSheetChoosesTheLevelAgain) {
    UseLiveOpsVersion("2024-06");
    // The columns are matched by position: "Test Phone" is at index 1 of Model, and index 1 of
    // Quality is "2". The names are deliberately out of alphabetical order, so the lookups must
    // not depend on a sorted sheet.
    sheet = TextCompression::CompressString(
        "{\"Model\":[\"Zeta\",\"Test Phone\",\"Alpha\"],\"Quality\":[\"0\",\"2\",\"1\"]}");
    auto downloader = BuildQualityObject();
    EXPECT_EQ(downloader->GetSystem(), "Quality");
    Frame();
    EXPECT_EQ(manager->QualityLevel(), 0);  // first frame: not in the shipped (here empty) table
    ASSERT_TRUE(RunUntil([&] { return !downloader->IsDownloading(); }));

    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].path, "/Quality_data_sheet_2024-06.txt");
    EXPECT_EQ(manager->QualityLevel(), 2);
    // The level has to reach the engine's own settings, not only the manager.
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(manager->GetQualityTable()->Lookup("Alpha"), 1);
    // One rating comes from the first frame's choice and one from the choice made again with the
    // downloaded table.
    EXPECT_EQ(EventsNamed("phone_rating").size(), 2u);
    const auto loads = EventsNamed("Quality_data_sheet");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_TRUE(loads[0].Get("generic_bool_0")->GetBool(false));
    // The version is saved once its sheet has been accepted; compare the refused sheet in the next
    // test.
    EXPECT_EQ(saveData->GetString("current_version", "Quality", "default"), "2024-06");
}

TEST_F(QualityDataDownloaderTest, ASheetWithoutItsColumnsIsRefusedAndNothingIsKept) {
    UseLiveOpsVersion("2024-07");
    // This text decompresses and parses well; it is refused only because its columns are named
    // Device and Level instead of Model and Quality.
    sheet = TextCompression::CompressString("{\"Device\":[\"Test Phone\"],\"Level\":[\"2\"]}");
    auto downloader = BuildQualityObject();
    Frame();
    ASSERT_TRUE(RunUntil([&] { return !downloader->IsDownloading(); }));

    EXPECT_EQ(manager->QualityLevel(), 0);
    // A refused sheet does not make the manager choose again, so only the first frame's rating is
    // sent.
    EXPECT_EQ(EventsNamed("phone_rating").size(), 1u);
    const auto loads = EventsNamed("Quality_data_sheet");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].Text("generic_string_0"),
              "Error parsing the file: the Quality data sheet's table cannot be used");
    EXPECT_FALSE(platform::Files::Exists(downloader->GetCachePath()));
    // Neither the file nor its version is kept, so the refused sheet is not recorded as the
    // current one. The read gives back "default", the fallback passed in.
    EXPECT_EQ(saveData->GetString("current_version", "Quality", "default"), "default");
}

TEST_F(QualityDataDownloaderTest, WithoutTheLiveOpsModelNothingIsAskedFor) {
    auto downloader = BuildQualityObject();
    // No live-ops version was set up in this test, so there are no settings to take a file name
    // from.
    EXPECT_EQ(downloader->GetDataSheetSettings(), nullptr);
    Frame();
    Frame();
    EXPECT_FALSE(downloader->IsDownloading());
    EXPECT_EQ(server.RequestCount(), 0u);
    // Not asking is not reported as a failed load: no event is sent at all.
    EXPECT_TRUE(EventsNamed("Quality_data_sheet").empty());
}

}  // namespace
}  // namespace sheettest
