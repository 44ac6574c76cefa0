/*
 * Checks how the manager turns a device into a quality level and what it reports about it. On its
 * first frame, or on a call to SetQualitySettings, it looks the device model up in the table and
 * otherwise scores the hardware against threshold steps; the level then selects the engine level
 * and a render pipeline, and a phone_rating event goes out. Changes of thermal status or power
 * saving and a running frame-rate sampler lead to further ratings. The engine, platform and
 * tracker state is static, so the fixture resets it around each test, and a manager has to be
 * configured before its first Frame().
 */
#include "settings/quality/QualitySettingsManager.h"

#include <memory>
#include <string>
#include <vector>

#include "core/json/JsonSerializer.h"
#include "engine/render/QualitySettings.h"
#include "engine/runtime/Screen.h"
#include "platform/system/SystemInfo.h"
#include "platform/system/ThermalMonitor.h"
#include "settings/quality/FrameRateTracker.h"
#include "settings/quality/PhoneRatingAnalytics.h"
#include "tests/settings/datasheets/DataSheetTestKit.h"

namespace sheettest {
namespace {

using engine::GraphicsSettings;
using engine::QualitySettings;
using platform::ThermalMonitor;
using platform::ThermalStatus;

// Only the name is set, because the tests tell pipelines apart by name alone.
std::shared_ptr<const engine::RenderPipelineAsset> Pipeline(const char* name) {
    auto pipeline = std::make_shared<engine::RenderPipelineAsset>();
    pipeline->name = name;
    return pipeline;
}

class QualitySettingsManagerTest : public SheetServicesTest {
protected:
    void SetUp() override {
        SheetServicesTest::SetUp();
        QualitySettingsManager::ResetForTests();
        FrameRateTracker::ResetForTests();
        ThermalMonitor::Reset();
        device.deviceName = "Desktop";
        device.deviceModel = "Test Phone";
        // The inner quotes are there to show that the rating escapes them in its JSON text.
        device.processorType = "ARM64 \"big\" cores";
        device.processorFrequencyMHz = 2000;
        device.processorCount = 8;
        device.systemMemoryMB = 4000;
        device.graphicsMemoryMB = 500;
        device.graphicsDeviceName = "Adreno 640";
        // The figures are read through the fixture's member whenever they are asked for, so a test
        // can change `device` and call SetQualitySettings again to act as another phone.
        platform::SystemInfo::SetDeviceFiguresSource([this] { return device; });
        engine::Screen::SetSize(1080, 2340);
        // The fraction matters: the rating reports the density as 411, cut off and not rounded to
        // 412.
        engine::Screen::SetDpi(411.7f);
    }
    void TearDown() override {
        SheetServicesTest::TearDown();
        QualitySettingsManager::ResetForTests();
        FrameRateTracker::ResetForTests();
        ThermalMonitor::Reset();
        // Drops the figures source, which captures this fixture and must not be called after it is
        // gone.
        platform::SystemInfo::Reset();
    }

    // The manager with three levels, the score steps 100/250/400 -> 0/1/2 and a table.
    engine::Handle<QualitySettingsManager> MakeManager(std::vector<DeviceSetting> rows = {}) {
        // Adding the component does not choose a level yet; that waits for the first Frame(),
        // which is why the setters below, and those a test calls afterwards, still take effect.
        auto manager = engine::GameObject::Create("QualitySettingsManager")->AddComponent<QualitySettingsManager>();
        auto table = std::make_shared<QualityDataScriptable>();
        table->SetSettings(std::move(rows));
        manager->SetQualityTable(table);
        manager->SetAndroidScores({{100, 0}, {250, 1}, {400, 2}});
        // This also sets the number of levels the engine has, so the list's length limits both the
        // pipelines and the engine level.
        manager->SetPipelineSettingsList({Pipeline("Low"), Pipeline("Medium"), Pipeline("High")});
        return manager;
    }
    std::vector<SentEvent> Ratings() const { return EventsNamed("phone_rating"); }

