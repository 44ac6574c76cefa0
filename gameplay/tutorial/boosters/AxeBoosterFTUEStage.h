#pragma once

#include "engine/math/Math.h"
#include "engine/math/Vector2Int.h"
#include "engine/scene/Handle.h"
#include "gameplay/tutorial/boosters/BoosterFTUEStage.h"

class Brick;

// The axe's lesson: after the bar button, one plank is highlighted (the one
// on the authored cell, else the first plank the axe may take); tapping it
// sends the axe's burst through it and the stage completes.
class AxeBoosterFTUEStage : public BoosterFTUEStage {
public:
    AxeBoosterFTUEStage() = default;
    AxeBoosterFTUEStage(const AxeBoosterFTUEStage& other);

    void SetCoordsOfHighlightedBrick(engine::Vector2Int coords) { m_coordsOfHighlightedBrick = coords; }
    engine::Vector2Int CoordsOfHighlightedBrick() const { return m_coordsOfHighlightedBrick; }

    void HighlightStage(FTUEPanel* panel) override;
    void OnClickedBrick();

    // The plank shown to the player; null before the highlight or once it is gone.
    Brick* BrickToExplode() const;

private:
    engine::Vector2Int m_coordsOfHighlightedBrick;
    engine::Handle<Brick> m_brickToExplode;
};
