#pragma once

#include <cstdint>
#include <string>

#include "core/utils/objects/MonoSingleton.h"
#include "engine/tasks/Task.h"

class Brick;

// Decides the end of a level: won when the board is empty, lost when the
// move budget is 0 with planks left, or when moves are left but no swipe can
// change the board any more and no booster the player holds can act on it
// (the same game-over pop-up, with its revive offers). Budget changes and finished moves
// schedule an end check (0.5 s and 1.0 s of game time); only one check is
// pending (the one due first), and game start, revive, the decided end and
// game over cancel it. The check decides only once no plank is moving (it
// looks again a little later while one is), so a plank still sliding into a
// shredder counts.
class GameplayProgressManager : public ZUDiru::Utils::MonoSingleton<GameplayProgressManager> {
public:
    static constexpr const char* TypeName = "GameplayProgressManager";
    static constexpr float MOVES_CHANGED_CHECK_DELAY = 0.5f;
    static constexpr float FINISHED_MOVE_CHECK_DELAY = 1.0f;
    // How often a check that found a plank moving looks again.
    static constexpr float MOVING_RECHECK_DELAY = 0.1f;
    static constexpr const char* DEFAULT_OUT_OF_MOVES_CONTEXT = "out_of_moves";
    // The game-over context of a board no swipe can change.
    static constexpr const char* STUCK_CONTEXT = "no_moves_possible";

    GameplayProgressManager() = default;
    GameplayProgressManager(const GameplayProgressManager& other) = default;

    int32_t ReviveCount() const { return m_reviveCount; }
    bool LevelAlreadyComplete() const { return m_levelAlreadyComplete; }
    const std::string& OutOfMovesContext() const { return m_outOfMovesContext; }
    void SetOutOfMovesContext(std::string context) { m_outOfMovesContext = std::move(context); }
    // An end check is scheduled.
    bool IsEndCheckScheduled() const;

    // Decides the end now if the budget is spent (see the class comment).
    void TryEndGame();
    // Drops the pending end check (the level is being left).
    void CancelEndCheck();

protected:
    void Init() override;
    void OnDestroy() override;

private:
    void OnGameStarted();
    void OnRemainingMovesChanged(int32_t moves);
    void OnFinishedMove();
    void OnClearedBlock(Brick* brick);
    void OnRevive();
    void OnBoosterBeingUsed();
    void OnBoosterUsed();
    void ScheduleEndCheck(float delay);
    void Unsubscribe();

    std::string m_outOfMovesContext = DEFAULT_OUT_OF_MOVES_CONTEXT;
    bool m_levelAlreadyComplete = false;
    int32_t m_reviveCount = 0;
    // A booster is acting on the board (from its accepted tap to its end).
    bool m_boosterInUse = false;
    engine::Coroutine m_endCheck;
    double m_endCheckDue = 0.0;
    uint64_t m_gameStartedToken = 0;
    uint64_t m_movesToken = 0;
    uint64_t m_finishedToken = 0;
    uint64_t m_clearedToken = 0;
    uint64_t m_reviveToken = 0;
};
