/*
 * Chooses a quality level for the running device and hands it to the engine with the matching
 * render pipeline. Init gathers the device table, the score steps and the pipelines; Start then
 * calls SetQualitySettings, which asks the table first and falls back on the hardware score when
 * Lookup gives -1. That path and OverrideQualitySettings both end in ApplyLevel, where the level
 * indexes the pipeline list, so the list and the engine's levels have to match in length.
 */
#include "settings/quality/QualitySettingsManager.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/GameObject.h"
#include "platform/system/SystemInfo.h"
#include "settings/quality/FrameRateTracker.h"
#include "settings/quality/PhoneRatingAnalytics.h"

namespace {

using ZUDiru::Debugging::Debugger;

constexpr int32_t kChannel = SharedSystems::GAME_SETTINGS;

}  // namespace

void QualitySettingsManager::Init() {
    // A table set before Init is kept. Otherwise the manager takes a copy of the shipped one, so
    // new rows leave the shared instance as it was loaded.
    if (!m_qualitySettings) {
        if (const QualityDataScriptable* shipped = QualityDataScriptable::Instance())
            m_qualitySettings = std::make_shared<QualityDataScriptable>(*shipped);
        else
            m_qualitySettings = std::make_shared<QualityDataScriptable>();
    }
    if (const QualityTierConfig* tiers = QualityTierConfig::Instance()) {
        m_androidScores = tiers->androidScores;
        m_iosScores = tiers->iosScores;
        m_pipelineSettingsList = tiers->pipelines;
    }
    MatchEngineLevels();
    engine::GameObject* owner = gameObject();
    if (!owner) return;
    m_analytics = owner->GetComponent<PhoneRatingAnalytics>();
    // Components already on the object are reused; a second one is not added.
    if (!m_analytics) m_analytics = owner->AddComponent<PhoneRatingAnalytics>();
    if (!owner->GetComponent<FrameRateTracker>()) owner->AddComponent<FrameRateTracker>();
}

void QualitySettingsManager::Start() { SetQualitySettings(); }

// The list and the engine's level names change together, because ApplyLevel uses one index for
// both. The new pipelines take effect when a level is next applied.
void QualitySettingsManager::SetPipelineSettingsList(PipelineList pipelines) {
    m_pipelineSettingsList = std::move(pipelines);
    MatchEngineLevels();
}

void QualitySettingsManager::MatchEngineLevels() {
    // The list is indexed by quality level, so the engine needs one level per entry.
    if (m_pipelineSettingsList.empty() ||
        static_cast<size_t>(engine::QualitySettings::count()) == m_pipelineSettingsList.size())
        return;
    std::vector<std::string> names;
    for (size_t i = 0; i < m_pipelineSettingsList.size(); ++i) {
        const auto& pipeline = m_pipelineSettingsList[i];
        // A null or unnamed entry still gets a name, so later entries keep their index: an unnamed
        // third entry becomes "Level 2".
        names.push_back(pipeline && !pipeline->name.empty() ? pipeline->name : "Level " + std::to_string(i));
    }
    engine::QualitySettings::SetNames(std::move(names));
}

float QualitySettingsManager::HardwareScore(int32_t systemMemoryMB, int32_t processorFrequencyMHz,
                                            int32_t graphicsMemoryMB) {
    // For 4000 MB of memory, 2000 MHz and 1000 MB of graphics memory: 1200 + 1000 + 200 = 2400.
    float score = static_cast<float>(systemMemoryMB) * SYSTEM_WEIGHT;
    score += static_cast<float>(processorFrequencyMHz) * FREQUENCY_WEIGHT;
    score += static_cast<float>(graphicsMemoryMB) * GRAPHICS_WEIGHT;
    return score;
}

int32_t QualitySettingsManager::GetQualityLevel(float score, const std::vector<ScoreStruct>& scoreList) {
    if (score <= 0.0f || scoreList.empty()) return 0;
    // Steps must stand in ascending order of threshold, as the first that reaches the score wins.
    // With thresholds 1500 and 3000, a score of 1500 takes the first step, 1501 the second, and
    // 9000 falls through to the last.
    for (const ScoreStruct& step : scoreList)
        if (static_cast<float>(step.gpu) >= score) return step.qualityLevel;
    return scoreList.back().qualityLevel;
}

int32_t QualitySettingsManager::GetIosQualityLevel(const std::string& graphicsDeviceName) const {
    int64_t number = 0;
    size_t i = 0;
    while (i < graphicsDeviceName.size() && !std::isdigit(static_cast<unsigned char>(graphicsDeviceName[i]))) ++i;
    // Only the first run of digits counts, so "GPU A12 rev 3" gives 12, and a name without digits
    // gives 0 and so level 0. The cap after each digit keeps a long run within 32 bits.
    for (; i < graphicsDeviceName.size() && std::isdigit(static_cast<unsigned char>(graphicsDeviceName[i])); ++i)
        number = std::min<int64_t>(number * 10 + (graphicsDeviceName[i] - '0'), std::numeric_limits<int32_t>::max());
    return GetQualityLevel(static_cast<float>(number), m_iosScores);
}

void QualitySettingsManager::SetQualitySettings() {
    const platform::DeviceFigures device = platform::SystemInfo::ReadDeviceFigures();
    int32_t level = m_qualitySettings ? m_qualitySettings->Lookup(device.deviceModel) : -1;
    if (level != -1 && !m_pipelineSettingsList.empty()) {
        // The table comes from a downloaded sheet: its level must name a configuration.
        const int32_t last = static_cast<int32_t>(m_pipelineSettingsList.size()) - 1;
        // With four pipelines a table level of 7 becomes 3 and -2 becomes 0. The value -1 does not
        // get here, as it stands for an unknown model.
        const int32_t bounded = std::clamp(level, 0, last);
        if (bounded != level)
            Debugger::Warning("The device table gives " + device.deviceModel + " the quality level " +
                                  std::to_string(level) + ", which does not exist; using " + std::to_string(bounded),
                              kChannel);
        level = bounded;
    }
    m_qualityLevel = level;
    if (level == -1) {
        level = GetQualityLevel(
            HardwareScore(device.systemMemoryMB, device.processorFrequencyMHz, device.graphicsMemoryMB),
            m_androidScores);
        m_qualityLevel = level;
    }
    // The chosen level stays in m_qualityLevel even when it has no pipeline, but then no rating is
    // sent.
    if (!ApplyLevel(level)) return;
    SendPhoneRating();
}

void QualitySettingsManager::OverrideQualitySettings(int32_t qualityLevel) { ApplyLevel(qualityLevel); }

bool QualitySettingsManager::ApplyLevel(int32_t level) {
    engine::QualitySettings::SetQualityLevel(level);
    if (level < 0 || static_cast<size_t>(level) >= m_pipelineSettingsList.size()) {
        Debugger::Error("Quality level " + std::to_string(level) + " has no render-pipeline configuration (" +
                        std::to_string(m_pipelineSettingsList.size()) + " configured)");
        return false;
    }
    const std::shared_ptr<const engine::RenderPipelineAsset>& pipeline =
        m_pipelineSettingsList[static_cast<size_t>(level)];
    engine::GraphicsSettings::SetDefaultRenderPipeline(pipeline);
    engine::QualitySettings::SetRenderPipeline(pipeline);
    return true;
}

void QualitySettingsManager::StartTrackingFrameRate() { FrameRateTracker::StartTracking(); }

void QualitySettingsManager::SendPhoneRating() {
    if (m_analytics) m_analytics->SendPhoneRating();
}
