#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/json/JsonValue.h"
#include "core/utils/objects/GenericConfig.h"
#include "engine/render/RenderPipelineAsset.h"

// One step of a hardware-score table: scores up to `gpu` get `qualityLevel`.
struct ScoreStruct {
    int32_t gpu = 0;
    int32_t qualityLevel = 0;
};

// The quality tiers of the build ("Configs/QualityTierConfig"): the score
// tables of both platforms and one render-pipeline configuration per level.
//   {"androidScores":[{"gpu":1500,"qualityLevel":0}, ...], "iosScores":[...],
//    "pipelines":[{"name":"Low","renderScale":0.75,"msaa":1,"shadows":false}, ...]}
class QualityTierConfig : public VLGameCore::GenericConfig<QualityTierConfig> {
public:
    static constexpr const char* TypeName = "QualityTierConfig";

    std::vector<ScoreStruct> androidScores;
    std::vector<ScoreStruct> iosScores;
    std::vector<std::shared_ptr<const engine::RenderPipelineAsset>> pipelines;

    bool FromJson(const ZUDiru::Utils::JsonValue& json) override;
};
