/*
 * Leads the player from plank to plank with a swipe hand. Once the pop-up is claimed, ProgressFTUE
 * takes the next hand entry and HighlightBrick places the hand; a cleared plank advances it again,
 * until the board is empty or a win event ends the stage. LateUpdate moves the hand along when the
 * view changes. m_ftueIndex counts the steps, m_handShown records that the claim has come, and the
 * hand object itself is reached through the FTUEPanel.
 */
#include "gameplay/tutorial/HowToPlayFTUEStage.h"

#include <cmath>

#include "core/events/GameCoreEvents.h"
#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/Brick.h"
#include "gameplay/flow/GameplayEvents.h"
#include "gameplay/tutorial/FTUEPanel.h"
#include "gameplay/tutorial/HandMotion.h"
#include "engine/runtime/Screen.h"
#include "presentation/vorlen/Vorlen.h"

using VLGameCore::Events::GameCoreEvents;

namespace {

BoardManager* Board() { return BoardManager::Exist() ? BoardManager::Instance() : nullptr; }

int32_t PlanksOnBoard() {
    BoardManager* board = Board();
    return board ? board->RemainingBrickCount() : 0;
}

}  // namespace

HowToPlayFTUEStage::HowToPlayFTUEStage(const HowToPlayFTUEStage& other)
    : GenericFTUEStage(other), m_tutorialDatas(other.m_tutorialDatas) {}

void HowToPlayFTUEStage::Awake() {
    // Without this guard a second Awake would subscribe twice, and one cleared plank would advance
    // the lesson by two steps.
    if (m_subscribed) return;
    m_subscribed = true;
    GameplayEvents::ClearedBlockEvent.Subscribe(
        [this](Brick*) {
            if (m_isFtueActive) ProgressFTUE();
        },
        this);
    auto won = [this] {
        if (m_isFtueActive) EndFTUE();
    };
    GameCoreEvents::LevelCompleted.Subscribe(won, this);
    GameCoreEvents::GameplayLevelCompleted.Subscribe(won, this);
    // Out of moves: the hand goes until the level is laid out again.
    GameCoreEvents::GameOver.Subscribe([this] { HideHand(); }, this);
}

void HowToPlayFTUEStage::OnDestroy() {
    // The handlers capture this directly, so they have to be removed by owner before the stage is
    // gone.
    GameplayEvents::ClearedBlockEvent.UnsubscribeOwner(this);
    GameCoreEvents::LevelCompleted.UnsubscribeOwner(this);
    GameCoreEvents::GameplayLevelCompleted.UnsubscribeOwner(this);
    GameCoreEvents::GameOver.UnsubscribeOwner(this);
    m_subscribed = false;
}

void HowToPlayFTUEStage::StartFTUE() {
    // m_ftueLevel counts from 1 and is lowered by one for the comparison: for a lesson at level 1,
    // a current level of 0 shows the pop-up and 1 or more completes the stage.
    if (Vorlen::CurrentLevel() > m_ftueLevel - 1) {
        // Past the lesson's level: complete it without showing anything.
        m_isFtueActive = true;
        m_ftueIndex = 0;
        EndFTUE();
        return;
    }
    GenericFTUEStage::StartFTUE();
}

void HowToPlayFTUEStage::PopUp_OnClaim() {
    if (FTUEPanel* panel = Panel())
        if (engine::UI::RectTransform* hand = panel->SwipeHandFtue()) hand->gameObject()->SetActive(true);
    // Set before ProgressFTUE, which places no hand while it is false. The base version is not
    // called, as it would end the stage on the claim.
    m_handShown = true;
    ProgressFTUE();
}

void HowToPlayFTUEStage::ProgressFTUE() {
    // Planks cleared while the pop-up is still open count too: after one of them the claim raises
    // the index to 2 and the hand starts with the second entry.
    ++m_ftueIndex;
    // A missing board also counts as zero planks and ends the stage.
    if (PlanksOnBoard() == 0) {
        EndFTUE();
        return;
    }
    if (!m_handShown) return;
    // More planks cleared than there are entries: the hand finds a plank left.
    const size_t index = static_cast<size_t>(m_ftueIndex - 1);
    if (index < m_tutorialDatas.size()) {
        HighlightBrick(m_tutorialDatas[index]);
    } else {
        // The cell (-1, -1) names no plank, which sends HighlightBrick to its search among the
        // remaining ones.
        HighlightBrick({{-1, -1}, {}, {1.0f, 1.0f, 1.0f}});
    }
}

void HowToPlayFTUEStage::OnLevelLaidOut() {
    // A restart lays the same planks out again: the lesson starts over on them.
    if (!m_handShown) return;
    // ProgressFTUE raises this to 1 and so reads entry 0 again.
    m_ftueIndex = 0;
    if (FTUEPanel* panel = Panel())
        if (engine::UI::RectTransform* hand = panel->SwipeHandFtue()) hand->gameObject()->SetActive(true);
    ProgressFTUE();
}

namespace {

// How far apart two neighbouring cells stand on the panel.
float CellOnPanel(const FTUEPanel& panel, engine::Camera& camera, BoardManager& board, engine::Vector2Int cell) {
    // Both cells go through the camera and then into panel units, since the hand's drag length is
    // measured in those. hypot gives the distance whichever way the columns run on screen.
    const engine::Vector3 a = camera.WorldToScreenPoint(board.GetBrickPosition(cell.x, cell.y));
    const engine::Vector3 b = camera.WorldToScreenPoint(board.GetBrickPosition(cell.x + 1, cell.y));
    const engine::Vector2 pa = panel.ScreenToPanel({a.x, a.y});
    const engine::Vector2 pb = panel.ScreenToPanel({b.x, b.y});
    return std::hypot(pb.x - pa.x, pb.y - pa.y);
}

}  // namespace

