/*
 * Keeps the move budget and announces its changes. A generated level clears the held moves and
 * refills the budget from BoardManager, or sets it to 0 without one.
 */
#include "gameplay/board/MovesManager.h"

#include <algorithm>

#include "core/events/GameCoreEvents.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/flow/GameplayEvents.h"

using VLGameCore::Events::GameCoreEvents;

void MovesManager::Init() {
    GameCoreEvents::LevelGeneratedEvent.Subscribe([this] { OnLevelGenerated(); }, this);
}

void MovesManager::OnDestroy() {
    GameCoreEvents::LevelGeneratedEvent.UnsubscribeOwner(this);
    MonoSingleton::OnDestroy();
}

void MovesManager::SetCurrentLives(int32_t value) {
    m_currentLives = std::max(0, value);
    GameplayEvents::SendRemainingMovesChangedEvent(m_currentLives);
}

void MovesManager::Charge() { SetCurrentLives(m_currentLives - 1); }

int32_t MovesManager::Lives() { return Exist() ? s_instance->m_currentLives : 0; }

void MovesManager::OnLevelGenerated() {
    // A fresh board: no plank is in flight any more.
    m_heldMoves = 0;
    const int32_t atStart = BoardManager::Exist() ? BoardManager::Instance()->MovesAtStart() : 0;
    // Held moves are already zero here, so a listener reading AvailableLives during the
    // announcement gets the full new budget.
    SetCurrentLives(atStart);
}
