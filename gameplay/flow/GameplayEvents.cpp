/*
 * Holds the one definition of each of the level's event lists and the senders that raise them. A
 * sender passes its arguments unchanged to the Invoke of its own list and keeps nothing itself.
 * GameplayProgressManager and GameScreen listen here with themselves as owner, and take themselves
 * off the lists again in OnDestroy.
 */
#include "gameplay/flow/GameplayEvents.h"

engine::Event<> GameplayEvents::FinishedMoveEvent;
engine::Event<Brick*> GameplayEvents::ClearedBlockEvent;
engine::Event<int> GameplayEvents::RemainingMovesChangedEvent;
engine::Event<> GameplayEvents::ReviveEvent;
engine::Event<BoosterData*, UIBoosterWidget*> GameplayEvents::BoosterPressed;
engine::Event<BoosterData*, UIBoosterWidget*> GameplayEvents::BoosterCancelled;
engine::Event<const std::string&> GameplayEvents::BoosterUnlocked;
engine::Event<const std::string&> GameplayEvents::BoosterUsed;
engine::Event<const std::string&> GameplayEvents::BoosterBeingUsed;

void GameplayEvents::SendFinishedMoveEvent() { FinishedMoveEvent.Invoke(); }
void GameplayEvents::SendClearedBlockEvent(Brick* brick) { ClearedBlockEvent.Invoke(brick); }
void GameplayEvents::SendRemainingMovesChangedEvent(int moves) { RemainingMovesChangedEvent.Invoke(moves); }
void GameplayEvents::SendReviveEvent() { ReviveEvent.Invoke(); }
void GameplayEvents::SendBoosterPressed(BoosterData* booster, UIBoosterWidget* widget) {
    BoosterPressed.Invoke(booster, widget);
}
void GameplayEvents::SendBoosterCancelled(BoosterData* booster, UIBoosterWidget* widget) {
    BoosterCancelled.Invoke(booster, widget);
}
void GameplayEvents::SendBoosterUnlocked(const std::string& boosterId) { BoosterUnlocked.Invoke(boosterId); }
void GameplayEvents::SendBoosterUsed(const std::string& boosterId) { BoosterUsed.Invoke(boosterId); }
void GameplayEvents::SendBoosterBeingUsed(const std::string& boosterId) { BoosterBeingUsed.Invoke(boosterId); }

// Clears each of the nine lists by name, so a new event needs its own line here or its listeners
// carry over into the next test. A GameScreen that is still alive keeps its m_subscribed flag and
// does not subscribe again by itself.
void GameplayEvents::ResetForTests() {
    FinishedMoveEvent.Clear();
    ClearedBlockEvent.Clear();
    RemainingMovesChangedEvent.Clear();
    ReviveEvent.Clear();
    BoosterPressed.Clear();
    BoosterCancelled.Clear();
    BoosterUnlocked.Clear();
    BoosterUsed.Clear();
    BoosterBeingUsed.Clear();
}
