#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/level/ColorScheme.h"

// What the level generator is given: the seed text, the palette (at most four
// colours are used), how many planks of each length to make, and the chance
// that a line's two gates keep a colour that both accept.
struct GameGeneratorParams {
    static constexpr int32_t kMaxPaletteSize = 4;

    std::string seed;
    std::vector<std::shared_ptr<ColorScheme>> colorSchemes;
    int32_t blocksOfSize1 = 0;
    int32_t blocksOfSize2 = 0;
    int32_t blocksOfSize3 = 0;
    float gateColorDistribution = 1.0f;
};
