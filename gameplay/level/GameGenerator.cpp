/*
 * Builds a level by running a chain of random steps on a copy of the geometry: planks are dropped
 * on random cells and grown, then coloured line by line, and the rim takes its colours from the
 * result. The steps edit one level in place, each relying on what the step before it left there.
 * They draw in turn from one global generator, so adding, removing or reordering a single draw
 * changes what a given seed produces.
 */
#include "gameplay/level/GameGenerator.h"

#include <algorithm>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/utils/collections/ListExtensions.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"

using ZUDiru::Debugging::Debugger;
using Colors = std::vector<std::shared_ptr<ColorScheme>>;
using Bricks = std::vector<std::shared_ptr<BrickObject>>;

namespace {

// Compares by pointer: a plank covering three cells of a row is met three times and kept once.
// Empty cells give null and add nothing.
void AddDistinct(Bricks& bricks, const std::shared_ptr<BrickObject>& brick) {
    if (brick && std::find(bricks.begin(), bricks.end(), brick) == bricks.end()) bricks.push_back(brick);
}

}  // namespace

int32_t GameGenerator::SeedHash(const std::string& seed) {
    uint32_t hash = 2166136261u;
    // Bytes are read as unsigned, so those above 127 hash alike whether or not char is signed, and
    // the product wraps modulo 2^32. The seed "a" hashes to 3826002220, returned as -468965076.
    for (unsigned char c : seed) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

std::string GameGenerator::GenerateRandomSeed() {
    static constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The seed counts hundredths of a second, so two calls within the same hundredth give the same
    // text. This reseeds the shared generator; Generate seeds it again for itself.
    engine::Random::InitState(static_cast<int32_t>(engine::Time::realtimeSinceStartup() * 100.0));
    std::string seed;
    for (int i = 0; i < 10; ++i) seed.push_back(kAlphabet[engine::Random::Range(0, 36)]);
    return seed;
}

Colors GameGenerator::UsablePalette(const GameGeneratorParams& params) {
    Colors palette;
    // Nulls and repeats go before the size is judged: red, null, red, blue is a palette of two.
    for (const auto& scheme : params.colorSchemes)
        if (scheme && std::find(palette.begin(), palette.end(), scheme) == palette.end()) palette.push_back(scheme);
    if (static_cast<int32_t>(palette.size()) > GameGeneratorParams::kMaxPaletteSize) {
        // A line of five or more colours gets gates that accept none of them.
        Debugger::Warning("Level generator: the palette holds " + std::to_string(palette.size()) +
                              " colours; only the first " + std::to_string(GameGeneratorParams::kMaxPaletteSize) +
                              " are used",
                          SharedSystems::GAME_CORE);
        palette.resize(GameGeneratorParams::kMaxPaletteSize);
    }
    return palette;
}

LevelModel GameGenerator::Generate(const GameGeneratorParams& generatorParams, const LevelModel& geometryModel) {
    engine::Random::InitState(SeedHash(generatorParams.seed));
    LevelModel level = geometryModel.Copy();
    std::vector<engine::Vector2Int> free;
    free.reserve(static_cast<size_t>(std::max(0, level.Width() * level.Height())));
    // Blocked and occupied cells are listed too; the placing step moves on when AddBrick gives no
    // plank. Cells are picked by index, so this order is part of the result.
    for (int32_t y = 0; y < level.Height(); ++y)
        for (int32_t x = 0; x < level.Width(); ++x) free.emplace_back(x, y);
    Generate_AddBricks(level, generatorParams, free);
    Generate_RandomiseColors(level, UsablePalette(generatorParams));
    // Runs after colouring, and before the golden planks lose their colour, so the rim is derived
    // while they still hold one.
    level.UpdateBrickEaters();
    for (const auto& brick : level.Bricks())
        if (brick->IsGolden()) brick->SetColorScheme(nullptr);
    if (generatorParams.gateColorDistribution < 1.0f) ThinSharedGateColors(level, generatorParams.gateColorDistribution);
    return level;
}

void GameGenerator::Generate_AddBricks(LevelModel& levelModel, const GameGeneratorParams& params,
                                       std::vector<engine::Vector2Int>& freeGridPositions) {
    int32_t q1 = params.blocksOfSize1;
    int32_t q2 = params.blocksOfSize2;
    int32_t q3 = params.blocksOfSize3;
    while (q1 != 0 || q2 != 0 || q3 != 0) {
        std::shared_ptr<BrickObject> brick;
        while (!freeGridPositions.empty() && !brick) {
            const int32_t k = engine::Random::Range(0, static_cast<int32_t>(freeGridPositions.size()));
            const engine::Vector2Int cell = freeGridPositions[static_cast<size_t>(k)];
            // Each cell drawn is erased, whether or not it takes a plank, so the search must end.
            freeGridPositions.erase(freeGridPositions.begin() + k);
            brick = levelModel.AddBrick(cell.x, cell.y);
        }
        // No cell is left: the planks still owed are dropped without an error.
        if (!brick) return;
        // Longest first: with one 3 and one 2 owed, a plank with room for two cells takes the 2,
        // and the 3 waits for another cell.
        if (q3 > 0 && Generator_TryPlaceBrick(levelModel, *brick, 3)) {
            --q3;
        } else if (q2 > 0 && Generator_TryPlaceBrick(levelModel, *brick, 2)) {
            --q2;
        } else if (q1 > 0) {
            if (engine::Random::value() < 0.5f) brick->UpdateDirection();
            --q1;
        }
    }
}

bool GameGenerator::Generator_TryPlaceBrick(LevelModel& levelModel, BrickObject& brickObject, int32_t brickSize) {
    const bool fitsAcross = levelModel.CanResizeBrick(brickObject, brickSize, 1);
    if (fitsAcross) brickObject.SetSize(brickSize, 1);
    // The draw stands first in the test, so it is taken whether or not upright fits. When only
    // upright fits, a draw of 0.5 or more answers false with the size untouched, and the caller
    // tries a shorter length.
    if (engine::Random::value() < 0.5f && levelModel.CanResizeBrick(brickObject, 1, brickSize)) {
        brickObject.SetSize(1, brickSize);
        return true;
    }
    return fitsAcross;
}

Bricks GameGenerator::GetBricksInRow(const LevelModel& levelModel, int32_t rowIdx) {
    Bricks bricks;
    for (int32_t x = 0; x < levelModel.Width(); ++x) AddDistinct(bricks, levelModel.GetBrickAt(x, rowIdx));
    return bricks;
}

Bricks GameGenerator::GetBricksInColumn(const LevelModel& levelModel, int32_t columnIdx) {
    Bricks bricks;
    for (int32_t y = 0; y < levelModel.Height(); ++y) AddDistinct(bricks, levelModel.GetBrickAt(columnIdx, y));
    return bricks;
}

void GameGenerator::Generate_RandomiseColors(LevelModel& levelModel, const Colors& palette) {
    auto pass = [&](const Bricks& bricks) {
        Colors colors;
        for (const auto& brick : bricks)
            if (brick->ColorScheme() &&
                std::find(colors.begin(), colors.end(), brick->ColorScheme()) == colors.end())
                colors.push_back(brick->ColorScheme());
        Generate_RandomiseColors_ApplyColors(colors, bricks, palette);
    };
    // Rows go first, so a plank normally gets its colour in the lowest row it covers. Column
    // passes keep those colours, but topping up their lists still uses draws.
    for (int32_t r = 0; r < levelModel.Height(); ++r) pass(GetBricksInRow(levelModel, r));
    for (int32_t c = 0; c < levelModel.Width(); ++c) pass(GetBricksInColumn(levelModel, c));
}

void GameGenerator::Generate_RandomiseColors_ApplyColors(Colors& colors, const Bricks& bricks, const Colors& palette) {
    // Tops the line's colours up to four, or to the palette's size if smaller: with one colour
    // held and a palette of four, three more are picked.
    while (colors.size() <= 3 && colors.size() < palette.size()) {
        std::shared_ptr<ColorScheme> pick = ListExtensions::GetRandomExcluding(palette, colors);
        if (!pick) break;  // every palette colour is held already (a duplicate in the palette)
        colors.push_back(std::move(pick));
    }
    for (const auto& brick : bricks) {
        if (brick->ColorScheme()) continue;
        // Nothing to choose from: the plank stays without a colour.
        if (colors.empty()) continue;
        brick->SetColorScheme(ListExtensions::GetRandom(colors));
    }
}

void GameGenerator::ThinSharedGateColors(LevelModel& levelModel, float gateColorDistribution) {
    const auto& rim = levelModel.BrickEaters();
    for (size_t i = 0; i + 1 < rim.size(); i += 2) {
        BrickEater& even = *rim[i];
        BrickEater& odd = *rim[i + 1];
        if (odd.ColorSchemes.size() != 2) continue;
        // The distribution is the chance to keep: at 0.7 a draw of 0.8 thins the pair and a draw
        // of 0.5 leaves it.
        if (!(gateColorDistribution < engine::Random::value())) continue;
        if (even.ColorSchemes == odd.ColorSchemes) {
            // Four equal choices, two per gate: k = 3 takes the second colour from the odd gate.
            // The other gate keeps both.
            const int32_t k = engine::Random::Range(0, 4);
            if (k < 2) even.ColorSchemes.erase(even.ColorSchemes.begin() + k);
            else odd.ColorSchemes.erase(odd.ColorSchemes.begin() + (k - 2));
            continue;
        }
        auto shared = std::find_if(even.ColorSchemes.begin(), even.ColorSchemes.end(), [&odd](const auto& c) {
            return std::find(odd.ColorSchemes.begin(), odd.ColorSchemes.end(), c) != odd.ColorSchemes.end();
        });
        // Drawn before the check for a shared colour, so pairs with and without one use the same
        // number of draws.
        const bool toEven = engine::Random::value() <= 0.5f;
        if (shared == even.ColorSchemes.end()) continue;
        const std::shared_ptr<ColorScheme> color = *shared;
        if (toEven) {
            even.ColorSchemes.erase(shared);
        } else {
            odd.ColorSchemes.erase(std::find(odd.ColorSchemes.begin(), odd.ColorSchemes.end(), color));
        }
    }
}
