#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector2Int.h"
#include "gameplay/level/BrickEater.h"
#include "gameplay/level/BrickObject.h"
#include "gameplay/level/GridModel.h"

// A level in model coordinates (row 0 at the top of the board, see FlipX):
// the grid with its planks, the rim of shredders and the blocker robots.
//
// The rim holds exactly 2 x (width + height) records: entry 2c is (c, -1),
// 2c + 1 is (c, height) for each column c; then entry 2·width + 2r is (-1, r)
// and 2·width + 2r + 1 is (width, r) for each row r. Each line so owns one
// pair (even, odd).
class LevelModel {
public:
    // Two rim cells on one side between which a robot patrols.
    struct BlockerBot {
        engine::Vector2Int wayPoint0{0, 0};
        engine::Vector2Int wayPoint1{0, 0};
        bool operator==(const BlockerBot&) const = default;
    };

    LevelModel() : LevelModel(6, 9) {}
    LevelModel(int32_t width, int32_t height);
    // Takes over a grid; a fresh rim of empty records (colours derived from the planks).
    explicit LevelModel(GridModel grid);

    LevelModel(LevelModel&&) noexcept = default;
    LevelModel& operator=(LevelModel&&) noexcept = default;
    LevelModel(const LevelModel&) = delete;
    LevelModel& operator=(const LevelModel&) = delete;

    int32_t Width() const { return m_gridModel.Width(); }
    int32_t Height() const { return m_gridModel.Height(); }
    int32_t BrickCount() const { return m_gridModel.ObjectCount(); }
    std::vector<std::shared_ptr<BrickObject>> Bricks() const;
    const std::vector<std::shared_ptr<BrickEater>>& BrickEaters() const { return m_brickEaters; }
    const std::vector<engine::Vector2Int>& BlockedCells() const { return m_gridModel.BlockedCells(); }
    const std::vector<BlockerBot>& BlockerBots() const { return m_blockerBots; }
    int32_t BlockerBotsCount() const { return static_cast<int32_t>(m_blockerBots.size()); }
    const GridModel& Grid() const { return m_gridModel; }
    GridModel& Grid() { return m_gridModel; }

    bool IsPositionValid(int32_t x, int32_t y) const { return m_gridModel.IsPositionValid(x, y); }
    bool IsPositionFree(int32_t x, int32_t y) const { return m_gridModel.IsPositionFree(x, y); }
    void SetBlockedCell(int32_t x, int32_t y, bool isBlocked) { m_gridModel.SetBlockedCell(x, y, isBlocked); }
    void ValidateData() { m_gridModel.ValidateData(); }

    // A 1 x 1 horizontal plank without colour or flags at the cell; null when it cannot stand there.
    std::shared_ptr<BrickObject> AddBrick(int32_t x, int32_t y);
    bool RemoveBrick(const BrickObject* brick) { return m_gridModel.RemoveObject(brick); }
    bool MoveBrick(const std::shared_ptr<BrickObject>& brick, int32_t x, int32_t y) {
        return m_gridModel.PlaceObject(x, y, brick);
    }
    bool CanPlaceObject(const BrickObject& brick, int32_t x, int32_t y) const {
        return m_gridModel.CanPlaceObject(x, y, &brick, brick.Width(), brick.Height());
    }
    bool CanResizeBrick(const GridObject& object, int32_t width, int32_t height) const {
        return m_gridModel.CanPlaceObject(object.GridPos().x, object.GridPos().y, &object, width, height);
    }
    bool CanChangeDirectionBrick(const GridObject& object, BrickObject::DirectionType direction) const;
    std::shared_ptr<BrickObject> GetBrickAt(int32_t x, int32_t y) const;
    std::shared_ptr<BrickEater> GetBrickEaterAt(int32_t x, int32_t y) const;

    void SetGridSize(int32_t width, int32_t height);
    void ClearAll();
    void ClearBlockerBots();
    // Rebuilds the rim when it does not fit the grid, then derives its colours.
    void UpdateBrickEaters();
    void UpdateBrickEatersColor();
    void UpdateBlockerBots();

    // Own grid and planks; the rim records are shared with this level.
    LevelModel Copy() const;

    // The rim cell of entry index (see the class comment).
    static engine::Vector2Int RimPosition(int32_t width, int32_t height, int32_t index);
    static int32_t RimCount(int32_t width, int32_t height) { return 2 * (width + height); }

    // Reading stored data: the records as they were written.
    void RestoreRim(std::vector<std::shared_ptr<BrickEater>> eaters) { m_brickEaters = std::move(eaters); }
    void RestoreBlockerBots(std::vector<BlockerBot> bots) { m_blockerBots = std::move(bots); }

private:
    static void AssignColors(BrickEater& even, BrickEater& odd, const std::vector<std::shared_ptr<ColorScheme>>& colors);
    bool RimFitsGrid() const;

    GridModel m_gridModel;
    std::vector<std::shared_ptr<BrickEater>> m_brickEaters;
    std::vector<BlockerBot> m_blockerBots;
};
