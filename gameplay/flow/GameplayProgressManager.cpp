#include "gameplay/flow/GameplayProgressManager.h"

#include <string>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/events/GameCoreEvents.h"
#include "engine/time/Time.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/Brick.h"
#include "gameplay/board/MovesManager.h"
#include "gameplay/boosters/BoosterManager.h"
#include "gameplay/boosters/BoostersConfig.h"
#include "gameplay/boosters/ChainsawBoosterData.h"
#include "gameplay/boosters/HammerBoosterData.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/flow/GameplayEvents.h"
#include "gameplay/flow/UIConfig.h"
#include "presentation/tween/CoroutineUtils.h"

namespace {

using VLGameCore::Events::GameCoreEvents;
using ZUDiru::Debugging::Debugger;
constexpr int32_t kChannel = SharedSystems::GAME_CORE;

BoardManager* Board() { return BoardManager::Exist() ? BoardManager::Instance() : nullptr; }

// A booster the player can use now (unlocked, with a use or free) that has
// something on the board to act on: the axe a plank without locks, the saw a
// row it may cut. Such a board is not stuck: the player still has a move.
bool BoosterCanAct(const BoardManager& board) {
    for (const auto& data : BoostersConfig::Get().BoosterDatas()) {
        if (!data || !data->IsUnlocked()) continue;
        if (!data->IsFree() && BoosterManager::GetBoosterUses(data->ClientId()) <= 0) continue;
        if (dynamic_cast<HammerBoosterData*>(data.get())) {
            for (const engine::Handle<Brick>& brick : board.RemainingBlocks())
                if (brick && brick->CanUseAxe()) return true;
        } else if (dynamic_cast<ChainsawBoosterData*>(data.get())) {
            if (!data->IsAvailableToUse()) continue;
            for (int32_t row = 0; row < board.Rows(); ++row)
                if (board.CanUseInRow(row)) return true;
        } else if (data->IsAvailableToUse()) {
            return true;
        }
    }
    return false;
}

}  // namespace

void GameplayProgressManager::Init() {
    m_gameStartedToken = GameCoreEvents::GameStarted.Subscribe([this] { OnGameStarted(); }, this);
    m_movesToken = GameplayEvents::RemainingMovesChangedEvent.Subscribe(
        [this](int moves) { OnRemainingMovesChanged(moves); }, this);
    m_finishedToken = GameplayEvents::FinishedMoveEvent.Subscribe([this] { OnFinishedMove(); }, this);
    m_clearedToken = GameplayEvents::ClearedBlockEvent.Subscribe([this](Brick* brick) { OnClearedBlock(brick); }, this);
    m_reviveToken = GameplayEvents::ReviveEvent.Subscribe([this] { OnRevive(); }, this);
    GameplayEvents::BoosterBeingUsed.Subscribe([this](const std::string&) { OnBoosterBeingUsed(); }, this);
    GameplayEvents::BoosterUsed.Subscribe([this](const std::string&) { OnBoosterUsed(); }, this);
    // A level that ends another way (home, replay) leaves no check behind.
    GameCoreEvents::GameOver.Subscribe([this] { CancelEndCheck(); }, this);
}

void GameplayProgressManager::Unsubscribe() {
    GameCoreEvents::GameStarted.UnsubscribeOwner(this);
    GameplayEvents::RemainingMovesChangedEvent.UnsubscribeOwner(this);
    GameplayEvents::FinishedMoveEvent.UnsubscribeOwner(this);
    GameplayEvents::ClearedBlockEvent.UnsubscribeOwner(this);
    GameplayEvents::ReviveEvent.UnsubscribeOwner(this);
    GameplayEvents::BoosterBeingUsed.UnsubscribeOwner(this);
    GameplayEvents::BoosterUsed.UnsubscribeOwner(this);
    GameCoreEvents::GameOver.UnsubscribeOwner(this);
}

void GameplayProgressManager::OnDestroy() {
    Unsubscribe();
    MonoSingleton::OnDestroy();
}

bool GameplayProgressManager::IsEndCheckScheduled() const { return m_endCheck.IsRunning(); }