HowToPlayFTUEStage::HandTutorialData HowToPlayFTUEStage::DataForBrick(const Brick& brick) const {
    // One shared cell is enough: a plank on (2,1) and (2,2) takes an entry written for (2,2). With
    // several matches the earliest entry wins.
    for (const HandTutorialData& data : m_tutorialDatas)
        for (const engine::Vector2Int& cell : brick.Coordinates())
            if (cell == data.brickCoord) return data;
    // No entry for it: a hand along the plank's own axis.
    HandTutorialData data;
    data.brickCoord = brick.Coordinates().empty() ? engine::Vector2Int{} : brick.Coordinates().front();
    data.euler = {0.0f, 0.0f, brick.SwipeDirection() == SwipeState::Vertical ? 90.0f : 0.0f};
    return data;
}

void HowToPlayFTUEStage::HighlightBrick(const HandTutorialData& wanted) {
    BoardManager* board = Board();
    if (!board) return;
    // The player swipes freely, so the plank named by the entry may already be gone.
    Brick* brick = board->GetBrickAtCoords(wanted.brickCoord.x, wanted.brickCoord.y);
    HandTutorialData data = wanted;
    if (!brick) {
        for (const engine::Handle<Brick>& candidate : board->RemainingBlocks()) {
            if (!candidate) continue;
            brick = candidate.get();
            break;
        }
        if (!brick) {
            HideHand();
            return;
        }
        // The wanted settings were meant for another plank, so direction and scale are chosen anew
        // for the one found.
        data = DataForBrick(*brick);
    }
    // Stored before the checks below, so HighlightedBrick answers even when there is no hand or
    // camera to show it with.
    m_highlighted = engine::Handle<Brick>(brick);

    FTUEPanel* panel = Panel();
    engine::UI::RectTransform* hand = panel ? panel->SwipeHandFtue() : nullptr;
    engine::Camera* camera = engine::Camera::main().get();
    if (!hand || !camera || brick->Coordinates().empty()) return;
    engine::Vector3 centre = engine::Vector3::zero();
    for (const engine::Vector2Int& cell : brick->Coordinates()) centre = centre + board->GetBrickPosition(cell.x, cell.y);
    // The average of the cell positions is the plank's middle: cells at x 1, 2 and 3 give 2.
    centre = centre * (1.0f / static_cast<float>(brick->Coordinates().size()));
    const engine::Vector3 screen = camera->WorldToScreenPoint(centre);
    panel->PlaceAtScreenPoint(hand, {screen.x, screen.y});
    // Remembered so that LateUpdate can tell whether the plank's screen point or the screen size
    // has changed since.
    m_handAt = {screen.x, screen.y};
    m_handScreen = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    hand->transform()->SetLocalScale(data.scale);
    if (HandMotion* motion = hand->gameObject()->GetComponent<HandMotion>().get()) {
        motion->SetDirection(data.euler.z);
        motion->SetCellSize(CellOnPanel(*panel, *camera, *board, brick->Coordinates().front()));
        // Starts the loop over, so the hand rests on the new plank first instead of arriving in
        // mid-drag.
        motion->Restart();
    }
    hand->gameObject()->SetActive(true);
}

Brick* HowToPlayFTUEStage::HighlightedBrick() const { return m_highlighted.get(); }

void HowToPlayFTUEStage::LateUpdate() {
    Brick* brick = m_highlighted.get();
    BoardManager* board = Board();
    FTUEPanel* panel = Panel();
    engine::UI::RectTransform* hand = panel ? panel->SwipeHandFtue() : nullptr;
    engine::Camera* camera = engine::Camera::main().get();
    if (!brick || !board || !hand || !camera || !hand->gameObject()->activeSelf() || brick->Coordinates().empty()) return;
    const engine::Vector2 size{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    engine::Vector3 centre = engine::Vector3::zero();
    for (const engine::Vector2Int& cell : brick->Coordinates()) centre = centre + board->GetBrickPosition(cell.x, cell.y);
    centre = centre * (1.0f / static_cast<float>(brick->Coordinates().size()));
    const engine::Vector3 screen = camera->WorldToScreenPoint(centre);
    // Exact comparison works here because unchanged inputs give the same floats again. The size is
    // checked as well, since the panel's mapping can change while the screen point stays the same.
    if (size == m_handScreen && engine::Vector2{screen.x, screen.y} == m_handAt) return;
    m_handAt = {screen.x, screen.y};
    m_handScreen = size;
    panel->PlaceAtScreenPoint(hand, m_handAt);
    // The drag length follows the new cell size, but the loop is not restarted, so the hand keeps
    // moving smoothly during a resize.
    if (HandMotion* motion = hand->gameObject()->GetComponent<HandMotion>().get())
        motion->SetCellSize(CellOnPanel(*panel, *camera, *board, brick->Coordinates().front()));
}

void HowToPlayFTUEStage::HideHand() {
    // Clearing the handle stops LateUpdate from following the plank. m_handShown stays set, which
    // lets OnLevelLaidOut bring the hand back after a restart.
    m_highlighted = {};
    if (FTUEPanel* panel = Panel())
        if (engine::UI::RectTransform* hand = panel->SwipeHandFtue()) hand->gameObject()->SetActive(false);
}
