#pragma once

#include "core/utils/objects/GenericConfig.h"
#include "engine/tween/Ease.h"

// The home tab toolbar's tuning asset (content/Configs/TabToolbarConfig.json).
// Its swipe tuning also drives the board's swipe input.
class TabToolbarConfig : public VLGameCore::GenericConfig<TabToolbarConfig> {
public:
    static constexpr const char* TypeName = "TabToolbarConfig";

    // The sub-screen slide and the selection bar's move, when tweened.
    float highlightAnimDuration = 0.2f;
    engine::tween::Ease highlightEase = engine::tween::Ease::OutQuad;
    // Screen pixels a drag must cover before it chooses an axis.
    float swipeIgnoreThreshold = 20.0f;
    // Seconds: a drag that chose its axis within this time fires at once.
    float fastSwipeTime = 0.25f;

    // Missing fields keep their defaults; a negative value is refused.
    bool FromJson(const ZUDiru::Utils::JsonValue& json) override;
};
