/*
 * Declares static events for game progress and money, each paired with a Send function. Listeners
 * subscribe on the event objects, and code that has news calls the Send function with the values
 * to deliver. The events are public and shared by the whole process.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/runtime/Event.h"

namespace VLGameCore::Interface {
// A forward declaration is enough because only pointers are passed here; code that calls into the
// interface must include its definition.
class IProgressRewardable;
}

namespace VLGameCore::Events {

// Game-progress news of the progress tracker, the game and the banks.
class GameCoreEvents {
public:
    GameCoreEvents() = delete;

    static engine::Event<> LevelCompleted;
    static engine::Event<> GameStageStarted;
    static engine::Event<> GameplayLevelCompleted;
    static engine::Event<> GameplayStageComplete;
    static engine::Event<> GameOver;
    static engine::Event<> GameRestarted;
    static engine::Event<> GameStarted;
    static engine::Event<> LevelGeneratedEvent;
    // (new balance, currency id, change); a missing currency id arrives as "".
    static engine::Event<int64_t, const std::string&, int64_t> MoneyValueChanged;
    static engine::Event<Interface::IProgressRewardable*> NewProgressRewardable;
    static engine::Event<> GameStageCompleted;
    static engine::Event<> GameStageFailed;

    static void SendLevelCompletedEvent();
    static void SendGameStageStartedEvent();
    static void SendGameplayLevelCompletedEvent();
    static void SendGameplayStageCompleteEvent();
    static void SendGameOverEvent();
    static void SendGameRestartedEvent();
    static void SendGameStartedEvent();
    static void SendLevelGeneratedEvent();
    // Subscribers get the currency id by reference, so one that needs it after the call should
    // copy it.
    static void SendMoneyValueChanged(int64_t rewardAmount, const std::optional<std::string>& currencyID,
                                      int64_t diffAmount);
    // Ownership stays with the caller.
    static void SendNewProgressRewardable(Interface::IProgressRewardable* rewardable);
    static void SendGameStageCompletedEvent();
    static void SendGameStageFailedEvent();

    // Drops the subscribers of all the events above.
    static void ResetForTests();
};

}  // namespace VLGameCore::Events
