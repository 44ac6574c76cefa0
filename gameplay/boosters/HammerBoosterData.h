#pragma once

#include "engine/math/Math.h"
#include "gameplay/boosters/BoosterData.h"

class Brick;

// The axe: flies to a tapped plank without a lock and breaks it.
class HammerBoosterData : public BoosterData {
public:
    // The board still holds a plank.
    bool IsAvailableToUse() override;
    bool Activate() override;
    // Takes only a plank a booster may take (no lock, not sliding, not on its
    // way off already); takes one use and breaks it.
    bool Use(engine::Component* context, std::function<void()> onFinished) override;
    // Sends the axe to the plank and reports the use.
    void BreakBrick(Brick* brick);

    void FromJson(const ZUDiru::Utils::JsonValue& json) override;

    float MoveDuration() const { return m_moveDuration; }
    engine::Vector3 PositionOffset() const { return m_positionOffset; }
    void SetMoveDuration(float seconds) { m_moveDuration = seconds; }

private:
    float m_moveDuration = 0.5f;
    engine::Vector3 m_positionOffset{0.0f, 0.0f, 0.0f};
};
