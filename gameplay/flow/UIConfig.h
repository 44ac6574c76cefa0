#pragma once

#include <cstdint>
#include <optional>

#include "core/utils/objects/GenericConfig.h"

// The revive settings, read live from the LiveOps continue settings.
// Without those settings (not loaded, or missing) each answers none and the
// static helpers answer their neutral values with an error line once.
class UIConfig : public VLGameCore::GenericConfig<UIConfig> {
public:
    static constexpr const char* TypeName = "UIConfig";

    bool FromJson(const ZUDiru::Utils::JsonValue& json) override;

    // Whether the continue settings are there at all.
    static bool HasContinueSettings();
    // Coin price of a revive; 0 without settings.
    static int32_t CostOfRevive();
    // The move budget after a revive (never below 0); 0 without settings.
    static int32_t ReviveExtraMovesGiven();
    // Revives after which the video revive is no longer offered; 0 without settings.
    static int32_t ReviveLimit();
};