void GameplayProgressManager::OnGameStarted() {
    CancelEndCheck();
    m_reviveCount = 0;
    m_levelAlreadyComplete = false;
    m_boosterInUse = false;
}

void GameplayProgressManager::OnBoosterBeingUsed() { m_boosterInUse = true; }

// What the booster left may be a board no swipe can change.
void GameplayProgressManager::OnBoosterUsed() {
    m_boosterInUse = false;
    ScheduleEndCheck(FINISHED_MOVE_CHECK_DELAY);
}

void GameplayProgressManager::OnRemainingMovesChanged(int32_t moves) {
    Debugger::Log("Moves left: " + std::to_string(moves), kChannel);
    ScheduleEndCheck(MOVES_CHANGED_CHECK_DELAY);
}

void GameplayProgressManager::OnFinishedMove() { ScheduleEndCheck(FINISHED_MOVE_CHECK_DELAY); }

void GameplayProgressManager::OnClearedBlock(Brick* /*brick*/) {
    BoardManager* board = Board();
    const int32_t left = board ? board->RemainingBrickCount() : 0;
    Debugger::Log("Plank cleared: " + std::to_string(left) + " left", kChannel);
    if (m_levelAlreadyComplete || left > 0) return;
    m_levelAlreadyComplete = true;
    CancelEndCheck();
    if (GameManager* manager = GameManager::Instance()) manager->LevelComplete();
}

void GameplayProgressManager::OnRevive() {
    CancelEndCheck();
    m_levelAlreadyComplete = false;
    const int32_t extraMoves = UIConfig::ReviveExtraMovesGiven();
    ++m_reviveCount;
    if (GameManager* manager = GameManager::Instance()) {
        manager->SetContinues(manager->Continues() + 1);
        manager->SetExtraMoves(manager->ExtraMoves() + extraMoves);
    }
    Debugger::Log("Revive: " + std::to_string(extraMoves) + " moves", kChannel);
    // The budget is replaced (it was 0), and the change announced.
    if (MovesManager* moves = MovesManager::Instance()) moves->SetCurrentLives(extraMoves);
    else GameplayEvents::SendRemainingMovesChangedEvent(extraMoves);
}

// One pending check at a time: a newer request keeps whichever is due first.
void GameplayProgressManager::ScheduleEndCheck(float delay) {
    if (m_levelAlreadyComplete) return;
    const double due = engine::Time::time() + delay;
    if (m_endCheck.IsRunning() && m_endCheckDue <= due) return;
    CancelEndCheck();
    m_endCheckDue = due;
    m_endCheck = StartCoroutine(VLGameCore::CoroutineUtils::Delay(delay, [this] {
        m_endCheck = {};
        TryEndGame();
    }));
}

void GameplayProgressManager::CancelEndCheck() {
    if (m_endCheck.IsRunning()) StopCoroutine(m_endCheck);
    m_endCheck = {};
}

void GameplayProgressManager::TryEndGame() {
    if (m_levelAlreadyComplete) return;
    BoardManager* board = Board();
    if (MovesManager::Lives() > 0) {
        // Moves left but nothing a swipe or a held booster can do: the level
        // would never end otherwise.
        if (!board || m_boosterInUse || !board->IsStuck() || BoosterCanAct(*board)) return;
        m_levelAlreadyComplete = true;
        Debugger::Log("No swipe can change the board any more (planks left: " +
                          std::to_string(board->RemainingBrickCount()) +
                          ", moves left: " + std::to_string(MovesManager::Lives()) + ")",
                      kChannel);
        if (GameManager* manager = GameManager::Instance()) manager->GameOver(STUCK_CONTEXT);
        return;
    }
    // Nothing to decide before the level is laid out; while a plank still
    // slides (perhaps into a shredder) look again once it may have settled.
    if (board && (board->IsBuilding() || board->IsAnyBrickMoving())) {
        if (!board->IsBuilding()) ScheduleEndCheck(MOVING_RECHECK_DELAY);
        return;
    }
    m_levelAlreadyComplete = true;
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    if (!board || board->RemainingBrickCount() <= 0) manager->LevelComplete();
    else manager->GameOver(m_outOfMovesContext);
}
