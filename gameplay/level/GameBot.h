#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Vector2Int.h"
#include "gameplay/level/LevelModel.h"

// Plays a level record on its own copy with a fixed greedy rule, one move at
// a time, and counts what kind of moves it made: an author's quick look at
// whether a generated level clears. It sees the board as the game does:
// blocked cells are ordinary empty cells, and the blocker robots patrol (one
// step along their path per move) and bounce a plank that reaches the
// shredder they stand at back the way it came, once. It is greedy, so it
// proves nothing about levels it cannot clear. The game never runs it.
class GameBot {
public:
    static constexpr int32_t kDefaultStepLimit = 500;

    struct MoveData {
        std::shared_ptr<BrickObject> brickObject;
        // Outside the grid: the plank went into a shredder.
        engine::Vector2Int movePosition{0, 0};
        // The plank just beyond the front after the move (none when nothing was hit).
        std::shared_ptr<BrickObject> newNeighbourBrick;
        // The shredder in front at the end of the slide, whether or not it accepts the plank.
        std::shared_ptr<BrickEater> brickEater;
        // The plank met a robot and came back the other way.
        bool bounced = false;
        explicit operator bool() const { return brickObject != nullptr; }
    };

    struct GameStatsData {
        int32_t moves = 0;
        int32_t goodMoves = 0;       // shredded a plank or broke ice
        int32_t inBetweenMoves = 0;  // every other move
    };

    // A robot of the bot's copy: its rim path, where it stands, which way it goes.
    struct Robot {
        std::vector<engine::Vector2Int> path;
        int32_t index = 0;
        bool forward = true;
        engine::Vector2Int Current() const { return path[static_cast<size_t>(index)]; }
        void Step();
    };

    // Takes a copy of the level (the source is never changed) and clears the
    // pending move and the counters. At most stepLimit moves are applied.
    void Config(const LevelModel& levelModel, int32_t stepLimit = kDefaultStepLimit);
    // A half-step: chooses a move and answers its plank (none when stuck or at
    // the step limit), or applies the chosen move and answers none.
    std::shared_ptr<BrickObject> PlayStepForward();
    // Chooses and applies until won, stuck or at the step limit; answers Win().
    bool Play();

    bool Win() const { return m_levelModel.BrickCount() == 0; }
    bool StepLimitReached() const { return m_gameStatsData.moves >= m_stepLimit; }
    const LevelModel& Snapshot() const { return m_levelModel; }
    const GameStatsData& GameStats() const { return m_gameStatsData; }
    const MoveData& PendingMove() const { return m_movingData; }
    const std::vector<Robot>& Robots() const { return m_robots; }

    std::vector<MoveData> GetPossibleMoves(const std::shared_ptr<BrickObject>& brickObject) const;
    bool CanBeEaten(const BrickObject& brickObject, engine::Vector2Int eaterPos,
                    std::shared_ptr<BrickEater>& brickEater) const;
    std::shared_ptr<BrickObject> GetLeftNeighbour(const BrickObject& brick, engine::Vector2Int p) const;
    std::shared_ptr<BrickObject> GetRightNeighbour(const BrickObject& brick, engine::Vector2Int p) const;
    std::shared_ptr<BrickObject> GetDownNeighbour(const BrickObject& brick, engine::Vector2Int p) const;
    std::shared_ptr<BrickObject> GetUpNeighbour(const BrickObject& brick, engine::Vector2Int p) const;

private:
    // Whether the plank fits at p as the game sees it: inside the grid and on no other plank.
    bool Fits(const BrickObject& brick, engine::Vector2Int p) const;
    bool RobotAt(engine::Vector2Int rimCell) const;
    // One slide from p in dir; outside the grid when it entered a shredder.
    struct Slide {
        engine::Vector2Int end;
        std::shared_ptr<BrickEater> eater;  // the shredder met at the rim, if any
        bool robot = false;                 // a robot stands at that shredder
        bool shredded = false;
    };
    Slide SlideFrom(const BrickObject& brick, engine::Vector2Int p, engine::Vector2Int dir) const;
    std::optional<MoveData> MoveToward(const std::shared_ptr<BrickObject>& brick, engine::Vector2Int dir) const;
    std::shared_ptr<BrickObject> NeighbourAhead(const BrickObject& brick, engine::Vector2Int p, engine::Vector2Int dir) const;
    void Apply();

    LevelModel m_levelModel{1, 1};
    MoveData m_movingData;
    GameStatsData m_gameStatsData;
    std::vector<Robot> m_robots;
    int32_t m_stepLimit = kDefaultStepLimit;
};
