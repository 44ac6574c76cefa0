#pragma once

#include "core/utils/objects/GenericConfig.h"
#include "engine/tween/Ease.h"

// The timing of a chest's opening sequence (seconds, scaled time).
class ChestSequenceConfig : public VLGameCore::GenericConfig<ChestSequenceConfig> {
public:
    static constexpr const char* TypeName = "ChestSequenceConfig";

    float cardSpawnInitialDelay = 1.0f;
    float cardMoveInitialDelay = 0.0f;
    float cardMoveDelayInterval = 0.25f;
    float cardMoveDuration = 0.5f;
    float cardScaleSize = 0.2f;
    engine::tween::Ease cardScaleEase = engine::tween::Ease::InBack;
    float chestOutroDelay = 0.4f;
    float backgroundFadeDuration = 0.2f;

    // The asset, or the defaults when none can be read.
    static const ChestSequenceConfig& Get();

    bool FromJson(const ZUDiru::Utils::JsonValue& json) override;
};
