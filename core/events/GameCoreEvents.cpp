/*
 * Defines the static game-progress events and the functions that raise them. Except for the money
 * event, each Send function hands its arguments straight to Invoke; the money event first replaces
 * a missing currency id with a fallback string. No game state is kept here, so nothing checks that
 * the news arrives in a sensible order, such as a start before a completion.
 */
#include "core/events/GameCoreEvents.h"

namespace VLGameCore::Events {

engine::Event<> GameCoreEvents::LevelCompleted;
engine::Event<> GameCoreEvents::GameStageStarted;
engine::Event<> GameCoreEvents::GameplayLevelCompleted;
engine::Event<> GameCoreEvents::GameplayStageComplete;
engine::Event<> GameCoreEvents::GameOver;
engine::Event<> GameCoreEvents::GameRestarted;
engine::Event<> GameCoreEvents::GameStarted;
engine::Event<> GameCoreEvents::LevelGeneratedEvent;
engine::Event<int64_t, const std::string&, int64_t> GameCoreEvents::MoneyValueChanged;
engine::Event<Interface::IProgressRewardable*> GameCoreEvents::NewProgressRewardable;
engine::Event<> GameCoreEvents::GameStageCompleted;
engine::Event<> GameCoreEvents::GameStageFailed;

void GameCoreEvents::SendLevelCompletedEvent() { LevelCompleted.Invoke(); }
void GameCoreEvents::SendGameStageStartedEvent() { GameStageStarted.Invoke(); }
void GameCoreEvents::SendGameplayLevelCompletedEvent() { GameplayLevelCompleted.Invoke(); }
void GameCoreEvents::SendGameplayStageCompleteEvent() { GameplayStageComplete.Invoke(); }
void GameCoreEvents::SendGameOverEvent() { GameOver.Invoke(); }
void GameCoreEvents::SendGameRestartedEvent() { GameRestarted.Invoke(); }
void GameCoreEvents::SendGameStartedEvent() { GameStarted.Invoke(); }
void GameCoreEvents::SendLevelGeneratedEvent() { LevelGeneratedEvent.Invoke(); }

// rewardAmount travels as the event's first value, which the header describes as the new balance,
// not as the amount gained.
void GameCoreEvents::SendMoneyValueChanged(int64_t rewardAmount, const std::optional<std::string>& currencyID,
                                           int64_t diffAmount) {
    // Static, so the event's string reference can bind to a lasting object. Both branches of the
    // conditional below are const strings, so neither choice makes a copy.
    static const std::string kNoCurrency;
    MoneyValueChanged.Invoke(rewardAmount, currencyID ? *currencyID : kNoCurrency, diffAmount);
}

// The raw pointer goes to the subscribers as given, with no null check and no transfer of
// ownership.
void GameCoreEvents::SendNewProgressRewardable(Interface::IProgressRewardable* rewardable) {
    NewProgressRewardable.Invoke(rewardable);
}

void GameCoreEvents::SendGameStageCompletedEvent() { GameStageCompleted.Invoke(); }
void GameCoreEvents::SendGameStageFailedEvent() { GameStageFailed.Invoke(); }

// Must list every event of the class, because one left out would keep its subscribers between
// tests.
void GameCoreEvents::ResetForTests() {
    LevelCompleted.Clear();
    GameStageStarted.Clear();
    GameplayLevelCompleted.Clear();
    GameplayStageComplete.Clear();
    GameOver.Clear();
    GameRestarted.Clear();
    GameStarted.Clear();
    LevelGeneratedEvent.Clear();
    MoneyValueChanged.Clear();
    NewProgressRewardable.Clear();
    GameStageCompleted.Clear();
    GameStageFailed.Clear();
}

}  // namespace VLGameCore::Events
