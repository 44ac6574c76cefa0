#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/level/GameGeneratorParams.h"
#include "gameplay/level/LevelModel.h"

// Turns a hand-made geometry into a playable level: fills the free cells with
// planks of one to three cells, colours each row from at most four colours,
// derives the shredders' colours and thins the colours both ends of a line
// share. Every draw comes from the engine's global generator, seeded from the
// seed text, so a seed, a geometry and a palette always give the same level.
// An authoring tool: the game never generates while it runs.
class GameGenerator {
public:
    GameGenerator() = delete;

    // A new level; the geometry's grid and planks stay as they are (its rim
    // records are shared with the result and take the new colours).
    static LevelModel Generate(const GameGeneratorParams& generatorParams, const LevelModel& geometryModel);
    // Ten characters of A-Z and 0-9, from a generator seeded by the real time.
    static std::string GenerateRandomSeed();
    // The 32-bit hash that seeds the generator (FNV-1a over the UTF-8 bytes).
    static int32_t SeedHash(const std::string& seed);

    // The steps, in the order Generate runs them.
    static void Generate_AddBricks(LevelModel& levelModel, const GameGeneratorParams& params,
                                   std::vector<engine::Vector2Int>& freeGridPositions);
    static bool Generator_TryPlaceBrick(LevelModel& levelModel, BrickObject& brickObject, int32_t brickSize);
    static void Generate_RandomiseColors(LevelModel& levelModel, const std::vector<std::shared_ptr<ColorScheme>>& palette);
    static void Generate_RandomiseColors_ApplyColors(std::vector<std::shared_ptr<ColorScheme>>& colors,
                                                     const std::vector<std::shared_ptr<BrickObject>>& bricks,
                                                     const std::vector<std::shared_ptr<ColorScheme>>& palette);
    static void ThinSharedGateColors(LevelModel& levelModel, float gateColorDistribution);
    static std::vector<std::shared_ptr<BrickObject>> GetBricksInRow(const LevelModel& levelModel, int32_t rowIdx);
    static std::vector<std::shared_ptr<BrickObject>> GetBricksInColumn(const LevelModel& levelModel, int32_t columnIdx);

    // The palette the generator works with: the first four colours present.
    static std::vector<std::shared_ptr<ColorScheme>> UsablePalette(const GameGeneratorParams& params);
};
