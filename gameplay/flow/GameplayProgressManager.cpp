#include "gameplay/flow/GameplayProgressManager.h"

#include <string>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/events/GameCoreEvents.h"
#include "engine/time/Time.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/MovesManager.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/flow/GameplayEvents.h"
#include "gameplay/flow/UIConfig.h"
#include "presentation/tween/CoroutineUtils.h"

namespace {

using VLGameCore::Events::GameCoreEvents;
using ZUDiru::Debugging::Debugger;
constexpr int32_t kChannel = SharedSystems::GAME_CORE;

BoardManager* Board() { return BoardManager::Exist() ? BoardManager::Instance() : nullptr; }

}  // namespace

void GameplayProgressManager::Init() {
    m_gameStartedToken = GameCoreEvents::GameStarted.Subscribe([this] { OnGameStarted(); }, this);
    m_movesToken = GameplayEvents::RemainingMovesChangedEvent.Subscribe(
        [this](int moves) { OnRemainingMovesChanged(moves); }, this);
    m_finishedToken = GameplayEvents::FinishedMoveEvent.Subscribe([this] { OnFinishedMove(); }, this);
    m_clearedToken = GameplayEvents::ClearedBlockEvent.Subscribe([this](Brick* brick) { OnClearedBlock(brick); }, this);
    m_reviveToken = GameplayEvents::ReviveEvent.Subscribe([this] { OnRevive(); }, this);
    // A level that ends another way (home, replay) leaves no check behind.
    GameCoreEvents::GameOver.Subscribe([this] { CancelEndCheck(); }, this);
}

void GameplayProgressManager::Unsubscribe() {
    GameCoreEvents::GameStarted.UnsubscribeOwner(this);
    GameplayEvents::RemainingMovesChangedEvent.UnsubscribeOwner(this);
    GameplayEvents::FinishedMoveEvent.UnsubscribeOwner(this);
    GameplayEvents::ClearedBlockEvent.UnsubscribeOwner(this);
    GameplayEvents::ReviveEvent.UnsubscribeOwner(this);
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
    if (m_levelAlreadyComplete || MovesManager::Lives() > 0) return;
    BoardManager* board = Board();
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
