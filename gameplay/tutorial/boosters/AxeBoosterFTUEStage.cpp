/*
 * Runs the board half of the axe lesson. When BoosterFTUEStage reaches step 2 it calls
 * HighlightStage, which picks a plank, measures it on screen, converts that to panel units and
 * puts the hole and button over it. A tap reaches OnClickedBrick, which bursts the plank and ends
 * the lesson. The two share m_brickToExplode, chosen afresh at each highlight because a new layout
 * replaces the planks.
 */
#include "gameplay/tutorial/boosters/AxeBoosterFTUEStage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/debug/Debugger.h"
#include "engine/camera/Camera.h"
#include "engine/math/Bounds.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/Brick.h"
#include "gameplay/boosters/BoosterManager.h"
#include "gameplay/boosters/HammerBooster.h"
#include "gameplay/flow/GameplayEvents.h"
#include "gameplay/tutorial/FTUEPanel.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Gives null when no board exists, which the caller checks before use.
BoardManager* Board() { return BoardManager::Exist() ? BoardManager::Instance() : nullptr; }

// The plank on the cell when the axe may take it, else the first that it may.
Brick* FindTarget(BoardManager& board, engine::Vector2Int cell) {
    // The authored cell may be empty or hold a plank the axe cannot take; the order of
    // RemainingBlocks then decides.
    Brick* brick = board.GetBrickAtCoords(cell.x, cell.y);
    if (brick && brick->CanUseAxe()) return brick;
    for (const engine::Handle<Brick>& candidate : board.RemainingBlocks())
        if (candidate && candidate->CanUseAxe()) return candidate.get();
    return nullptr;
}

// The plank's rectangle on screen, from its drawn bounds (its cells when it draws nothing).
bool ScreenRectOf(const BoardManager& board, const Brick& brick, const engine::Camera& camera, Vector2& min,
                  Vector2& max) {
    std::vector<Vector3> corners;
    if (const engine::Renderer* renderer = brick.GetParts().meshRenderer.get()) {
        const engine::Bounds bounds = renderer->bounds();
        // A renderer with no width and no depth counts as drawing nothing, and the cells are used
        // instead.
        if (bounds.extents.x > 0.0f || bounds.extents.z > 0.0f) {
            const Vector3 lo = bounds.min();
            const Vector3 hi = bounds.max();
            // Each bit of i picks the low or high side of one axis: i = 5 gives high x, low y,
            // high z. All eight corners are needed because, under a tilted camera, any of them can
            // be outermost.
            for (int i = 0; i < 8; ++i)
                corners.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
        }
    }
    if (corners.empty()) {
        // Half a cell around each cell's centre.
        const Vector3 step = board.GetBrickPosition(1, 1) - board.GetBrickPosition(0, 0);
        // The step may be negative along an axis, so its absolute value is halved: a step of (1.2,
        // 0, -1.2) gives (0.6, 0, 0.6).
        const Vector3 half{std::fabs(step.x) * 0.5f, 0.0f, std::fabs(step.z) * 0.5f};
        for (const engine::Vector2Int& c : brick.Coordinates()) {
            const Vector3 p = board.GetBrickPosition(c.x, c.y);
            corners.push_back(p - half);
            corners.push_back(p + half);
        }
    }
    if (corners.empty()) return false;
    // The limits start reversed so the first corner sets all four. lowest() is needed because
    // min() for a float is the smallest positive number.
    min = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    max = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vector3& corner : corners) {
        const Vector3 s = camera.WorldToScreenPoint(corner);
        min = {std::min(min.x, s.x), std::min(min.y, s.y)};
        max = {std::max(max.x, s.x), std::max(max.y, s.y)};
    }
    return true;
}

}  // namespace

// The chosen plank is not copied; a copy picks its own when it highlights.
AxeBoosterFTUEStage::AxeBoosterFTUEStage(const AxeBoosterFTUEStage& other)
    : BoosterFTUEStage(other), m_coordsOfHighlightedBrick(other.m_coordsOfHighlightedBrick) {}

Brick* AxeBoosterFTUEStage::BrickToExplode() const { return m_brickToExplode.get(); }

void AxeBoosterFTUEStage::HighlightStage(FTUEPanel* panel) {
    BoardManager* board = Board();
    Brick* brick = board ? FindTarget(*board, m_coordsOfHighlightedBrick) : nullptr;
    m_brickToExplode = engine::Handle<Brick>(brick);
    engine::Camera* camera = engine::Camera::main().get();
    Vector2 min, max;
    // The order matters: a non-null brick implies a board, so *board is reached only when it
    // exists.
    if (!brick || !panel || !camera || !ScreenRectOf(*board, *brick, *camera, min, max)) {
        // Nothing the axe could take (or nothing to show it on): the lesson ends here.
        ZUDiru::Debugging::Debugger::Warning("AxeBoosterFTUEStage: no plank to highlight");
        EndFTUE();
        return;
    }
    const Vector2 at = panel->ScreenToPanel({(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f});
    const Vector2 size = PanelSize(*panel, min, max);
    engine::Handle<AxeBoosterFTUEStage> self(this);
    HighlightRect(*panel, at, size, [self] {
        if (AxeBoosterFTUEStage* stage = self.get()) stage->OnClickedBrick();
    });
}

void AxeBoosterFTUEStage::OnClickedBrick() {
    // Ignores a tap that arrives after the lesson ended or during another step.
    if (!m_isFtueActive || m_ftueIndex != 2) return;
    if (FTUEPanel* panel = Panel())
        if (engine::UI::Button* button = panel->Button()) button->onClick().RemoveAllListeners();
    Brick* brick = m_brickToExplode.get();
    // Cleared before the burst, so a repeated call has no plank to take.
    m_brickToExplode = {};
    // Taken once: a plank already on its way off is left to that.
    if (brick && !brick->IsRemoved()) {
        // Marked before exploding, so code that checks IsRemoved already sees the plank as taken.
        brick->MarkRemoved();
        BoosterManager* manager = BoosterManager::Instance();
        if (HammerBooster* axe = manager ? manager->GetHammer() : nullptr) {
            axe->Explode(brick);
        } else {
            // Without the axe's booster object the plank still bursts, and the use is reported
            // from here.
            brick->Explode();
            GameplayEvents::SendBoosterUsed(BoosterId());
        }
    }
    // Reached even when the plank was already gone, so the player is not left behind the veil.
    EndFTUE();
}
