#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/utils/objects/SerializableScriptableObject.h"
#include "core/utils/objects/SerializableScriptableReference.h"
#include "gameplay/level/LevelVariantData.h"

// A level with its variants by difficulty, linked by client id.
class LevelCustomData : public SerializableScriptableObject {
public:
    static constexpr const char* TypeName = "LevelCustomData";

    enum class LevelVariantType : int32_t { Easy = 0, Medium = 1, Hard = 2 };

    std::vector<SerializableScriptableReference<LevelVariantData>>& LevelVariants() { return m_levelVariants; }

    // The variant of that difficulty (clamped to the variants there are), its
    // finished level validated; null when there is none or it does not resolve.
    std::shared_ptr<LevelVariantData> GetLevelVariant(LevelVariantType type);

    // {"m_clientId": ..., "m_levelVariants": ["Level_1_Easy", ...]}
    bool FromJson(const ZUDiru::Utils::JsonValue& json) override;

private:
    std::vector<SerializableScriptableReference<LevelVariantData>> m_levelVariants;
};
