#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/grid/GridData.h"
#include "core/utils/objects/MonoSingleton.h"
#include "engine/math/Math.h"
#include "engine/math/Vector2Int.h"
#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"
#include "gameplay/board/rules/BoardState.h"
#include "gameplay/board/rules/MoveRules.h"

class Brick;
class LevelModel;
class LevelVariantData;
class LightingPlane;
class Shredder;
class ShredderBlocker;
class TileCell;

// Lays a stored level out as live board pieces and answers every question
// about the board while it is played.
//
// Board coordinates: (column, row), column 0 at the left, row 0 at the
// bottom; the rim is column -1 and Columns, row -1 and Rows, corners
// excluded. The stored record counts rows from the top: board row =
// Rows - 1 - stored row.
//
// The board object stands at the world origin without rotation or scale.
class BoardManager : public ZUDiru::Utils::MonoSingleton<BoardManager> {
public:
    static constexpr const char* TypeName = "BoardManager";

    using VariantProvider = std::function<std::shared_ptr<LevelVariantData>()>;
    using MovesAtStartProvider = std::function<int32_t()>;

    // Where the level comes from and the budget at start. By default: the
    // current level's record in the level order, its first variant, found by
    // client id; and the record's first StartingMovesPerVariant entry. The
    // flow or a test may set its own (null restores the default).
    static void SetVariantProvider(VariantProvider provider);
    static void SetMovesAtStartProvider(MovesAtStartProvider provider);

    // The level in play and its layout.
    const std::shared_ptr<LevelVariantData>& GetLevelVariantData() const { return m_levelVariantData; }
    // The finished level of the variant; null when none is laid out.
    const LevelModel* Level() const;
    const VLGrid::GridData& GridData() const { return m_gridSettings; }
    const std::vector<std::vector<engine::Handle<TileCell>>>& Tiles() const { return m_tiles; }
    const std::vector<engine::Handle<Brick>>& RemainingBlocks() const { return m_bricks; }
    const std::vector<engine::Handle<Shredder>>& Shredders() const { return m_shredders; }
    const std::vector<engine::Handle<ShredderBlocker>>& ShredderBlockers() const { return m_shredderBlockers; }
    engine::Handle<LightingPlane> Plane() const { return m_plane; }

    int32_t Columns() const;
    int32_t Rows() const;
    int32_t RemainingBrickCount() const;
    float GameProgress() const;
    int32_t MovesAtStart() const;
    int32_t KeyCountAtStart() const;
    // A plank is sliding, bouncing or being shredded.
    bool IsAnyBrickMoving() const;
    // Any plank but the one given is moving.
    bool IsAnotherBrickMoving(const Brick* except) const;
    // The live board as the move rules see it: planks on their (destination)
    // cells with their live ice, locks, motion and held moves, the rim's
    // colours, the robots where they stand, and the budget. Plank i is
    // RemainingBlocks()[i].
    BoardRules::BoardState RulesState() const;
    // The index of the plank in RemainingBlocks(); -1 when it is not on the board.
    int32_t IndexOfBrick(const Brick* brick) const;
    // Won, game over or playing, by the rules (game over waits until no plank moves).
    BoardRules::EndState DecideEnd() const;
    // Laid out, settled, planks left, and no swipe can change the board any
    // more (frozen or locked planks with nothing left to free them, planks
    // boxed in), whatever the budget and the robots' timing.
    bool IsStuck() const;

    // The board is being laid out (between game start and level generated).
    bool IsBuilding() const { return m_building; }

    // Queries.
    Brick* GetBrickAtCoords(int32_t column, int32_t row) const;
    Shredder* GetShredderAtPos(int32_t column, int32_t row) const;
    // The robot standing in front of (or stepping to) the rim cell; null if none.
    ShredderBlocker* GetBlockerAtPos(int32_t column, int32_t row) const;
    Brick* GetLockedBrick() const;
    std::vector<int32_t> GetLockedRows() const;
    bool CanUseInRow(int32_t row) const;
    Shredder* GetClosestShredderAtRow(int32_t column, int32_t row, engine::Vector3& furthest) const;
    engine::Vector3 GetOppositeShredder(const Shredder* shredder) const;
    engine::Vector3 GetBrickPosition(int32_t column, int32_t row) const;
    engine::Vector3 GetGridSize() const;
    engine::Vector2Int FlipCoordinates(int32_t column, int32_t row) const;

    // Changes.
    void RemoveBrick(Brick* brick);
    Brick* DuplicateBrick(int32_t column, int32_t row, Brick* brick);
    void SetBoardVisualsForChainsaw();
    void TryDisableBoosterVisual();
    void ClearBoard();

    // Starts laying out the current level (what game start does).
    void BuildLevel();

    static void ResetForTests();

protected:
    void Init() override;
    void OnDestroy() override;

private:
    engine::Task BuildTask();
    bool LayoutTilesAndShredders();
    void LayoutBricksAndBlockers();
    void Unsubscribe();
    engine::Handle<Shredder> MakeShredder(engine::Vector2Int rim, engine::Vector2Int record, engine::Vector2 point,
                                          float yRotation);

    std::shared_ptr<LevelVariantData> m_levelVariantData;
    VLGrid::GridData m_gridSettings;
    bool m_isBoosterAvailabilitySet = false;
    bool m_building = false;
    engine::Handle<LightingPlane> m_plane;
    std::vector<std::vector<engine::Handle<TileCell>>> m_tiles;
    std::vector<engine::Handle<Brick>> m_bricks;
    std::vector<engine::Handle<Shredder>> m_shredders;
    std::vector<engine::Handle<ShredderBlocker>> m_shredderBlockers;
    int32_t m_keyCountAtStart = 0;
    // Board-plane point of tile (0, 0).
    engine::Vector2 m_origin;
    engine::Coroutine m_build;
};
