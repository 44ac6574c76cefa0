/*
 * Loads the list of variant references and hands out the variant for a difficulty, using the enum
 * value as a position in that list.
 */
#include "gameplay/level/LevelCustomData.h"

#include <algorithm>

std::shared_ptr<LevelVariantData> LevelCustomData::GetLevelVariant(LevelVariantType type) {
    if (m_levelVariants.empty()) return nullptr;
    const int32_t last = static_cast<int32_t>(m_levelVariants.size()) - 1;
    // With two variants listed, Hard (2) becomes index 1.
    const int32_t index = std::clamp(static_cast<int32_t>(type), 0, last);
    std::shared_ptr<LevelVariantData> variant = m_levelVariants[static_cast<size_t>(index)].Value();
    // Validation edits the variant's own level in place, on each call.
    if (variant) variant->GeneratedLevel().ValidateData();
    return variant;
}

bool LevelCustomData::FromJson(const ZUDiru::Utils::JsonValue& json) {
    if (!SerializableScriptableObject::FromJson(json)) return false;
    m_levelVariants.clear();
    const ZUDiru::Utils::JsonValue* list = json.Find("m_levelVariants");
    // An absent list is accepted and leaves the level without variants.
    if (!list || !list->AsList()) return true;
    for (const auto& entry : *list->AsList()) {
        // A bare name is wrapped as a table with m_clientId, the form the reference reader is
        // given.
        if (entry.IsString()) {
            ZUDiru::Utils::JsonTable table;
            table["m_clientId"] = entry.GetString();
            m_levelVariants.push_back(
                SerializableScriptableReference<LevelVariantData>::FromJson(ZUDiru::Utils::JsonValue(std::move(table))));
        } else {
            m_levelVariants.push_back(SerializableScriptableReference<LevelVariantData>::FromJson(entry));
        }
    }
    return true;
}
