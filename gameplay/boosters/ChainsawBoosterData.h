#pragma once

#include "gameplay/boosters/BoosterData.h"

// The chainsaw: runs from a side shredder across its row and cuts every
// plank it meets there.
class ChainsawBoosterData : public BoosterData {
public:
    // The board still holds a plank and no saw is running.
    bool IsAvailableToUse() override;
    // Shows the aiming markers on the shredders when available.
    bool Activate() override;
    // A side shredder saws its row toward the opposite side; a floor cell
    // saws its row from the closest side. Anything else, a shredder above or
    // below the grid, a locked row or a row without planks is refused.
    bool Use(engine::Component* context, std::function<void()> onFinished) override;
};
