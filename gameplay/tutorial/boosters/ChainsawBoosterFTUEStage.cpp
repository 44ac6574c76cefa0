/*
 * Chooses the row to demonstrate, lays the highlight over it, and starts the saw there when the
 * row is tapped. HighlightStage converts board positions to screen and then to panel coordinates,
 * and keeps the row's tile in m_middleTileInRow. OnClickedBrick reads that tile back to find the
 * row and the shredder to start from. When there is nothing to highlight or no saw can start, the
 * stage still ends through EndFTUE.
 */
#include "gameplay/tutorial/boosters/ChainsawBoosterFTUEStage.h"

#include <cmath>
#include <cstdlib>

#include "core/debug/Debugger.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/Shredder.h"
#include "gameplay/board/TileCell.h"
#include "gameplay/boosters/BoosterManager.h"
#include "gameplay/tutorial/FTUEPanel.h"

using engine::Vector2;
using engine::Vector3;

namespace {

BoardManager* Board() { return BoardManager::Exist() ? BoardManager::Instance() : nullptr; }

// Negative indices are refused before the casts, since -1 as size_t would be a huge number. The
// row is checked against its own column's length. Null means outside the board or a cell without a
// tile.
TileCell* TileAt(const BoardManager& board, int32_t column, int32_t row) {
    const auto& tiles = board.Tiles();
    if (column < 0 || row < 0 || static_cast<size_t>(column) >= tiles.size()) return nullptr;
    const auto& rows = tiles[static_cast<size_t>(column)];
    return static_cast<size_t>(row) < rows.size() ? rows[static_cast<size_t>(row)].get() : nullptr;
}

// The middle row when the saw can cut it, else the nearest one it can; -1 when none.
int32_t RowToSaw(const BoardManager& board) {
    // Searches outwards from the middle, the lower index first at each distance: with 8 rows it
    // tries 4, then 3, 5, 2, 6 and so on. Offsets that leave the board are skipped, and with no
    // rows the answer is -1.
    const int32_t rows = board.Rows();
    const int32_t middle = rows / 2;
    for (int32_t offset = 0; offset <= rows; ++offset) {
        for (int32_t row : {middle - offset, middle + offset}) {
            if (row < 0 || row >= rows) continue;
            if (board.CanUseInRow(row)) return row;
        }
    }
    return -1;
}

}  // namespace

// The highlighted tile is not copied: a copy has no tile until its own HighlightStage runs.
ChainsawBoosterFTUEStage::ChainsawBoosterFTUEStage(const ChainsawBoosterFTUEStage& other)
    : BoosterFTUEStage(other), m_height(other.m_height) {}

TileCell* ChainsawBoosterFTUEStage::MiddleTileInRow() const { return m_middleTileInRow.get(); }

void ChainsawBoosterFTUEStage::HighlightStage(FTUEPanel* panel) {
    BoardManager* board = Board();
    const int32_t row = board ? RowToSaw(*board) : -1;
    TileCell* tile = row >= 0 ? TileAt(*board, board->Columns() / 2, row) : nullptr;
    // Stored before the check below, so a failed highlight also clears the tile of an earlier one.
    m_middleTileInRow = engine::Handle<TileCell>(tile);
    engine::Camera* camera = engine::Camera::main().get();
    if (!tile || !panel || !camera) {
        ZUDiru::Debugging::Debugger::Warning("ChainsawBoosterFTUEStage: no row to highlight");
        EndFTUE();
        return;
    }
    const Vector3 centre = camera->WorldToScreenPoint(tile->transform()->position());
    const Vector2 at = panel->ScreenToPanel({centre.x, centre.y});
    // The row's height on screen: the distance to the next row's centre.
    const int32_t column = tile->Coords().x;
    const Vector3 a = camera->WorldToScreenPoint(board->GetBrickPosition(column, row));
    const Vector3 b = camera->WorldToScreenPoint(board->GetBrickPosition(column, row + 1));
    // Neighbouring centres 100 panel units apart give a height of 115.
    float height = PanelSize(*panel, {a.x, a.y}, {b.x, b.y}).y * ROW_MARGIN;
    // Written as a negated comparison so that a NaN from the projection also falls back to the
    // configured height.
    if (!(height > 1.0f)) height = m_height;
    // Across the board's row only, one cell end to end, not the whole screen.
    const Vector3 first = camera->WorldToScreenPoint(board->GetBrickPosition(0, row));
    const Vector3 last = camera->WorldToScreenPoint(board->GetBrickPosition(board->Columns() - 1, row));
    const Vector2 firstAt = panel->ScreenToPanel({first.x, first.y});
    const Vector2 lastAt = panel->ScreenToPanel({last.x, last.y});
    // Between n centres lie n - 1 gaps: 9 columns whose outer centres are 800 apart give a cell of
    // 100 and a width of 800 + 115 = 915. A single column has no gap to measure, so the row's
    // height without its margin stands in for the cell.
    const float cell = board->Columns() > 1 ? std::fabs(lastAt.x - firstAt.x) / static_cast<float>(board->Columns() - 1)
                                            : height / ROW_MARGIN;
    float width = std::fabs(lastAt.x - firstAt.x) + cell * ROW_MARGIN;
    if (!(width > 1.0f)) width = panel->Size().x + 8.0f;
    const Vector2 size{width, height};
    engine::Handle<ChainsawBoosterFTUEStage> self(this);
    // Centred between the outer columns, which with an even number of columns is not the tile's
    // own centre: with 8 columns the tile is in column 4, the centre at 3.5. HighlightRect places
    // the hand too, so the ShowTapHand call has to follow it. The action holds a handle, so a late
    // tap on a destroyed stage does nothing.
    HighlightRect(*panel, {(firstAt.x + lastAt.x) * 0.5f, at.y}, size, [self] {
        if (ChainsawBoosterFTUEStage* stage = self.get()) stage->OnClickedBrick();
    });
    // The hand on the row's middle, where the saw will pass.
    panel->ShowTapHand(at);
}

// Taps count only while the stage is active and its index is 2. The button's listeners go first,
// so a second tap cannot start the saw again.
void ChainsawBoosterFTUEStage::OnClickedBrick() {
    if (!m_isFtueActive || m_ftueIndex != 2) return;
    if (FTUEPanel* panel = Panel())
        if (engine::UI::Button* button = panel->Button()) button->onClick().RemoveAllListeners();
    BoardManager* board = Board();
    TileCell* tile = m_middleTileInRow.get();
    BoosterManager* manager = BoosterManager::Instance();
    if (board && tile && manager && !manager->IsChainsawActive()) {
        // The board is switched to its chainsaw look before a shredder is looked up; when the row
        // has none, TryDisableBoosterVisual takes that back. The lookup also fills in target, the
        // point the saw runs to.
        board->SetBoardVisualsForChainsaw();
        Vector3 target;
        const engine::Vector2Int cell = tile->Coords();
        if (Shredder* start = board->GetClosestShredderAtRow(cell.x, cell.y, target)) {
            manager->StartChainsaw(start->transform()->position(), start->transform()->eulerAngles(), target, cell.y);
        } else {
            board->TryDisableBoosterVisual();
        }
    }
    EndFTUE();
}
