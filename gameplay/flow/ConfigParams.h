#pragma once

#include <cstdint>

#include "core/utils/objects/GenericConfig.h"

// The gift-box reward settings (content/Configs/ConfigParams.json), read by
// the level-complete screen's gift box.
class ConfigParams : public VLGameCore::GenericConfig<ConfigParams> {
public:
    static constexpr const char* TypeName = "ConfigParams";

    struct GiftBoxRewardSettings {
        int32_t giftLevelModifier = 0;
        int32_t initialValue = 0;
        int32_t increment = 0;
    };
    struct RewardSettings {
        GiftBoxRewardSettings giftBoxRewardSettings;
    };

    RewardSettings rewardSettings;

    // Missing fields keep 0; a field that is not a whole number refuses the asset.
    bool FromJson(const ZUDiru::Utils::JsonValue& json) override;
};