    platform::DeviceFigures device;
};

TEST_F(QualitySettingsManagerTest, ScoreStepsPickTheFirstThresholdThatReachesTheScore) {
    // A step covers scores up to and including its threshold: 250 still fits the second step,
    // 250.5 moves on to the third, and 900 is above them all and takes the last.
    const std::vector<ScoreStruct> steps = {{100, 0}, {250, 1}, {400, 2}};
    const std::vector<std::pair<float, int32_t>> cases = {
        {250.0f, 1}, {250.5f, 2}, {900.0f, 2}, {0.0f, 0}, {-3.0f, 0}, {100.0f, 0}, {1.0f, 0}};
    for (const auto& [score, level] : cases)
        EXPECT_EQ(QualitySettingsManager::GetQualityLevel(score, steps), level) << score;
    // Without steps there is nothing to compare, and the answer is level 0.
    EXPECT_EQ(QualitySettingsManager::GetQualityLevel(500.0f, {}), 0);
    EXPECT_EQ(QualitySettingsManager::HardwareScore(0, 0, 0), 0.0f);
    // The arguments are system memory, processor frequency and graphics memory, weighted 0.3, 0.5
    // and 0.2: 1000, 100 and 50 give 300, 50 and 10.
    EXPECT_FLOAT_EQ(QualitySettingsManager::HardwareScore(1000, 100, 50), 300.0f + 50.0f + 10.0f);

    auto manager = MakeManager();
    // For iOS the score is the chip number in the graphics device's name: 12 is above 11 but
    // within 14, giving level 1, and 15 needs the step up to 99, giving 2. The 5 of "5-core" plays
    // no part, and a name without a number gets 0.
    manager->SetIosScores({{11, 0}, {14, 1}, {99, 2}});
    EXPECT_EQ(manager->GetIosQualityLevel("Apple A12 GPU"), 1);
    EXPECT_EQ(manager->GetIosQualityLevel("Apple A15 Bionic 5-core"), 2);
    EXPECT_EQ(manager->GetIosQualityLevel("Apple GPU"), 0);
}

TEST_F(QualitySettingsManagerTest, AKnownDeviceGetsItsTableLevelWithItsPipelineAndOneRating) {
    // The row is matched on the device model "Test Phone", not on the device name "Desktop". Its
    // score of 2300 would give level 2, so level 1 can only come from the table.
    auto manager = MakeManager({{"Other Phone", 2}, {"Test Phone", 1}, {"Another", 0}});
    Frame();
    EXPECT_EQ(manager->QualityLevel(), 1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(QualitySettings::renderPipeline()->name, "Medium");
    EXPECT_EQ(GraphicsSettings::defaultRenderPipeline()->name, "Medium");

    const auto sent = Ratings();
    ASSERT_EQ(sent.size(), 1u);
    // The argument is a value the check would reject, so a slot that cannot be read does not pass
    // by accident; the same goes for the `true` on the next line.
    EXPECT_EQ(sent[0].Get("generic_int_0")->ToInt32(-1), 1);
    EXPECT_FALSE(sent[0].Get("generic_bool_0")->GetBool(true));
    EXPECT_EQ(sent[0].Text("generic_string_0"), "None");
    // The float slots belong to the frame-rate figures and are absent, not zero, while no sampler
    // runs.
    EXPECT_EQ(sent[0].Get("generic_float_0"), nullptr);
    // The text is compared to the character, including the blank after each comma. Figures the
    // fixture leaves unset appear as 0 instead of being left out.
    EXPECT_EQ(sent[0].Text("very_long_string"),
              "{\"device_name\":\"Desktop\", \"device_model\":\"Test Phone\", "
              "\"processor_type\":\"ARM64 \\\"big\\\" cores\", \"processor_frequency\":2000, "
              "\"processor_count\":8, \"graphics_memory_size\":500, \"graphics_shader_level\":0, "
              "\"graphics_device_id\":0, \"graphics_device_name\":\"Adreno 640\", \"max_graphics_buffer_size\":0, "
              "\"system_memory_size\":4000, \"screen_dpi\":411, \"screen_height\":2340, \"screen_width\":1080}");
}

TEST_F(QualitySettingsManagerTest, AnUnknownDeviceIsScoredFromItsHardware) {
    // 4000 x 0.3 + 2000 x 0.5 + 500 x 0.2 = 2300: above every step, so the last one.
    auto manager = MakeManager({{"Someone Else", 0}});
    Frame();
    EXPECT_EQ(manager->QualityLevel(), 2);
    // A weak device: 500 x 0.3 + 100 x 0.5 = 200, within the second step.
    device.systemMemoryMB = 500;
    device.processorFrequencyMHz = 100;
    // With 0 graphics memory the third term vanishes, leaving 150 + 50 = 200, which is above 100
    // but within 250.
    device.graphicsMemoryMB = 0;
    manager->SetQualitySettings();
    EXPECT_EQ(manager->QualityLevel(), 1);
    EXPECT_EQ(QualitySettings::renderPipeline()->name, "Medium");
    // This clears the model as well, so the table cannot match and the score of 0 falls into the
    // first step.
    device = {};
    manager->SetQualitySettings();  // no figures at all: 0
    EXPECT_EQ(manager->QualityLevel(), 0);
    // One rating from the first frame and one from each of the two direct calls.
    EXPECT_EQ(Ratings().size(), 3u);
}

TEST_F(QualitySettingsManagerTest, ATableLevelWithoutAConfigurationIsBoundedIntoTheList) {
    auto manager = MakeManager({{"Test Phone", 9}});
    Frame();
    EXPECT_EQ(manager->QualityLevel(), 2);
    EXPECT_EQ(QualitySettings::renderPipeline()->name, "High");
    EXPECT_EQ(LinesWith("quality level 9, which does not exist; using 2"), 1);
    ASSERT_EQ(Ratings().size(), 1u);
    // The rating carries the bounded level that was applied, not the 9 from the table.
    EXPECT_EQ(Ratings()[0].Get("generic_int_0")->ToInt32(-1), 2);

    manager->SetQualityTable(std::make_shared<QualityDataScriptable>());
    // The rows are filled in through the getter after the table was handed over, so the manager
    // must be using this same object. -4 is bounded up to 0.
    manager->GetQualityTable()->SetSettings({{"Test Phone", -4}});
    manager->SetQualitySettings();
    EXPECT_EQ(manager->QualityLevel(), 0);
    EXPECT_EQ(QualitySettings::renderPipeline()->name, "Low");
}

TEST_F(QualitySettingsManagerTest, AScoreLevelWithoutAConfigurationSetsTheEngineLevelOnlyAndSendsNothing) {
    auto manager = MakeManager();
    // The score of 2300 is within 100000, so the step yields level 1, for which the single
    // pipeline in the list below has no entry.
    manager->SetAndroidScores({{100000, 1}});
    manager->SetPipelineSettingsList({Pipeline("Only")});  // one level in the engine as well
    EXPECT_EQ(QualitySettings::count(), 1);
    Frame();
    // Unlike a table level, a score level is not bounded into the list: the manager keeps 1, while
    // the engine, having one level, stays at 0.
    EXPECT_EQ(manager->QualityLevel(), 1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(GraphicsSettings::defaultRenderPipeline(), nullptr);
    EXPECT_TRUE(Ratings().empty());
    EXPECT_EQ(LinesWith("Quality level 1 has no render-pipeline configuration"), 1);

    // An override applies the level and its pipeline but sends no rating.
    manager->OverrideQualitySettings(0);
    EXPECT_EQ(QualitySettings::renderPipeline()->name, "Only");
    EXPECT_TRUE(Ratings().empty());
}

TEST_F(QualitySettingsManagerTest, ThermalAndPowerSaveChangesAreRatedOnceTheAnalyticsRuns) {
    ThermalMonitor::SetThermalStatus(ThermalStatus::Light);
    auto manager = MakeManager();
    // The first rating reads the status as it stands at that frame, so it says Moderate, and this
    // change causes no rating of its own.
    ThermalMonitor::SetThermalStatus(ThermalStatus::Moderate);  // before its first frame: not listened to
    Frame();
    ASSERT_EQ(Ratings().size(), 1u);
    EXPECT_EQ(Ratings()[0].Text("generic_string_0"), "Moderate");
    EXPECT_TRUE(ThermalMonitor::IsListening());

    ThermalMonitor::SetThermalStatus(ThermalStatus::Severe);
    ThermalMonitor::SetPowerSaveMode(true);
    EXPECT_EQ(Ratings().size(), 1u);  // delivered in the dispatcher's pass
    Frame();
    const auto sent = Ratings();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].Text("generic_string_0"), "Severe");
    // Power saving was already on when this was delivered, yet the rating says false: it holds the
    // state at the moment of its change, so two changes in one frame remain distinct.
    EXPECT_FALSE(sent[1].Get("generic_bool_0")->GetBool(true));
    EXPECT_EQ(sent[2].Text("generic_string_0"), "Severe");
    EXPECT_TRUE(sent[2].Get("generic_bool_0")->GetBool(false));

    // Destroying the object must end the listening; the Critical change below would otherwise add
    // a fourth rating.
    engine::Object::DestroyImmediate(manager->gameObject());
    ThermalMonitor::SetThermalStatus(ThermalStatus::Critical);
    Frame();
    EXPECT_EQ(Ratings().size(), 3u);
}

TEST_F(QualitySettingsManagerTest, ARatingWhileTheSamplerRunsCarriesItsFiguresAndStopsIt) {
    auto manager = MakeManager();
    Frame();
    manager->StartTrackingFrameRate();
    // Sixteen frames of 0.0625 s make exactly 1 s, as the step is a binary fraction and adds up
    // without rounding. The longer frame that follows brings the total to 17 frames in 1.125 s.
    for (int i = 0; i < 16; ++i) Frame(0.0625);
    Frame(0.125);
    manager->SendPhoneRating();
    EXPECT_FALSE(FrameRateTracker::IsTracking());
    auto sent = Ratings();
    ASSERT_EQ(sent.size(), 2u);
    // This device scores level 2, so the 1 cannot be the level: with sampler figures the slot
    // holds the window count instead.
    EXPECT_EQ(sent[1].Get("generic_int_0")->ToInt32(-1), 1);  // the number of windows
    EXPECT_NEAR(sent[1].Get("generic_float_0")->ToFloat(), 17.0f / 1.125f, 1e-3f);
    EXPECT_FLOAT_EQ(sent[1].Get("generic_float_1")->ToFloat(-1.0f), 0.0f);
    // The one complete window holds the sixteen short frames of the first second, hence 16 frames
    // per second, against an average of about 15.1 over the whole run.
    EXPECT_FLOAT_EQ(sent[1].Get("generic_float_2")->ToFloat(), 16.0f);

    // Started and stopped with no frame in between: zeros, never a gap or a NaN.
    manager->StartTrackingFrameRate();
    manager->SendPhoneRating();
    sent = Ratings();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].Get("generic_int_0")->ToInt32(-1), 0);
    // The slots must be present and zero; with no time elapsed, an unguarded average would be 0 /
    // 0.
    for (const char* slot : {"generic_float_0", "generic_float_1", "generic_float_2"}) {
        ASSERT_NE(sent[2].Get(slot), nullptr) << slot;
        EXPECT_EQ(sent[2].Get(slot)->ToFloat(-1.0f), 0.0f) << slot;
    }
}

}  // namespace
}  // namespace sheettest
