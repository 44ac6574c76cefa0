/*
 * Reads the score tables and render pipelines of the quality tiers from JSON. A missing list keeps
 * its current value, while a list of the wrong type or with a bad score entry makes FromJson
 * return false. The lists are read in turn straight into the fields, so a caller must not take the
 * object as unchanged after a failure.
 */
#include "settings/quality/QualityTierConfig.h"

#include <string>

namespace {

using ZUDiru::Utils::JsonValue;

bool ReadScores(const JsonValue& json, const char* name, std::vector<ScoreStruct>& out) {
    const JsonValue* list = json.Find(name);
    if (!list) return true;
    if (!list->IsList()) return false;
    out.clear();
    for (const JsonValue& entry : *list->AsList()) {
        const JsonValue* gpu = entry.Find("gpu");
        const JsonValue* level = entry.Find("qualityLevel");
        if (!gpu || !gpu->IsInteger() || !level || !level->IsInteger()) return false;
        out.push_back({gpu->ToInt32(), level->ToInt32()});
    }
    return true;
}

}  // namespace

bool QualityTierConfig::FromJson(const JsonValue& json) {
    if (!json.IsTable()) return false;
    if (!ReadScores(json, "androidScores", androidScores) || !ReadScores(json, "iosScores", iosScores)) return false;
    const JsonValue* list = json.Find("pipelines");
    if (!list) return true;
    if (!list->IsList()) return false;
    pipelines.clear();
    for (const JsonValue& entry : *list->AsList()) {
        if (!entry.IsTable()) return false;
        auto pipeline = std::make_shared<engine::RenderPipelineAsset>();
        // The members of a pipeline entry are optional: a missing or wrongly typed one leaves the
        // default of the asset, unlike a score entry, where both numbers are required.
        if (const JsonValue* name = entry.Find("name"); name && name->IsString()) pipeline->name = *name->AsString();
        if (const JsonValue* scale = entry.Find("renderScale"); scale && scale->IsNumber())
            pipeline->renderScale = scale->ToFloat();
        if (const JsonValue* msaa = entry.Find("msaa"); msaa && msaa->IsInteger())
            pipeline->msaaSampleCount = msaa->ToInt32();
        if (const JsonValue* shadows = entry.Find("shadows"); shadows && shadows->IsBool())
            pipeline->shadows = shadows->GetBool();
        pipelines.push_back(std::move(pipeline));
    }
    return true;
}
