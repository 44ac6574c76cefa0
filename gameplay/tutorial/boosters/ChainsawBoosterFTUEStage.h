#pragma once

#include <cstdint>

#include "engine/scene/Handle.h"
#include "gameplay/tutorial/boosters/BoosterFTUEStage.h"

class TileCell;

// The chainsaw's lesson: after the bar button, the board's middle row is
// highlighted across the screen (the nearest row the saw can cut when the
// middle one holds no plank or is locked); tapping it runs the saw along
// the row from its closest side shredder and the stage completes.
class ChainsawBoosterFTUEStage : public BoosterFTUEStage {
public:
    // How much taller than a cell the highlight is.
    static constexpr float ROW_MARGIN = 1.15f;

    ChainsawBoosterFTUEStage() = default;
    ChainsawBoosterFTUEStage(const ChainsawBoosterFTUEStage& other);

    // The highlight's height in panel units, when the row's own cannot be measured.
    void SetHeight(float height) { m_height = height; }

    void HighlightStage(FTUEPanel* panel) override;
    void OnClickedBrick();

    // The row's middle tile; null before the highlight.
    TileCell* MiddleTileInRow() const;

private:
    float m_height = 180.0f;
    engine::Handle<TileCell> m_middleTileInRow;
};
