#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/utils/objects/MonoSingleton.h"
#include "engine/render/RenderPipelineAsset.h"
#include "engine/scene/Handle.h"
#include "settings/quality/QualityDataScriptable.h"
#include "settings/quality/QualityTierConfig.h"

class PhoneRatingAnalytics;

// Picks the render quality level from the device table, or for a device not in
// it from a weighted hardware score, and applies it with its render-pipeline
// configuration; then sends "phone_rating". Chooses on its first frame and
// again on each device-table load. Nothing is saved.
class QualitySettingsManager : public ZUDiru::Utils::MonoSingleton<QualitySettingsManager> {
public:
    static constexpr const char* TypeName = "QualitySettingsManager";
    static constexpr float FREQUENCY_WEIGHT = 0.5f;
    static constexpr float SYSTEM_WEIGHT = 0.3f;
    static constexpr float GRAPHICS_WEIGHT = 0.2f;

    using PipelineList = std::vector<std::shared_ptr<const engine::RenderPipelineAsset>>;

    // Settings of the scene object; until set they come from the shipped
    // "QualityDataScriptable" and "QualityTierConfig" assets.
    void SetQualityTable(std::shared_ptr<QualityDataScriptable> table) { m_qualitySettings = std::move(table); }
    const std::shared_ptr<QualityDataScriptable>& GetQualityTable() const { return m_qualitySettings; }
    void SetAndroidScores(std::vector<ScoreStruct> scores) { m_androidScores = std::move(scores); }
    void SetIosScores(std::vector<ScoreStruct> scores) { m_iosScores = std::move(scores); }
    // The engine gets one quality level per configuration.
    void SetPipelineSettingsList(PipelineList pipelines);

    // Chooses and applies the level, then sends "phone_rating".
    void SetQualitySettings();
    // Applies a level and its configuration without an event.
    void OverrideQualitySettings(int32_t qualityLevel);
    void StartTrackingFrameRate();
    void SendPhoneRating();

    int32_t QualityLevel() const { return m_qualityLevel; }
    engine::Handle<PhoneRatingAnalytics> Analytics() const { return m_analytics; }

    // Score to level: 0 for a score of 0 or less and for an empty list; else the
    // first step whose threshold reaches the score, or the last step.
    static int32_t GetQualityLevel(float score, const std::vector<ScoreStruct>& scoreList);
    // The hardware score: system memory MB x 0.3 + processor MHz x 0.5 + graphics memory MB x 0.2.
    static float HardwareScore(int32_t systemMemoryMB, int32_t processorFrequencyMHz, int32_t graphicsMemoryMB);
    // The score of the first number in the graphics device name, over the iOS table.
    int32_t GetIosQualityLevel(const std::string& graphicsDeviceName) const;

protected:
    void Init() override;
    void Start() override;

private:
    // False (with an error) when the level has no configuration.
    bool ApplyLevel(int32_t level);
    void MatchEngineLevels();

    std::shared_ptr<QualityDataScriptable> m_qualitySettings;
    std::vector<ScoreStruct> m_androidScores;
    std::vector<ScoreStruct> m_iosScores;
    PipelineList m_pipelineSettingsList;
    engine::Handle<PhoneRatingAnalytics> m_analytics;
    int32_t m_qualityLevel = 0;
};
